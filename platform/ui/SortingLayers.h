#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hr {

// The named drawing layers of world sprites and meshes, back to front. Cameras draw renderers
// by layer, then by their order within the layer, then in scene order.
class SortingLayers {
 public:
  // "Default" is always a layer; a list without it gets it first.
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& names();
  // Position of a layer, back to front; an unknown name is logged once and draws as "Default".
  static int IndexOf(std::string_view name);
};

}  // namespace hr
