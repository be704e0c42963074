#pragma once
#include <filesystem>
#include <optional>

#include "platform/base/Image.h"

namespace hr {

// PNG files for screenshots and golden images. Failures are logged, never thrown.
class Png {
 public:
  static bool Write(const Image& image, const std::filesystem::path& path);
  // A PNG or JPEG within the picture limits, converted to RGBA8.
  static std::optional<Image> Read(const std::filesystem::path& path);
};

}  // namespace hr
