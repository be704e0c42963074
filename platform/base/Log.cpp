/*
 * Sends each message through one shared state to the terminal, an optional file and the listeners.
 * Write shortens an overlong message, takes the lock and hands it to WriteLine, which escapes it
 * once for both outputs; listeners then get the shortened but unescaped text. The mutex stays held
 * while listeners run, so other threads that log wait for them. Opening a file first closes the
 * one before it, even if the new one then fails to open.
 */
#include "platform/base/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace hr {
namespace {

struct LogState {
  std::recursive_mutex mutex;  // a listener may log again
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  LogLevel minimum = LogLevel::Info;
  bool echo = true;
  bool dev = true;
  std::FILE* file = nullptr;
  size_t fileBytes = 0;
};

LogState& State() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static LogState state;
  return state;
}

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `head` and last `tail` bytes, whole characters only, and the length between them.
std::string Cut(std::string_view text, size_t head, size_t tail) {
  // Needs head + tail to be no more than the text's size. The gap then widens, a moving back and b
  // forward, until neither end splits a UTF-8 character.
  size_t a = head, b = text.size() - tail;
  while (a > 0 && Continuation(text[a])) --a;
  while (b < text.size() && Continuation(text[b])) ++b;
  return std::string(text.substr(0, a)) + "...(" + std::to_string(text.size()) + " bytes)..." +
         std::string(text.substr(b));
}

// The caller holds s.mutex. It has already checked the level, and that covers the terminal alone;
// the file takes the line whatever its level.
void WriteLine(LogState& s, LogLevel level, std::string_view text, bool toTerminal) {
  if (!toTerminal && !s.file) return;
  std::string line = std::string("[") + ToString(level) + "] " + Log::Escape(text) + "\n";
  if (toTerminal) std::fwrite(line.data(), 1, line.size(), stderr);
  if (!s.file) return;
  // The line that would pass the limit is dropped and one closing note goes in its place, so the
  // file can end slightly over the limit.
  if (s.fileBytes + line.size() > Log::kMaxFileBytes) {
    static constexpr char kFull[] = "[error] Log: the file is full; later lines are not kept\n";
    std::fputs(kFull, s.file);
    std::fclose(s.file);
    s.file = nullptr;
    return;
  }
  std::fwrite(line.data(), 1, line.size(), s.file);
  std::fflush(s.file);  // a crash or kill keeps every line before it
  s.fileBytes += line.size();
}

}  // namespace

std::string Log::Name(std::string_view name) {
  if (name.size() <= kMaxNameBytes) return std::string(name);
  // Keeps up to 100 bytes of the start and 40 of the end. The marker between them takes 14 bytes
  // plus the digits of the length, which fits the remaining 20 for lengths of up to six digits.
  return Cut(name, kMaxNameBytes * 5 / 8, kMaxNameBytes / 4);
}

std::string Log::Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Most lines have nothing to escape.
  auto plain = [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    // 0xC2 is the UTF-8 lead byte of U+0080 to U+00BF, so it sends the text to the slower loop,
    // which tells controls from printable characters.
    return c >= 0x20 && c != 0x7F && c != 0xC2;
  };
  if (std::all_of(text.begin(), text.end(), plain)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    } else if (c == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // A control character of the second set (U+0080..U+009F): some terminals obey those too.
      const auto d = static_cast<unsigned char>(text[++i]);
      out += {'\\', 'u', '0', '0', kHex[d >> 4], kHex[d & 15]};
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  std::string cut;
  if (text.size() > kMaxMessageBytes) {
    cut = Cut(text, kMaxMessageBytes * 3 / 4, kMaxMessageBytes / 8);
    text = cut;
  }
  auto& s = State();
  std::lock_guard lock(s.mutex);
  WriteLine(s, level, text, s.echo && level >= s.minimum);
  if (s.listeners.empty()) return;
  LogMessage msg{level, std::string(text), {}};
  auto copy = s.listeners;  // a listener may remove itself
  for (auto& [id, fn] : copy) fn(msg);
}

int Log::AddListener(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

void Log::SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minimum = level;
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

bool Log::OpenFile(const std::filesystem::path& file, std::string& error) {
  CloseFile();
  std::error_code ec;
  auto kept = file;
  kept += ".1";
  // Renaming moves a link or a pipe itself aside, never what it points to.
  if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
    std::filesystem::rename(file, kept, ec);
  // No link followed, no pipe waited on: the file is made here, or refused.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0644);
  // Checked on the open descriptor, so the answer is about the very file that will be written, not
  // about whatever the path names later.
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
    error = "not a plain file";
  } else if (fd < 0) {
    error = std::strerror(errno);
  }
  if (fd < 0) return false;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) {
    // Read errno before close, which may change it.
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  std::lock_guard lock(State().mutex);
  State().file = f;
  State().fileBytes = 0;
  return true;
}

void Log::CloseFile() {
  std::lock_guard lock(State().mutex);
  if (State().file) std::fclose(State().file);
  State().file = nullptr;
}

bool Log::IsDevelopmentBuild() { return State().dev; }
void Log::SetDevelopmentBuild(bool dev) { State().dev = dev; }

LogCapture::LogCapture() {
  // The listener holds this, so it has to be removed before the capture goes away; the destructor
  // does that.
  id_ = Log::AddListener([this](const LogMessage& m) { messages_.push_back(m); });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const auto& m : messages_)
    if (m.level == level && m.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view fragment) const {
  // Counts messages, so a fragment found twice in one message adds one.
  int n = 0;
  for (const auto& m : messages_)
    if (m.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace hr
