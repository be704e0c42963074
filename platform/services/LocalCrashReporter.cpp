/*
 * Gathers the crash report on the game thread and hands it as finished JSON to a Writer with its
 * own thread. Setters only mark changed_, and EndFrame posts one text for all of them; Notify and
 * the destructor use Save, which writes on the calling thread. The reporter's own fields need no
 * lock, because the Writer sees nothing but the text. Failures met by its thread are kept until
 * the game thread collects them.
 */
#include "platform/services/LocalCrashReporter.h"

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "platform/base/FileText.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"

namespace hr {
namespace {

// Drops from the front, so the oldest entries go first: with max 100, the 101st item pushes out
// the first.
void PushBounded(std::deque<std::string>& list, std::string_view item, size_t max) {
  list.emplace_back(item);
  while (list.size() > max) list.pop_front();
}

}  // namespace

// Writes the newest text posted to it; a write at once waits only for a write under way.
class LocalCrashReporter::Writer {
 public:
  explicit Writer(std::filesystem::path file)
      : file_(std::move(file)), thread_([this] { Run(); }) {}
  ~Writer() { Finish(); }
  // Writes what is posted and ends the thread.
  void Finish() {
    {
      // Without the lock, stop_ could change between Run's check and its going to sleep, and the
      // wake-up would be lost.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    // Finish runs twice when the reporter is destroyed, once directly and once from ~Writer; after
    // the first join the thread is no longer joinable.
    if (thread_.joinable()) thread_.join();
  }
  void Post(std::string text) {
    {
      std::lock_guard lock(mutex_);
      // Replaces a text not yet written. Each text is the whole report, so skipping one loses
      // nothing.
      pending_ = std::move(text);
      pendingNumber_ = ++numbered_;
      hasPending_ = true;
    }
    wake_.notify_one();
  }
  // Takes its number under mutex_ but writes outside it. If Run already holds text 7, this one
  // becomes 8: either 7 is written first and then replaced, or 8 gets in first and Write discards
  // 7.
  std::string WriteNow(const std::string& text) {
    uint64_t number;
    {
      std::lock_guard lock(mutex_);
      number = ++numbered_;
      hasPending_ = false;  // older than this one
    }
    return Write(number, text);
  }
  // The first failure of the thread's writes since the last call; the game thread logs it.
  std::string TakeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, {});
  }

 private:
  std::string Write(uint64_t number, const std::string& text) {
    std::lock_guard lock(writing_);
    // Returns the same empty string as a success, since a newer text has already had its turn.
    if (number <= written_) return {};
    // Set before the write, so a failed attempt also uses up its number.
    written_ = number;
    return WriteFileAtomically(file_, text);
  }
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || hasPending_; });
      // Reached with nothing pending only when stop_ is set, so a text posted before Finish is
      // still written before the thread ends.
      if (!hasPending_) return;
      std::string text = std::move(pending_);
      uint64_t number = pendingNumber_;
      hasPending_ = false;
      // Released while the file is replaced, so that Post and TakeFailure on the game thread do
      // not wait for the disk.
      lock.unlock();
      std::string error = Write(number, text);
      lock.lock();
      // A success yields an empty string, so this keeps the first real failure until it is taken.
      if (failure_.empty()) failure_ = std::move(error);
    }
  }

  std::filesystem::path file_;
  // mutex_ guards the pending text, the numbering, the flags and failure_; writing_ guards
  // written_ and the file. Write is called without mutex_ held.
  std::mutex mutex_, writing_;
  std::condition_variable wake_;
  std::string pending_, failure_;
  uint64_t numbered_ = 0, pendingNumber_ = 0, written_ = 0;
  bool hasPending_ = false, stop_ = false;
  std::thread thread_;  // last: starts once the rest is set
};

LocalCrashReporter::LocalCrashReporter(std::filesystem::path file) {
  if (!file.empty()) writer_ = std::make_unique<Writer>(std::move(file));
}

LocalCrashReporter::~LocalCrashReporter() {
  if (changed_) Save();
  if (!writer_) return;
  writer_->Finish();
  // Read after Finish has joined the thread, so a failure of its last write is included.
  if (auto failure = writer_->TakeFailure(); !failure.empty()) LogWriteFailure(failure);
}

void LocalCrashReporter::CheckDependencies(std::function<void(bool ok)> done) {
  // Copied now, so a later SetDependenciesAvailable does not change this answer.
  bool ok = dependenciesAvailable_;
  answers_.Post([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

void LocalCrashReporter::Start() {
  if (started_) return;
  started_ = true;
  // Writes nothing itself; the next EndFrame or Save puts out everything buffered so far.
  changed_ = true;
}

void LocalCrashReporter::SetMetadata(std::string_view section, std::string_view key,
                                     std::string_view value) {
  auto it = metadata_.find(section);
  if (it == metadata_.end()) it = metadata_.emplace(std::string(section), Section{}).first;
  it->second[std::string(key)] = std::string(value);
  changed_ = true;
}

void LocalCrashReporter::ClearMetadata(std::string_view section) {
  auto it = metadata_.find(section);
  if (it == metadata_.end()) return;
  metadata_.erase(it);
  changed_ = true;
}

// Keys absent from values disappear, whereas SetMetadata leaves the section's other keys in place.
void LocalCrashReporter::ReplaceSection(std::string_view section, Section values) {
  auto it = metadata_.find(section);
  if (it == metadata_.end()) {
    metadata_.emplace(std::string(section), std::move(values));
  } else {
    it->second = std::move(values);
  }
  changed_ = true;
}

void LocalCrashReporter::LeaveBreadcrumb(std::string_view message) {
  PushBounded(breadcrumbs_, message, kMaxBreadcrumbs);
  changed_ = true;
}

void LocalCrashReporter::SetCustomKey(std::string_view key, std::string_view value) {
  customKeys_[std::string(key)] = std::string(value);
  changed_ = true;
}

void LocalCrashReporter::Notify(std::string_view error) {
  if (!started_) {
    Log::Debug("CrashReporter: not started; error dropped: " + std::string(error));
    return;
  }
  PushBounded(errors_, error, kMaxErrors);
  Save();
}

void LocalCrashReporter::EndFrame() {
  if (!writer_) return;
  // Comes before the changed_ test, so a failure is also reported in a frame that changed nothing.
  if (auto failure = writer_->TakeFailure(); !failure.empty()) LogWriteFailure(failure);
  if (!changed_) return;
  changed_ = false;
  writer_->Post(Text());
}

std::string LocalCrashReporter::Text() const {
  nlohmann::json doc{{"started", started_},
                     {"metadata", metadata_},
                     {"breadcrumbs", breadcrumbs_},
                     {"customKeys", customKeys_},
                     {"errors", errors_}};
  // Replacing invalid UTF-8 keeps a stray byte in a breadcrumb from costing the whole report.
  return JsonText(doc, 2);
}

void LocalCrashReporter::Save() {
  // The text covers the whole state, so changes waiting for EndFrame go out with it and need no
  // second write.
  changed_ = false;
  if (!writer_) return;
  if (auto error = writer_->WriteNow(Text()); !error.empty()) LogWriteFailure(error);
}

void LocalCrashReporter::LogWriteFailure(const std::string& error) {
  // A disk that stays full would otherwise bring a warning with every write.
  if (writeFailureLogged_) return;
  writeFailureLogged_ = true;
  Log::Warning("CrashReporter: cannot write the report: " + error);
}

}  // namespace hr
