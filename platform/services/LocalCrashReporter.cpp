#include "platform/services/LocalCrashReporter.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/base/FileText.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"

namespace hr {
namespace {

void PushBounded(std::deque<std::string>& list, std::string_view item, size_t max) {
  list.emplace_back(item);
  while (list.size() > max) list.pop_front();
}

}  // namespace

LocalCrashReporter::LocalCrashReporter(std::filesystem::path file) : file_(std::move(file)) {}

LocalCrashReporter::~LocalCrashReporter() {
  if (changed_) Save();
}

void LocalCrashReporter::CheckDependencies(std::function<void(bool ok)> done) {
  bool ok = dependenciesAvailable_;
  answers_.Post([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

void LocalCrashReporter::Start() {
  if (started_) return;
  started_ = true;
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
  if (changed_) Save();
}

void LocalCrashReporter::Save() {
  changed_ = false;
  if (file_.empty()) return;
  nlohmann::json doc{{"started", started_},
                     {"metadata", metadata_},
                     {"breadcrumbs", breadcrumbs_},
                     {"customKeys", customKeys_},
                     {"errors", errors_}};
  // Replacing invalid UTF-8 keeps a stray byte in a breadcrumb from costing the whole report.
  auto error = WriteFileAtomically(file_, JsonText(doc, 2));
  if (error.empty() || writeFailureLogged_) return;
  writeFailureLogged_ = true;
  Log::Warning("CrashReporter: cannot write the report: " + error);
}

}  // namespace hr
