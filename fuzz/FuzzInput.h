#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Log.h"

namespace hr::fuzz {

// The readers log every fault they meet; a fuzzer feeds them faults by the million.
inline std::string Input(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    Log::SetEchoToStderr(false);
    return true;
  }();
  (void)quiet;
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace hr::fuzz
