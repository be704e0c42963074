#include "platform/base/Log.h"

#include <cstdio>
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
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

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
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo && level >= s.minimum) {
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()),
                 text.data());
  }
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

bool Log::IsDevelopmentBuild() { return State().dev; }
void Log::SetDevelopmentBuild(bool dev) { State().dev = dev; }

LogCapture::LogCapture() {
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
  int n = 0;
  for (const auto& m : messages_)
    if (m.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace hr
