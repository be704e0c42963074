#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace hr {

// Whole-file text I/O for the small files services keep under the data folder.
// nullopt when the file is missing or unreadable.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

// Writes beside the target and renames over it, so a crash leaves the old file or the new one,
// never half of either. Returns an empty string on success, else the system's message.
std::string WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

}  // namespace hr
