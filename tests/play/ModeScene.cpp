/*
 * Builds a small in-memory scene named "Attic" around one controller, so a test can add objects,
 * run the build and inspect the result. The constructor points process-wide state at this object's
 * own preferences and resources, loads the scene and readies the task strip. AddObject and
 * SetPasses belong between construction and Build, which reads what they left.
 */
#include "tests/play/ModeScene.h"

#include <memory>

#include "app/Game.h"
#include "core/GameLogicRegistry.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "play/PickItem.h"

namespace hr::test {

ModeScene::ModeScene(const std::string& controller, const std::string& fields) {
  Log::SetDevelopmentBuild(true);
  Engine::prefs = &prefs;
  GameLogicRegistry::Clear();
  if (auto gen = Game::FindGeneratedDir(); !gen.empty()) resources.AddOverlayRoot(gen);
  Resources::SetCurrent(&resources);
  // The extra members are spliced in with a leading comma only when given, so an empty `fields`
  // still leaves valid JSON.
  fx.LoadJson(R"({"objects": [
      {"name": "Canvas", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "Canvas"}],
       "children": [{"name": "Strip", "rect": {"sizeDelta": [700, 100]},
          "children": [{"name": "TextPanel", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
            "components": [{"type": "Text", "enabled": false},
                           {"type": "TextPanelWorker", "textPrefab": "TaskWord",
                            "delimiterPrefab": "TaskDelimiter"}]}]},
         {"name": "Art", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]}}]},
      {"name": "GameController", "components": [{"type": ")" +
                  controller +
                  R"(", "TextPanel": "Canvas/Strip/TextPanel", "drawInactiveLimit": -1)" +
                  (fields.empty() ? "" : ", " + fields) + "}]}]}",
              "Attic", 2);
  art = SceneObject::Find("Canvas/Art");
  logic = SceneObject::Find("GameController")->GetComponent<GameLogicFind>();
  list = SceneObject::Find("Canvas/Strip/TextPanel")->GetComponent<TextPanelWorker>();
  list->InitTextPanelWorker();
}

ModeScene::~ModeScene() {
  // The globals are cleared before the members they point to are destroyed, so the scene's own
  // teardown finds no dangling pointer.
  Resources::SetCurrent(nullptr);
  Engine::prefs = nullptr;
  GameLogicRegistry::Clear();
}

SceneObject* ModeScene::AddObject(const std::string& name, const std::string& itemName) {
  auto* o = SceneObject::Create(name, art, true);
  o->rect()->sizeDelta = {40, 40};
  auto* image = o->AddComponent<UIImage>();
  // A solid 4x4 picture named after the object, so "lamp" gets "Images/lamp" and different names
  // never share a sprite name.
  image->sprite.sprite =
      Sprite::FromImage(std::make_shared<Image>(4, 4, Color32{90, 60, 30, 255}), "Images/" + name);
  o->AddComponent<Button>()->interactable = false;
  o->AddComponent<PickItem>()->itemName = itemName;
  return o;
}

void ModeScene::Build() {
  logic->InitGameLogic();
  fx.Step();
}

}  // namespace hr::test
