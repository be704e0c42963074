#pragma once

namespace hr {

class SceneObject;

// What the story builder asks of the map's "DialogCanvas" holder (`MainMenuObjectHolder`).
class MapMenu {
 public:
  virtual ~MapMenu() = default;
  // `menuPanel`; null when the map has none.
  virtual SceneObject* MenuPanel() const = 0;
};

}  // namespace hr
