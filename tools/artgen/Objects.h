#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace hr::artgen {

struct ObjectArt {
  std::string name;
  int width, height;
  std::function<void(Canvas&)> draw;
};

// Every hidden object, drawn on a transparent canvas of its own size.
std::vector<ObjectArt> AllObjects();

// Shared by both object files.
std::vector<ObjectArt> HouseholdObjects();
std::vector<ObjectArt> NatureObjects();

}  // namespace hr::artgen
