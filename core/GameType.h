#pragma once
#include <string_view>

#include "platform/scene/Fields.h"

namespace hr {

// The play modes of a location; the game-mode controllers and the progress store share it.
enum class GameType {
  FindObject = 0,
  FindObjectByImage = 1,
  Difference = 2,
  Pair = 3,
  DarkMode = 4,
  Puzzle = 5
};

}  // namespace hr

HR_ENUM_NAMES(hr::GameType, "FindObject", "FindObjectByImage", "Difference", "Pair", "DarkMode",
              "Puzzle");

namespace hr {

// The member name, as stored in the mode keys of the progress store.
inline std::string_view GameTypeName(GameType type) {
  auto names = EnumNames<GameType>::names();
  auto i = static_cast<size_t>(type);
  return i < names.size() ? names[i] : std::string_view{};
}

}  // namespace hr
