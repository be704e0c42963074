#pragma once
#include <string>

#include "core/AppController.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIImage.h"
#include "scripting/SetupLoadscreenSceneManager.h"
#include "tests/scripting/ScriptFixture.h"
#include "tests/scripting/StoryFakes.h"

namespace hr::test {

// A run with the application controller on a catalogue of "Attic" (folder "attic") and
// "Library", a route of two steps, the element templates, and a script panel built on demand.
class StoryRun {
 public:
  explicit StoryRun(ScriptDisk& disk);

  // The catalogue's `location` attributes of the Attic and its description ("" for none).
  void WriteLevel(const std::string& atticAttributes, const std::string& atticDescription);
  AppController& Start();
  // The scene of that name becomes the active one; the controller's scene hooks have run.
  void Enter(const std::string& scene);
  // A script canvas (with its scaler) holding an 800 x 600 panel with the player and the builder;
  // its first frame has run, which chooses and plays a script only when asked to.
  SetupLoadscreenSceneManager& Panel(bool chooseOnStart = false);
  // Writes the script and builds it on the panel.
  SetupLoadscreenSceneManager& Play(const std::string& scriptXml);
  AppController& app() { return *AppController::Instance; }
  void Step(int frames = 1) { run.Step(frames); }

  ScriptDisk& disk;
  ScriptRun run;
  FakePlayer* player = nullptr;
  SetupLoadscreenSceneManager* builder = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* backdrop = nullptr;
};

}  // namespace hr::test
