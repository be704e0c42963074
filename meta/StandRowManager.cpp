/*
 * Decides at start whether a shelf row hides, stays locked or accepts taps, and starts its
 * location on a tap. `locked`, set in Start, is passed to ShelfStart on each tap.
 */
#include "meta/StandRowManager.h"

#include "core/HelpFunctions.h"
#include "meta/ShelfStart.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(StandRowManager);

namespace {
const bool kActions = [] {
  UiActions::Register<StandRowManager>("StandRowManager", "LoadLevel", &StandRowManager::LoadLevel);
  return true;
}();
}  // namespace

void StandRowManager::Fields(FieldVisitor& f) {
  f("buttons", buttons);
  f("levelImage", levelImage);
  f("levelImageLock", levelImageLock);
  f("levelImageFace", levelImageFace);
  f("split", split);
  f("levelName", levelName);
  f("levelIndex", levelIndex);
}

void StandRowManager::Start() {
  auto* picture = levelImage.get();
  if (!picture) {
    if (auto* divider = split.get()) divider->SetActive(false);
    if (levelName != HelpFunctions::GetSceneName(-1)) gameObject().SetActive(false);
    return;
  }
  // The early return leaves the button and the lock image as the scene set them; only an open
  // location changes them.
  if (!ShelfStart::LocationOpen(levelName)) {
    locked = true;
    return;
  }
  if (auto* button = picture->GetComponent<Button>()) button->interactable = true;
  if (auto* lock = levelImageLock.get()) lock->SetActive(false);
}

void StandRowManager::LoadLevel() {
  // Refused runs first, so a locked row isn't offered a mode. The 0 means no time limit.
  if (ShelfStart::Refused(levelName, locked) || ShelfStart::ChooseMode(levelName, 0)) return;
  ShelfStart::Start(levelName, levelIndex);
}

}  // namespace hr
