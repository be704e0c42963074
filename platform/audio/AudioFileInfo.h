#pragma once
#include <filesystem>
#include <optional>

namespace hr {

// Length in seconds read from a WAV (PCM or any format with a byte rate) or Ogg Vorbis header,
// without decoding. Nothing when the file is missing, of another kind, or damaged.
std::optional<float> ReadAudioDuration(const std::filesystem::path& path);

}  // namespace hr
