#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hr {

// Decoding costs width x height x 4 bytes whatever the file's size, so a picture's size is read
// from its header and checked before any decoder sees it.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096LL;

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The size a PNG or JPEG header declares; nullopt for anything else or a header cut short.
std::optional<PictureSize> ReadPictureSize(std::string_view bytes);

// "" when the bytes are a PNG or JPEG within the limits, else why they may not be decoded.
std::string CheckPictureHeader(std::string_view bytes);

}  // namespace hr
