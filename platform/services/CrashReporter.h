#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace hr {

// Crash and error reporting: metadata in named sections, breadcrumbs leading up to a problem,
// custom keys, handled errors. The game checks dependencies first and starts it in the answer.
class CrashReporter {
 public:
  virtual ~CrashReporter() = default;

  // Answers later on the game thread, never inside the call (bind it with AnswerTo(this, ...)).
  virtual void CheckDependencies(std::function<void(bool ok)> done) = 0;
  virtual void Start() = 0;
  virtual bool started() const = 0;

  virtual void SetMetadata(std::string_view section, std::string_view key,
                           std::string_view value) = 0;
  virtual void ClearMetadata(std::string_view section) = 0;
  virtual void ReplaceSection(std::string_view section,
                              std::map<std::string, std::string> values) = 0;
  virtual void LeaveBreadcrumb(std::string_view message) = 0;
  virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
  virtual void Notify(std::string_view error) = 0;
  // Once a frame, at its end: a reporter that keeps a copy of the report brings it up to date.
  virtual void EndFrame() {}
};

}  // namespace hr
