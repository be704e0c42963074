#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

enum class LogLevel { Debug, Info, Warning, Error };

const char* ToString(LogLevel level);

struct LogMessage {
  LogLevel level;
  std::string text;
  std::string stackTrace;  // empty: we have no portable stack walker
};

// One process-wide log. Lines go to stderr (unless muted) and to every listener; listeners are how
// the game sees the application's log messages as an event, and how tests read the log.
class Log {
 public:
  using Listener = std::function<void(const LogMessage&)>;

  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  static void SetMinimumLevel(LogLevel level);  // for stderr only; listeners see everything
  static void SetEchoToStderr(bool echo);

  // A development build writes ordinary and warning lines; the flag is read by the game's logger.
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool dev);
};

// Collects every line while alive; tests use it to assert on messages.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogMessage>& messages() const { return messages_; }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear() { messages_.clear(); }

 private:
  int id_ = 0;
  std::vector<LogMessage> messages_;
};

}  // namespace hr
