/*
 * Schedules one change to the scene named in its fields when it starts; an empty name schedules
 * nothing.
 */
#include "app/DemoFlow.h"

#include "core/AppController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneManager.h"

namespace hr {

REGISTER_COMPONENT(DemoFlow);

void DemoFlow::Fields(FieldVisitor& f) {
  f("nextScene", nextScene);
  f("delay", delay);
}

void DemoFlow::Start() {
  if (nextScene.empty()) return;
  Invoke(
      "next",
      [this] {
        // Looked up when the delay ends, not in Start, as either may be gone by then.
        auto* app = AppController::Instance.get();
        auto* scenes = SceneManager::Current();
        if (!app || !scenes) return;
        app->MoveToLevel(scenes->BuildIndexOf(nextScene), false, nextScene, true);
      },
      delay);
}

}  // namespace hr
