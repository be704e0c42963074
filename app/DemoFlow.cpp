#include "app/DemoFlow.h"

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
      "next", [this] { SceneManager::Current()->LoadSceneAsync(nextScene); }, delay);
}

}  // namespace hr
