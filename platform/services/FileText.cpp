/*
 * Reads and replaces whole files, reporting I/O failures through the return value. A write goes to
 * a sibling with ".tmp" added to its name, which takes the target's place only once its data is
 * flushed.
 */
#include "platform/services/FileText.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace hr {

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // For an empty file this sets the fail bit on text, not on in, so the caller gets an empty
  // string rather than nullopt.
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::string WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
  auto temp = path;
  temp += ".tmp";
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot open " + temp.string() + " for writing";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) return "cannot write " + temp.string();
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (!ec) return {};
  std::string error = "cannot replace " + path.string() + ": " + ec.message();
  // This reuses ec, so the message has to be built first.
  std::filesystem::remove(temp, ec);
  return error;
}

}  // namespace hr
