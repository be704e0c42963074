#pragma once
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Answers.h"
#include "platform/services/CrashReporter.h"

namespace hr {

// Keeps the report in memory and mirrors it to a JSON file
// ({"started", "metadata", "breadcrumbs", "customKeys", "errors"}), so what a crash would have sent
// can be read after the run. The changes of a frame are written together at its end (an analytics
// event alone makes nine) by a thread of its own, as replacing a file can stall for tens of
// milliseconds on a busy disk; an error is written at once, and so is what is left when the
// reporter is destroyed. An older report never replaces a newer one.
// Like a real client it buffers metadata, breadcrumbs and keys before Start; errors notified
// before Start are dropped, since there is nobody to send them to yet.
class LocalCrashReporter : public CrashReporter {
 public:
  using Section = std::map<std::string, std::string>;
  static constexpr size_t kMaxBreadcrumbs = 100;
  static constexpr size_t kMaxErrors = 100;

  explicit LocalCrashReporter(std::filesystem::path file);  // empty: memory only
  ~LocalCrashReporter() override;
  LocalCrashReporter(const LocalCrashReporter&) = delete;
  LocalCrashReporter& operator=(const LocalCrashReporter&) = delete;

  void CheckDependencies(std::function<void(bool ok)> done) override;
  void Start() override;
  bool started() const override { return started_; }

  void SetMetadata(std::string_view section, std::string_view key, std::string_view value) override;
  void ClearMetadata(std::string_view section) override;
  void ReplaceSection(std::string_view section, Section values) override;
  void LeaveBreadcrumb(std::string_view message) override;
  void SetCustomKey(std::string_view key, std::string_view value) override;
  void Notify(std::string_view error) override;
  void EndFrame() override;

  // What the dependency check answers; a device without the services it needs answers false.
  void SetDependenciesAvailable(bool available) { dependenciesAvailable_ = available; }

  const std::map<std::string, Section, std::less<>>& metadata() const { return metadata_; }
  const std::deque<std::string>& breadcrumbs() const { return breadcrumbs_; }  // oldest first
  const Section& customKeys() const { return customKeys_; }
  const std::deque<std::string>& errors() const { return errors_; }

 private:
  class Writer;
  std::string Text() const;
  void Save();
  void LogWriteFailure(const std::string& error);

  bool dependenciesAvailable_ = true;
  bool started_ = false;
  bool writeFailureLogged_ = false;
  bool changed_ = false;  // since the file was written
  std::map<std::string, Section, std::less<>> metadata_;
  std::deque<std::string> breadcrumbs_;
  Section customKeys_;
  std::deque<std::string> errors_;
  Answers answers_;
  std::unique_ptr<Writer> writer_;  // none for a report kept in memory only
};

}  // namespace hr
