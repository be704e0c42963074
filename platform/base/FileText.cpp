#include "platform/base/FileText.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <system_error>

namespace hr {

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

std::string ReplaceFileAtomically(
    const std::filesystem::path& path,
    const std::function<std::string(const std::filesystem::path& temp)>& write) {
  // Two writers of one file (threads or processes) never share a temporary.
  static std::atomic<unsigned> counter{0};
  auto temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  std::error_code ec;
  if (auto error = write(temp); !error.empty()) {
    std::filesystem::remove(temp, ec);
    return error;
  }
  std::filesystem::rename(temp, path, ec);
  if (!ec) return {};
  std::string error = "cannot replace " + path.string() + ": " + ec.message();
  std::filesystem::remove(temp, ec);
  return error;
}

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  return ReplaceFileAtomically(path, [bytes](const std::filesystem::path& temp) -> std::string {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot open " + temp.string() + " for writing";
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return "cannot write " + temp.string();
    return {};
  });
}

}  // namespace hr
