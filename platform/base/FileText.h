#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hr {

// More than any file the game reads whole; callers that know their files pass less.
inline constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;
// For settings files a person writes or names on the command line.
inline constexpr size_t kMaxConfigBytes = 1024 * 1024;

// Whole-file reads for the small files the game keeps or loads. Regular files only, at most
// `maxBytes`: a pipe or a device is refused without waiting on it. nullopt when the file is
// missing, not a regular file, too large or unreadable; `error` (when given) then says which.
std::optional<std::string> ReadFileText(const std::filesystem::path& path,
                                        size_t maxBytes = kMaxFileBytes,
                                        std::string* error = nullptr);

// Writes beside the target and renames over it, so a crash leaves the old file or the new one,
// never half of either. Returns an empty string on success, else the system's message.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The same for writers that want a file name (a picture encoder): `write` fills the temporary
// file it is given and returns an empty string or why it could not.
std::string ReplaceFileAtomically(
    const std::filesystem::path& path,
    const std::function<std::string(const std::filesystem::path& temp)>& write);

}  // namespace hr
