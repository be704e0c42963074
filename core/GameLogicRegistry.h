#pragma once
#include <functional>
#include <optional>

#include "core/GameType.h"
#include "core/PlayFlags.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

class SceneObject;

// The game-mode controllers that run right now. Each controller registers itself when it becomes
// its mode's instance; a destroyed controller drops out by itself, so the helpers never reach a
// dead one.
class GameLogicRegistry {
 public:
  enum class Slot { Find = 0, Pair = 1, Difference = 2, Puzzle = 3 };
  // Whether an object still counts as findable for the controller (its active or selected items).
  using FindableTest = std::function<bool(const SceneObject&)>;

  static void Register(Slot slot, Component& owner, PlayFlags& flags, FindableTest findable = {});
  static void Unregister(Slot slot, const Component& owner);
  // The mode chooser of the running location, when one runs.
  static void RegisterModeSource(Component& owner, std::function<GameType()> currentGameType);

  static PlayFlags* Flags(Slot slot);
  static bool IsFindable(Slot slot, const SceneObject& object);
  static std::optional<GameType> CurrentGameType();
  // The in-scene panel's tap-blocking wall, while a panel runs.
  static void RegisterScreenWall(Component& panel, SceneObject& wall);
  static SceneObject* ScreenWall();
  // The in-scene panel's busy indicator, shown while a scene loads from a location.
  static void RegisterActivityIndicator(Component& panel, SceneObject& indicator);
  static SceneObject* ActivityIndicator();
  static void Clear();

 private:
  struct Entry {
    Handle<Component> owner;
    PlayFlags* flags = nullptr;
    FindableTest findable;
  };
  static Entry* Live(Slot slot);
};

}  // namespace hr
