#pragma once
#include <string>
#include <vector>

#include "platform/prefs/MemoryPreferences.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "play/GameLogicFind.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr {
class AppController;
}

namespace hr::test {

// A find scene without the rest of the game: a pool of pictured findable objects under "Items"
// and a switched-on find controller on "GameController", in a scene named "Attic".
class PlayFixture {
 public:
  // `resources`, when given, serves the game's resource lookups (the shelf, the catalogue).
  explicit PlayFixture(Resources* resources = nullptr);
  ~PlayFixture();

  // Adds findable objects named `prefix` + index, each with its own picture.
  ObjectList AddObjects(const std::string& prefix, int count);
  SceneObject* AddObject(const std::string& name, const std::string& itemName = {});
  void SetPasses(int completed);
  // Runs the build as the first call from the panel does.
  void Build();
  int VisibleCount(const ObjectList& list) const;
  bool Visible(const std::string& name) const;

  SceneFixture fx;
  MemoryPreferences prefs;
  SceneObject* items = nullptr;
  GameLogicFind* logic = nullptr;
};

// The Attic as the catalogue (`attributes` of its location element) and the route (`route`'s
// points) describe it, read by a real application controller that joins the fixture's scene.
// Declare it before the PlayFixture it serves.
class CataloguedAttic {
 public:
  explicit CataloguedAttic(const std::string& attributes, const std::string& route = {});
  ~CataloguedAttic();
  // After the fixture is made, which sets the engine's resources of its own.
  AppController* Join();

 private:
  TempDir dir;
  Resources resources{dir.path()};
};

}  // namespace hr::test
