#pragma once
#include <filesystem>
#include <string>

#include "platform/prefs/MemoryPreferences.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "play/GameLogicFind.h"
#include "play/TextPanelWorker.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr::test {

// A pairs or differences scene on the demo's templates: the controller (`controller`, with the
// JSON members `fields`) on "GameController", the task strip, and objects under "Canvas/Art", in
// a scene named "Attic".
class ModeScene {
 public:
  explicit ModeScene(const std::string& controller, const std::string& fields = {});
  ~ModeScene();

  // A findable object with its own opaque picture, pickable once the build makes it so.
  SceneObject* AddObject(const std::string& name, const std::string& itemName);
  void SetPasses(int completed) { prefs.SetInt("FindGameAttic", completed); }
  // The build, as the panel's first call runs it, and the controller's first frame.
  void Build();

  std::filesystem::path content = SourceDir() / "content";
  Resources resources{content};
  SceneFixture fx{content, &resources};
  MemoryPreferences prefs;
  SceneObject* art = nullptr;
  GameLogicFind* logic = nullptr;
  TextPanelWorker* list = nullptr;
};

}  // namespace hr::test
