/*
 * Carries one scripted action from its delay to its effect. ActionOnScene is the sequence behind
 * an action: it locks the screen for the ones that leave the scene, waits, finds the actor's
 * object, then hands over to a hint sequence or to PerformAction, a switch that acts at once or
 * starts a timed effect. The HUD, the play state and the application controller are fetched anew
 * after waits and may be absent, so their uses are guarded. CallRule closes the loop by raising an
 * event that can schedule more actions, which is why it counts the calls of a chain and cuts it
 * off at the limits.
 */
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "scripting/GamePlayManager.h"
#include "scripting/SceneEnding.h"
#include "scripting/ScriptApp.h"
#include "scripting/ScriptHud.h"
#include "scripting/ScriptPlay.h"
#include "scripting/ZoomView.h"

namespace hr {
namespace {

// A negative duration means that none was given. Zero is kept as a real value: OrDefault(0, 2) is
// 0, OrDefault(-1, 2) is 2.
float OrDefault(float duration, float fallback) { return duration < 0 ? fallback : duration; }

// Extra hints hold back while the game is paused or the prescript has not ended.
bool HintWaits() { return HelpFunctions::isGamePaused() || !HelpFunctions::isPrescriptEnd(); }

// Without a preference store the value is dropped silently.
void StoreInt(std::string_view key, int value) {
  if (Engine::prefs) Engine::prefs->SetInt(key, value);
}

// Reaches the views through the objects tagged "Items" below them, so a view with two such objects
// is visited twice and fn must bear being repeated.
template <class Fn>
void EachZoomView(Fn&& fn) {
  for (auto* item : SceneObject::FindObjectsWithTag("Items"))
    if (auto* zoom = item->GetComponentInParent<ZoomView>()) fn(*zoom);
}

}  // namespace

// The action is taken by value because the sequence still reads it after its waits, when the
// caller's copy may be gone.
Sequence GamePlayManager::ActionOnScene(GPAct act, float delay) {
  const auto type = act.targetAction.type;
  if (type == GPAction::AT_CheckCompleted) {
    // The items are counted one frame later, after the current frame's changes. If any is left the
    // action ends here, before the screen is locked; with no current play state it goes on as
    // completed.
    co_await Wait::Frame();
    if (auto* play = ScriptPlay::Current(); play && play->AnyItemsLeft()) co_return;
  }
  // Locked before the delay, not after it, so that the player can't act in a scene that is about
  // to end.
  if (type == GPAction::AT_Completed || type == GPAction::AT_CheckCompleted ||
      type == GPAction::AT_OpenTarget)
    HelpFunctions::LockScreen(true);
  co_await Wait::Seconds(delay);

  const std::string actorId = act.ActorId();
  // Looked up after the delay and used before any further wait, so the raw pointer can't go stale.
  // For types that need no item it stays null, and PerformAction dereferences it without a check:
  // a new case that uses *object must also be listed in IsItemRequired.
  SceneObject* object = nullptr;
  if (GPAction::IsItemRequired(type)) {
    object = SceneObject::Find(actorId);
    // The two start actions may go on without an object; StartAnimation then plays the actor's
    // story instead.
    if (!object && type != GPAction::AT_Start && type != GPAction::AT_Start2) {
      BrelUtils::BrelDebugOut("ERROR::action, can't find objectId: " + actorId +
                              act.targetAction.At());
      co_return;
    }
  }
  // These two wait on their own account, so they are awaited here rather than run from the switch.
  // ClearExtraHint gets the delay that has already passed, as the base for a possible extra wait.
  if (type == GPAction::AT_SetExtraHint) {
    co_await ExtraHint(actorId, act.targetAction.actDuration);
  } else if (type == GPAction::AT_ClearExtraHint) {
    co_await ClearExtraHint(delay);
  } else {
    // Last: "opentarget" may change the scene, and that stops this sequence.
    PerformAction(act, actorId, object);
  }
}

void GamePlayManager::PerformAction(const GPAct& act, const std::string& actorId,
                                    SceneObject* object) {
  const GPAction& action = act.targetAction;
  const float duration = action.actDuration;
  auto* hud = ScriptHud::Current();
  auto* play = ScriptPlay::Current();
  auto* app = ScriptApp::Current();
  switch (action.type) {
    case GPAction::AT_Completed:
    case GPAction::AT_CheckCompleted: RunCompleted(action); break;
    case GPAction::AT_Hide:
      FadeGroup(actorId, object, 0, OrDefault(duration, GPAction::defaultHideDuration));
      break;
    case GPAction::AT_Show:
      FadeGroup(actorId, object, 1, OrDefault(duration, GPAction::defaultShowDuration));
      break;
    // Any alpha above 0 counts as showing in FadeGroup, so 0.3 also makes the object tappable
    // again; alpha 0 hides it like "hide", only with the show duration as default.
    case GPAction::AT_Opacity:
      FadeGroup(actorId, object, action.alpha, OrDefault(duration, GPAction::defaultShowDuration));
      break;
    case GPAction::AT_Start:
    case GPAction::AT_Start2: StartAnimation(action, actorId, object); break;
    case GPAction::AT_Stop: StopAnimation(*object); break;
    case GPAction::AT_Activate: Activate(*object); break;
    case GPAction::AT_Deactivate: Deactivate(*object); break;
    case GPAction::AT_SetHint:
      if (hud) hud->DisplayText(true, actorId);
      break;
    case GPAction::AT_ClearHint:
      if (hud) hud->DisplayText(false, "");
      break;
    case GPAction::AT_SetImageHint:
      if (hud) hud->DisplayImage(true, actorId);
      break;
    case GPAction::AT_ClearImageHint:
      if (hud) hud->DisplayImage(false, "");
      break;
    case GPAction::AT_SelectItemToHint:
      if (play) play->SelectItemToHint(*object);
      break;
    case GPAction::AT_ToRepo:
      if (play) play->ToRepo(actorId);
      break;
    case GPAction::AT_MoveBy:
      // Runs beside this sequence. Each move adds its own steps to the position, so two moves at
      // once add up.
      StartSequence(
          MoveBy(object, action.x, action.y, OrDefault(duration, GPAction::defaultMoveDuration)));
      break;
    case GPAction::AT_Rotate:
      // Relative and immediate: with rotation 10 an angle of 30 gives -20, and repeating the
      // action turns the object further.
      object->transform().setLocalRotation(object->transform().localRotation() - action.angle);
      break;
    case GPAction::AT_OpenTarget: OpenTarget(action, actorId); break;
    case GPAction::AT_SetFlag:
      BrelUtils::BrelDebugOut("Set flag: " + actorId);
      SetFlag(actorId);
      break;
    case GPAction::AT_SetPersistentFlag:
      BrelUtils::BrelDebugOut("Set persistent flag: " + actorId);
      SetPersistentFlag(actorId);
      break;
    case GPAction::AT_SetHidden:
    case GPAction::AT_SetNotHidden: {
      const bool hidden = action.type == GPAction::AT_SetHidden;
      BrelUtils::BrelDebugOut((hidden ? "Set hidden: " : "Set not hidden: ") + actorId);
      if (!hud || !hud->SetTaskHidden(actorId, hidden))
        BrelUtils::BrelDebugError("Failed to find task object " + actorId + action.At());
      break;
    }
    case GPAction::AT_ClearFlag:
      BrelUtils::BrelDebugOut("Clear flag: " + actorId);
      ClearFlag(actorId);
      break;
    case GPAction::AT_InitialZoom:
      // A zoom still running writes the scale factor every frame and would undo the adjustment.
      StopSequences(kZoomTag);
      EachZoomView([](ZoomView& zoom) { zoom.AdjustZooming(); });
      break;
    case GPAction::AT_ZoomOut:
      StopSequences(kZoomTag);
      // The duration goes through as it is, negative included; no default is put in here.
      EachZoomView([duration](ZoomView& zoom) { zoom.ZoomOut(duration); });
      break;
    case GPAction::AT_ZoomRect:
      // The tag lets the two actions above stop this zoom. A rectangle of zeros reads as "zoom to
      // the object" in ScaleTo, and with no object given that ends at once.
      StartSequence(ScaleTo(nullptr, OrDefault(duration, GPAction::defaultZoomDuration),
                            Rect{action.x, action.y, action.width, action.height}),
                    std::string(kZoomTag));
      break;
    case GPAction::AT_ZoomToObject:
      StartSequence(ScaleTo(object, OrDefault(duration, GPAction::defaultZoomDuration), Rect{}),
                    std::string(kZoomTag));
      break;
    case GPAction::AT_ShakeDisplay: ShakeDisplay(OrDefault(duration, 1)); break;
    case GPAction::AT_RunRule: CallRule(act, actorId); break;
    case GPAction::AT_PlaySoundFile:
      BrelUtils::BrelDebugOut("GamePlay sound file: " + action.file.value_or(""));
      if (app) app->PlaySpecificSound(action.file.value_or(""), 0, 1, false);
      break;
    case GPAction::AT_PlayBackSound: PlayBackSound(action.file); break;
    case GPAction::AT_ScrollToItem:
      if (hud) hud->ScrollMoveToObj(*object, 0);
      break;
    case GPAction::AT_StopSceneTimer: HelpFunctions::PauseGame(true); break;
    case GPAction::AT_LockScreen:
    case GPAction::AT_UnlockScreen: {
      const bool lock = action.type == GPAction::AT_LockScreen;
      // The three switches go on and off together. As the pause is one of them, extra hints also
      // wait until the screen is unlocked.
      HelpFunctions::PauseGame(lock);
      HelpFunctions::IgnoreClicking(lock);
      HelpFunctions::LockScreen(lock);
      break;
    }
    case GPAction::AT_LockLocation:
    case GPAction::AT_UnlockLocation:
      // Keyed by the raw actor of the action, not by the resolved actorId: actor "cave" is stored
      // under "location_cave_unlocked", 1 for unlocked and 0 for locked.
      StoreInt("location_" + action.actorId.value_or("") + "_unlocked",
               action.type == GPAction::AT_UnlockLocation ? 1 : 0);
      break;
    case GPAction::AT_MessageOnMap: MessageOnMap(action, *object); break;
    default: break;  // the rest act on nothing
  }
}

// The first call of a chain creates the counter, and later ones share it through the actions they
// schedule, so the total holds across branches and delays.
void GamePlayManager::CallRule(const GPAct& act, const std::string& actorId) {
  const int depth = act.callDepth + 1;
  auto calls = act.chainCalls ? act.chainCalls : std::make_shared<int>(0);
  // An action at depth 32 asks for depth 33 and is dropped without being counted. Otherwise calls
  // 1 to 256 run and the 257th is dropped.
  if (depth > kMaxCallDepth || ++*calls > kMaxCallsPerEvent) {
    const std::string& place = act.targetAction.place;
    if (reportedChains_.insert(place).second)
      BrelUtils::BrelDebugError("GamePlayManager : " + (place.empty() ? "a rule" : place) +
                                ": calls between rules go past " + std::to_string(kMaxCallDepth) +
                                " deep or " + std::to_string(kMaxCallsPerEvent) +
                                " for one event; the call to \"" + actorId + "\" is dropped");
    return;
  }
  BrelUtils::BrelDebugOut("GamePlay is going to run rule: " + actorId);
  // The event is answered inside RiseEvent, and calls can nest, so the outer value is put back
  // afterwards. Left set, it would charge later, unrelated events to this chain.
  auto outer = calling_;
  calling_ = Calling{calls, depth};
  RiseEvent(Rule::ET_callRule, HelpFunctions::GetSceneName(-1), actorId);
  calling_ = outer;
}

// Expects the screen to be locked by ActionOnScene. When an ending is found the lock stays on, and
// the ending takes over from there.
void GamePlayManager::RunCompleted(const GPAction& action) {
  auto* controller = SceneObject::Find("GameController");
  auto* ending = controller ? controller->GetComponent<SceneEnding>() : nullptr;
  if (!ending) {
    // Nothing will end the scene, so nothing would ever free the screen either.
    BrelUtils::BrelDebugOut("GamePlayManager : no scene ending on \"GameController\"" +
                            action.At());
    HelpFunctions::LockScreen(false);
    return;
  }
  ending->DialogTrue();
}

// Shows the hint once the game runs. With a duration of 0 or less it stays until something else
// clears it. If the game is held when the time is up, the hint gets half the duration again after
// the game resumes: 4 s becomes 2 s more.
Sequence GamePlayManager::ExtraHint(std::string actorId, float duration) {
  while (HintWaits()) co_await Wait::Frame();
  if (auto* hud = ScriptHud::Current()) hud->SetExtraHint(actorId);
  if (!(duration > 0)) co_return;
  co_await Wait::Seconds(duration);
  if (HintWaits()) {
    while (HintWaits()) co_await Wait::Frame();
    co_await Wait::Seconds(duration * 0.5f);
  }
  // The HUD is asked for again since it may have gone during the waits.
  if (auto* hud = ScriptHud::Current()) hud->ClearExtraHint(false);
}

// Clears at once while the game runs. If it has to wait first, half the action's delay is added
// after the resume, so a delay of 3 s adds 1.5 s.
Sequence GamePlayManager::ClearExtraHint(float delay) {
  if (HintWaits()) {
    while (HintWaits()) co_await Wait::Frame();
    co_await Wait::Seconds(delay * 0.5f);
  }
  if (auto* hud = ScriptHud::Current()) hud->ClearExtraHint(false);
}

}  // namespace hr
