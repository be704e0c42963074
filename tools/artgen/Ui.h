#pragma once
#include "tools/artgen/Canvas.h"

namespace hr::artgen {

// The title drawn as shapes; the game may overlay real text.
Canvas Logo();
Canvas PremenuBackground();
Canvas LoadscreenBackground();

}  // namespace hr::artgen
