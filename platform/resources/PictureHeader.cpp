/*
 * Reads a picture's declared width and height straight from its leading bytes, without decoding
 * any pixels. ReadPictureSize picks the PNG or JPEG reader by signature, and CheckPictureHeader
 * turns the result into a reason for refusal or an empty text. Both readers check bounds before
 * each read, because BigEndian does none itself.
 */
#include "platform/resources/PictureHeader.h"

#include <cstdint>

namespace hr {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

uint32_t BigEndian(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + size_t(i)]);
  return v;
}

std::optional<PictureSize> PngSize(std::string_view b) {
  // The first chunk is always IHDR: length, type, then width and height.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
  uint32_t w = BigEndian(b, 16, 4), h = BigEndian(b, 20, 4);
  // Sizes above 0x7fffffff would not fit the int fields.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

bool IsStartOfFrame(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureSize> JpegSize(std::string_view b) {
  // Starts past the two-byte FF D8 marker, then walks from segment to segment.
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
    auto marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
    size_t length = BigEndian(b, at + 2, 2);
    if (length < 2) return std::nullopt;
    if (IsStartOfFrame(marker)) {
      // Marker, length and one more byte take 5 bytes, then height and width take 2 each.
      if (at + 9 > b.size()) return std::nullopt;
      uint32_t h = BigEndian(b, at + 5, 2), w = BigEndian(b, at + 7, 2);
      if (w == 0 || h == 0) return std::nullopt;
      return PictureSize{static_cast<int>(w), static_cast<int>(h)};
    }
    // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(std::string_view bytes) {
  if (bytes.starts_with(kPngSignature)) return PngSize(bytes);
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") return JpegSize(bytes);
  return std::nullopt;
}

std::string CheckPictureHeader(std::string_view bytes) {
  auto size = ReadPictureSize(bytes);
  if (!size) return "not a PNG or JPEG picture";
  // Widened before multiplying, as two large sides overflow an int. 8192x8192 passes the side
  // limit but its 67108864 pixels fail the total.
  auto pixels = static_cast<long long>(size->width) * size->height;
  if (size->width <= kMaxPictureSide && size->height <= kMaxPictureSide &&
      pixels <= kMaxPicturePixels)
    return {};
  return std::to_string(size->width) + "x" + std::to_string(size->height) +
         " pixels is more than a picture may have (" + std::to_string(kMaxPictureSide) +
         " on a side, " + std::to_string(kMaxPicturePixels) + " in all)";
}

}  // namespace hr
