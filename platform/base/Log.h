#pragma once
#include <cstddef>
#include <filesystem>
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

// One process-wide log. Lines go to the player log file (every line), to stderr (from the minimum
// level, unless muted) and to every listener; listeners are how the game sees the application's
// log messages as an event, and how tests read the log. What is written has its control
// characters escaped, so no text from outside can start a line of its own, and a message past
// kMaxMessageBytes is cut, with its length, for everyone.
class Log {
 public:
  static constexpr size_t kMaxMessageBytes = 16 * 1024;
  static constexpr size_t kMaxNameBytes = 160;       // Log::Name
  static constexpr size_t kMaxFileBytes = 16 << 20;  // then the file takes no more lines

  using Listener = std::function<void(const LogMessage&)>;

  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  static void SetMinimumLevel(LogLevel level);  // for stderr only; the file and listeners see all
  static void SetEchoToStderr(bool echo);

  // Every later line also goes to `file`; the file of the run before is kept as `file.1`. False
  // (with the reason) when the file cannot be written, for instance when it is a link or a pipe.
  static bool OpenFile(const std::filesystem::path& file, std::string& error);
  static void CloseFile();

  // A name or path from outside data, cut for a log line to kMaxNameBytes with its length.
  static std::string Name(std::string_view name);
  // The text as it is written: control characters as \n, \t, \r or \xNN.
  static std::string Escape(std::string_view text);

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
