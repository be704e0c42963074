#pragma once
#include <string>

#include "platform/base/Math.h"

namespace hr::test {

// The bytes of a PNG file of one colour, side × side pixels, as a server would send them.
std::string PngBytes(Color32 colour, int side = 2);

}  // namespace hr::test
