#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "scripting/GamePlayManager.h"
#include "scripting/SceneEnding.h"

namespace hr {

Sequence GamePlayManager::ActionOnScene(GPAct act, float delay) {
  const auto type = act.targetAction.type;
  if (type == GPAction::AT_Completed) HelpFunctions::LockScreen(true);
  co_await Wait::Seconds(delay);

  std::string actorId = act.ActorId();
  if (GPAction::IsItemRequired(type) && !SceneObject::Find(actorId) && type != GPAction::AT_Start &&
      type != GPAction::AT_Start2) {
    BrelUtils::BrelDebugOut("ERROR::action, can't find objectId: " + actorId);
    co_return;
  }

  switch (type) {
    case GPAction::AT_Completed: RunCompleted(); break;
    case GPAction::AT_SetFlag:
      BrelUtils::BrelDebugOut("Set flag: " + actorId);
      SetFlag(actorId);
      break;
    case GPAction::AT_SetPersistentFlag:
      BrelUtils::BrelDebugOut("Set persistent flag: " + actorId);
      SetPersistentFlag(actorId);
      break;
    case GPAction::AT_ClearFlag:
      BrelUtils::BrelDebugOut("Clear flag: " + actorId);
      ClearFlag(actorId);
      break;
    case GPAction::AT_RunRule:
      BrelUtils::BrelDebugOut("GamePlay is going to run rule: " + actorId);
      RiseEvent(Rule::ET_callRule, HelpFunctions::GetSceneName(-1), actorId);
      break;
    case GPAction::AT_None: break;
    default:
      BrelUtils::BrelDebugOut("GamePlayManager : action \"" + std::string(GPAction::ActName(type)) +
                              "\" is not built yet");
      break;
  }
}

void GamePlayManager::RunCompleted() {
  auto* controller = SceneObject::Find("GameController");
  if (!controller) return;
  if (auto* ending = controller->GetComponent<SceneEnding>()) ending->DialogTrue();
}

}  // namespace hr
