/*
 * Holds one process-wide list of layer names and turns a name into its position in that list. Set
 * swaps the contents of the same vector that names() returns, so a reference taken earlier shows
 * the new layers.
 */
#include "platform/ui/SortingLayers.h"

#include <algorithm>
#include <set>

#include "platform/base/Log.h"

namespace hr {
namespace {

std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}

}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end())
    names.insert(names.begin(), "Default");
  Layers() = std::move(names);
}

const std::vector<std::string>& SortingLayers::names() { return Layers(); }

int SortingLayers::IndexOf(std::string_view name) {
  const auto& layers = Layers();
  auto it = std::find(layers.begin(), layers.end(), name);
  if (it != layers.end()) return int(it - layers.begin());
  static std::set<std::string, std::less<>> warned;
  if (warned.insert(std::string(name)).second)
    Log::Warning("SortingLayers: no layer '" + std::string(name) + "'; drawn in \"Default\"");
  // This ends after one step, because the initial list and Set both guarantee a "Default" entry.
  return IndexOf("Default");
}

}  // namespace hr
