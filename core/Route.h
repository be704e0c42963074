#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hr {

// One step of the story route: the location it asks for and what the map shows once it is current.
struct Route {
  Route() = default;
  Route(std::string step, std::string location, std::string_view showOnMap,
        std::string_view hideOnMap, std::string_view showImageOnMap,
        std::string_view hideImageOnMap, std::string message)
      : step(std::move(step)),
        location(std::move(location)),
        message(std::move(message)),
        showOnMap(Split(showOnMap)),
        hideOnMap(Split(hideOnMap)),
        showImageOnMap(Split(showImageOnMap)),
        hideImageOnMap(Split(hideImageOnMap)) {}

  std::string step;
  std::string location;
  std::string message;
  std::vector<std::string> showOnMap;
  std::vector<std::string> hideOnMap;
  std::vector<std::string> showImageOnMap;
  std::vector<std::string> hideImageOnMap;

  // Every comma splits, blanks stay; an empty text is an empty list.
  static std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
      auto comma = text.find(',', start);
      out.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
      if (comma == std::string_view::npos) return out;
      start = comma + 1;
    }
  }
};

}  // namespace hr
