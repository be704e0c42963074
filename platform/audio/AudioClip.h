#pragma once
#include <memory>
#include <optional>
#include <string>

namespace hr {

// A sound the device has loaded. Backends keep the samples; the clip is only its identity.
struct AudioClip {
  std::string path;
  std::optional<float> duration;  // seconds, when the backend or the file header tells
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace hr
