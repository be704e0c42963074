#pragma once
#include <string>
#include <string_view>

namespace hr {

// What the shelf's items, rows and confirmation dialog share when they start a location.
struct ShelfStart {
  // The location is open for the shelf: by the route where there is one, else by how far the
  // player has come.
  static bool LocationOpen(std::string_view levelName);
  // Click, then the closed-location message when it cannot be played; true when it cannot.
  static bool Refused(std::string_view levelName, bool locked);
  // With play modes: the shelf gives way to the play-mode chooser for the location, writing the
  // timer when one is given (> 0); true when the chooser took over.
  static bool ChooseMode(std::string_view levelName, int timer);
  // The start itself: the interstitial try off the map, the replay event, the route's course.
  static void Start(const std::string& levelName, int levelIndex);
};

}  // namespace hr
