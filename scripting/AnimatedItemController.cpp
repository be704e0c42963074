/*
 * Animates one object through a list of keypoints (position, alpha, scale, rotation, picture,
 * sound) and, separately, through a list of sprite frames. Initialize loads the keypoints and has
 * to come before StartAnimation, which starts one tagged sequence per list. PlayKeypoints awaits
 * MoveToNextKeypoint for each entry, and that call moves currentKeypointIndex on by one.
 * NextKeypoint and StopWaiting do not touch the sequence itself: they change flags and a request
 * count that the running coroutine reads between steps. When a list ends, TellEnd reports it.
 */
#include "scripting/AnimatedItemController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/BrelUtils.h"
#include "core/GUIParameters.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/LiveInstance.h"
#include "core/XmlResource.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "scripting/GamePlayManager.h"
#include "scripting/ScriptGroup.h"
#include "scripting/StepCount.h"
#include "scripting/StoryPlayer.h"

namespace hr {
namespace {

int KeypointSteps(float deltaTime) {
  const int n = StepCount(deltaTime, GameSettings::targetFrameRate);
  // MoveToNextKeypoint divides by this result, so a count of zero becomes one step.
  return n == 0 ? 1 : n;
}

Wait::Awaitable OneStep() { return Wait::Seconds(GameSettings::animationTimePerFrame); }

CanvasGroup* GroupOf(const Text* text) {
  return text ? text->gameObject().GetComponent<CanvasGroup>() : nullptr;
}

}  // namespace

void AnimatedItemController::Fields(FieldVisitor& f) {
  f("text", text);
  f("parent", parent);
  f("xmlPath", xmlPath);
  f("textKey", textKey);
  f("textHighlightColor", textHighlightColor);
  f("objectIndex", objectIndex);
  f("isHidden", isHidden);
  f("isLooped", isLooped);
  f("isLoopedAnimation", isLoopedAnimation);
  f("playOnStart", playOnStart);
  f("isImage", isImage);
  f("isText", isText);
  f("isImageWithText", isImageWithText);
  f("kZoom", kZoom);
  f("startPosition", startPosition);
  f("animationSpritesList", animationSpritesList);
  f("frameDelayList", frameDelayList);
}

void AnimatedItemController::Awake() {
  // Items flagged as image, text or both skip Awake and Start here; whoever creates them has to
  // call Initialize and then StartAnimation.
  if (!isImage && !isText && !isImageWithText) Initialize();
}

void AnimatedItemController::Start() {
  if (!isImage && !isText && !isImageWithText) StartAnimation();
}

void AnimatedItemController::Update() {
  if (!triggerActive) return;
  StopSequences();
  // Cleared before the restart so that one trigger restarts the sequences once, not on every
  // frame.
  triggerActive = false;
  if (!animationSpritesList.empty()) {
    currentSpriteIndex = 0;
    StartSequence(AnimationCoroutine(), std::string(kFramesTag));
  }
  if (!keypointsList.empty()) StartAnimationCoroutine();
}

// The subscription's callback holds a bare this, so it must end with the component.
void AnimatedItemController::OnDestroy() { screenSize_.Reset(); }

bool AnimatedItemController::Initialize() {
  bool ok = true;
  try {
    // A node that is already set wins over the file. ReadKeypointFile sets it too, so a second
    // Initialize rebuilds the list without reading the file again.
    if (xmlNode) {
      keypointsList = CreateKeyPointList(xmlNode.node);
    } else {
      ReadKeypointFile();
    }
  } catch (const std::exception& e) {
    BrelUtils::BrelDebugError("In: " + (xmlPath.empty() ? gameObject().name() : xmlPath) +
                              " error: " + e.what());
    // A failed read leaves no half-built list; the rest of the setup still runs, and only the
    // return value tells of the failure.
    keypointsList.clear();
    ok = false;
  }
  thisImage = GetComponent<UIImage>();
  thisText = gameObject().GetComponentInChildren<Text>(true);
  thisRect = rect();
  if (auto* image = thisImage.get()) firstSprite = image->sprite;
  if (!zoomFollowed_) {
    // A second initialisation (the story builder's, after creation) must not scale again.
    zoomFollowed_ = true;
    if (auto* gui = GUIParameters::Instance.get())
      screenSize_ = gui->ScreenSizeChanged.Subscribe(
          [this](GUIParameters* source, const ScreenSizeEventArgs& args) {
            AdjustZooming(source, args);
          });
    AdjustZooming();
  }
  ApplyHiddenState();
  if (!textKey.empty())
    if (auto* t = thisText.get()) t->setText(HelpFunctions::GetText(textKey, textHighlightColor));
  return ok;
}

void AnimatedItemController::ReadKeypointFile() {
  if (xmlPath.empty()) return;
  auto doc = std::make_shared<pugi::xml_document>();
  auto read = XmlResource::Read(xmlPath, *doc);
  if (!read.found) return;
  // A parse error is only logged; the objects that could be parsed are still searched.
  if (!read.error.empty()) BrelUtils::BrelDebugError("In: " + xmlPath + " error: " + read.error);
  int index = 0;
  for (auto node : doc->select_nodes("//object")) {
    // objectIndex counts from zero: with 2, the first two objects are passed over and the third is
    // taken.
    if (index++ != objectIndex) continue;
    // The document goes along with the node because a pugixml node is only a handle into its
    // document.
    xmlNode = XmlElement(doc, node.node());
    keypointsList = CreateKeyPointList(xmlNode.node);
    return;
  }
}

// Lets a saved preference override isHidden. The showOnMap key is asked first; a missing key or a
// value other than "true" or "false" falls through to the next, and if neither decides, the field
// keeps its value.
void AnimatedItemController::ApplyHiddenState() {
  auto* prefs = Engine::prefs;
  if (!prefs) return;
  for (const char* prefix : {"showOnMap", "showImageOnMap"}) {
    std::string key = prefix + gameObject().name();
    if (!prefs->HasKey(key)) continue;
    std::string value = prefs->GetString(key);
    if (value == "true") {
      isHidden = false;
      return;
    }
    if (value == "false") {
      isHidden = true;
      return;
    }
  }
}

void AnimatedItemController::StartAnimation() {
  bool may = playOnStart && !isHidden;
  if (may && !keypointsList.empty()) StartAnimationCoroutine();
  if (may && !animationSpritesList.empty()) {
    // The tag limits the stop to the frame sequence, so keypoints that were just started keep
    // running.
    StopSequences(kFramesTag);
    StartSequence(AnimationCoroutine(), std::string(kFramesTag));
  }
  if (isHidden)
    if (auto* image = thisImage.get()) image->setEnabled(false);
}

void AnimatedItemController::StartAnimationCoroutine() {
  // One keypoint sequence at a time: a second start takes over from the first.
  StopSequences(kKeypointsTag);
  StartSequence(PlayKeypoints(), std::string(kKeypointsTag));
}

// With isLooped set this needs a non-empty list: an empty one would go round without ever
// suspending. Update and StartAnimation both check that before they start it.
Sequence AnimatedItemController::PlayKeypoints() {
  for (;;) {
    if (currentKeypointIndex < static_cast<int>(keypointsList.size())) {
      co_await MoveToNextKeypoint(keypointsList[size_t(currentKeypointIndex)]);
      continue;
    }
    if (!isLooped) break;
    // A skip that no keypoint can take would otherwise send the list round for ever.
    if (SkipUnconsumable()) {
      skipTillNextTimeWait = false;
      tryToIncreaseIndex = 0;
    }
    currentKeypointIndex = 0;
  }
  isEnded = true;
  if (auto* app = AppController::Instance.get())
    if (auto* audio = app->AudioManager()) audio->StopSpecificSound(objectIndex);
  TellEnd(true);
}

// True when a skip is pending and each keypoint after the first is timed and fixed. Such keypoints
// finish early on a skip but do not use it up; only waits and keypoints that are not fixed call
// ConsumeSkip.
bool AnimatedItemController::SkipUnconsumable() const {
  if (!skipTillNextTimeWait && tryToIncreaseIndex == 0) return false;
  for (size_t i = 1; i < keypointsList.size(); ++i)
    if (keypointsList[i].deltaTime == 0 || !keypointsList[i].isFixed) return false;
  return true;
}

// Reports to one place only. A parent takes the report even if it has no ScriptGroup; otherwise
// the end of the keypoints goes to an active story player, and whatever is left, including the end
// of the sprite frames, is raised as a rule event.
void AnimatedItemController::TellEnd(bool fromKeypoints) {
  if (auto* owner = parent.get()) {
    if (auto* group = owner->GetComponent<ScriptGroup>()) group->CheckForEndOfAllAnimations();
    return;
  }
  if (fromKeypoints) {
    if (auto* player = LiveInstance<StoryPlayer>::Get()) {
      auto* component = dynamic_cast<Component*>(player);
      if (component && component->gameObject().activeInHierarchy()) {
        player->CheckForEndOfAllAnimations();
        return;
      }
    }
  }
  if (auto* rules = GamePlayManager::Instance.get())
    rules->RiseEvent(Rule::ET_didScriptFinished, HelpFunctions::GetSceneName(-1),
                     gameObject().name());
}

void AnimatedItemController::HandleSound(const Keypoint& k) {
  if (k.sound.empty()) return;
  auto* app = AppController::Instance.get();
  auto* audio = app ? app->AudioManager() : nullptr;
  if (!audio) return;
  if (k.sound == "stop") {
    // Sounds are started and stopped under objectIndex, so "stop" needs no sound name.
    audio->StopSpecificSound(objectIndex);
  } else {
    audio->PlaySpecificSound(k.sound, objectIndex, k.soundVolume, k.isLoopSound);
  }
}

// Uses up one request. After two NextKeypoint calls the count is 2; this makes it 1 and lowers the
// flag, and the remaining request is still seen through the count.
void AnimatedItemController::ConsumeSkip() {
  if (tryToIncreaseIndex > 0) {
    --tryToIncreaseIndex;
    skipTillNextTimeWait = false;
  }
}

float AnimatedItemController::CurrentAlpha() const {
  auto* textObject = text.get();
  if (textObject && textObject->activeInHierarchy())
    if (auto* group = GroupOf(thisText.get())) return group->alpha;
  if (auto* image = thisImage.get()) return image->color.a;
  return 1;
}

void AnimatedItemController::SetAlpha(float alpha, bool textToo) {
  // This replaces the whole colour, so a tint on the image becomes white.
  if (auto* image = thisImage.get()) image->color = Color{1, 1, 1, alpha};
  auto* textObject = text.get();
  if (textToo && textObject && textObject->activeInHierarchy())
    if (auto* group = GroupOf(thisText.get())) group->alpha = alpha;
}

void AnimatedItemController::ShowPicture(const std::string& path) {
  auto* image = thisImage.get();
  if (!image) return;
  image->SetSprite(HelpFunctions::LoadAsset<Sprite>(path));
  image->sprite.path = path;
}

Vec3 AnimatedItemController::Anchored() const {
  if (auto* r = gameObject().rect()) return Vec3(r->anchoredPosition);
  return gameObject().transform().localPosition();
}

void AnimatedItemController::SetAnchored(Vec3 p) {
  if (auto* r = gameObject().rect()) {
    r->anchoredPosition = {p.x, p.y};
  } else {
    gameObject().transform().setLocalPosition({p.x, p.y, 0});
  }
}

// Takes the keypoint by value, so the copy lives in the coroutine across its waits whatever
// happens to the list.
Sequence AnimatedItemController::MoveToNextKeypoint(Keypoint k) {
  const int index = currentKeypointIndex;
  // After the first entry, a zero time means a wait: it holds until StopWaiting clears waiting. If
  // StopWaiting came early, waitEnded is already false and the wait is passed at once; the flag is
  // then set again for the next wait.
  if (index > 0 && k.deltaTime == 0) {
    HandleSound(k);
    if (waitEnded) {
      waiting = true;
      while (waiting) co_await Wait::Frame();
    }
    if (tryToIncreaseIndex > 0) ConsumeSkip();
    waitEnded = true;
    ++currentKeypointIndex;
    co_return;
  }

  auto& tf = gameObject().transform();
  const int n = KeypointSteps(k.deltaTime);
  const float alpha0 = CurrentAlpha();
  const float scale0 = tf.localScale().x;
  // For alpha and scale, -1 means "leave as it is". Fading from 1 to 0 in 4 steps gives -0.25 a
  // step.
  const float alphaStep = k.alpha == -1 ? 0 : (k.alpha - alpha0) / static_cast<float>(n);
  const float scaleStep = k.scale == -1 ? 0 : (k.scale - scale0) / static_cast<float>(n);
  float rotateStep = 0;
  bool moves = false;
  Vec3 target{}, perStep{};
  if (index > 0) {
    rotateStep = k.rotate / static_cast<float>(n);
    if (k.moves()) {
      // Finds the end on one axis. With from 100, p 50 and kZoom 2, a relative move ends at 200
      // and an absolute one at 100. The relative case is tested first, so there -1 is a real
      // offset, while in an absolute move it keeps the axis.
      auto axis = [&](float from, float p, int delta) {
        if (delta == 1) return from + p * kZoom;
        if (p == -1) return from;
        return p * kZoom;
      };
      target = {axis(fromPosition.x, k.pos.x, k.isDeltaDistanceX),
                axis(fromPosition.y, k.pos.y, k.isDeltaDistanceY), 0};
      perStep = (target - fromPosition) * (1.f / static_cast<float>(n));
      // Moved on right away, so the next keypoint counts from this target even if the movement is
      // cut short.
      fromPosition = target;
      toPosition = target;
      moves = true;
    }
  } else {
    if (isPanorama) co_await Wait::Seconds(0.05f);
    if (auto* image = thisImage.get()) {
      image->SetSprite(firstSprite.sprite);
      image->sprite.path = firstSprite.path;
    }
    if (k.alpha != -1) SetAlpha(k.alpha, true);
    // On the first keypoint rotate is the angle itself; on later ones it is a turn spread over the
    // steps.
    tf.setLocalRotation(k.rotate);
    if (k.scale != -1) tf.setLocalScale({k.scale, k.scale, 1});
    Vec3 at = Anchored();
    // A position of all zeros leaves the object where it stands in the scene, and -1 does so for a
    // single axis.
    if (!(k.pos == Vec3{0, 0, 0}) && k.moves()) {
      if (k.pos.x != -1) at.x = (positionOffset + k.pos.x) * kZoom;
      if (k.pos.y != -1) at.y = k.pos.y * kZoom;
      SetAnchored(at);
    }
    fromPosition = at;
    toPosition = at;
  }

  HandleSound(k);
  // With a skip pending, a fixed keypoint jumps to its end values without waiting. One that is not
  // fixed uses up a request and then serves as a plain delay of n steps, unless a further request
  // is there to end it.
  if (skipTillNextTimeWait) {
    if (!k.isFixed) {
      ConsumeSkip();
      for (int s = 0; s < n && tryToIncreaseIndex == 0 && !skipTillNextTimeWait; ++s)
        co_await OneStep();
    }
    FinishTimed(k, moves);
    co_return;
  }

  bool imageShown = false;
  for (int s = 0; s < n; ++s) {
    if (tryToIncreaseIndex > 0 && !k.isFixed) {
      ConsumeSkip();
      break;
    }
    if (k.isFixed) {
      SetAlpha(alpha0 + alphaStep * static_cast<float>(s + 1), true);
      tf.setLocalRotation(tf.localRotation() + rotateStep);
      float scale = scale0 + scaleStep * static_cast<float>(s + 1);
      tf.setLocalScale({scale, scale, 1});
      // The picture changes halfway: with n = 10 at the sixth step, with n = 1 at the only one.
      if (s >= n / 2 && !imageShown && !k.image.empty()) {
        imageShown = true;
        ShowPicture("Images/" + k.image);
      }
      // The request is not used up here, so it carries on to the next wait or keypoint that is not
      // fixed.
      if (skipTillNextTimeWait) break;
    }
    if (moves) SetAnchored(Anchored() + perStep);
    co_await OneStep();
  }
  FinishTimed(k, moves);
}

void AnimatedItemController::FinishTimed(const Keypoint& k, bool moves) {
  auto& tf = gameObject().transform();
  // Lands a fixed keypoint exactly on its end values, whether its steps ran out or were cut short.
  if (k.isFixed) {
    if (k.alpha != -1) {
      if (auto* image = thisImage.get()) image->color.a = k.alpha;
      if (isText || isImageWithText)
        if (auto* group = GroupOf(thisText.get())) group->alpha = k.alpha;
    }
    if (k.scale != -1) tf.setLocalScale({k.scale, k.scale, 1});
    if (moves) SetAnchored(toPosition);
  }
  ++currentKeypointIndex;
  if (!k.isFixed) {
    // Set before the player is called, because it makes this item ignore the next StopWaiting,
    // including one that comes back from that call.
    notAffected = true;
    if (auto* player = gameObject().GetComponentInParent<StoryPlayer>()) player->StopAllWaitings();
  }
}

void AnimatedItemController::NextKeypoint() {
  // A wait is ended by StopWaiting alone; a skip asked for meanwhile is dropped.
  if (waiting) return;
  skipTillNextTimeWait = true;
  ++tryToIncreaseIndex;
}

void AnimatedItemController::StopWaiting() {
  if (notAffected) {
    notAffected = false;
    return;
  }
  waitEnded = false;
  if (waiting) {
    waiting = false;
  } else {
    // Not at a wait yet: hurry through the keypoints before it, while waitEnded, now false, lets
    // the wait itself pass.
    skipTillNextTimeWait = true;
    ++tryToIncreaseIndex;
  }
}

Sequence AnimatedItemController::AnimationCoroutine() {
  size_t count = std::min(animationSpritesList.size(), frameDelayList.size());
  if (count < animationSpritesList.size())
    BrelUtils::BrelDebugWarning("AnimatedItemController : " + gameObject().name() + " has " +
                                std::to_string(animationSpritesList.size()) + " frames and " +
                                std::to_string(frameDelayList.size()) +
                                " delays; the frames without a delay are skipped");
  for (;;) {
    while (static_cast<size_t>(currentSpriteIndex) < count) {
      const auto& frame = animationSpritesList[size_t(currentSpriteIndex)];
      if (auto* image = thisImage.get()) {
        image->SetSprite(frame.sprite);
        image->sprite.path = frame.path;
      }
      // Delays are in hundredths of a second: 25 holds the frame for 0.25 s.
      co_await Wait::Seconds(static_cast<float>(frameDelayList[size_t(currentSpriteIndex)]) *
                             0.01f);
      ++currentSpriteIndex;
    }
    // With no usable frame a looped animation must end here, or it would spin without suspending.
    if (!isLoopedAnimation || count == 0) break;
    currentSpriteIndex = 0;
  }
  isEnded = true;
  TellEnd(false);
}

REGISTER_COMPONENT(AnimatedItemController);

}  // namespace hr
