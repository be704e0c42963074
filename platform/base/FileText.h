#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hr {

// Whole-file reads for the small files the game keeps or loads.
// nullopt when the file is missing or unreadable.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

// Writes beside the target and renames over it, so a crash leaves the old file or the new one,
// never half of either. Returns an empty string on success, else the system's message.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The same for writers that want a file name (a picture encoder): `write` fills the temporary
// file it is given and returns an empty string or why it could not.
std::string ReplaceFileAtomically(
    const std::filesystem::path& path,
    const std::function<std::string(const std::filesystem::path& temp)>& write);

}  // namespace hr
