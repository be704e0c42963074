#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Image.h"

namespace hr {

// The pixel work of reading and writing pictures, apart from the cache and its rules, so that a
// debug or sanitizer build can build it optimised (it is most of a start's time there).
class PictureCodec {
 public:
  // The picture file in `bytes` as an RGBA image; null, logged with `name`, when it does not
  // decode. The caller checks the header's size first.
  static std::shared_ptr<Image> Decode(std::string_view bytes, const std::string& name);
  // Writes the image as a PNG file; the reason when that fails, else the empty text.
  static std::string WritePng(const Image& image, const std::filesystem::path& file);
};

}  // namespace hr
