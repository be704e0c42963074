/*
 * Keeps a title in step with the game at the centre of the gallery's carousel. Init finds the
 * carousel and waits until its SetupGalleryManager has filled the id list; after that Update
 * compares the carousel's nearest index with the one last shown and has ShowTitle write the new
 * name. The carousel's button indices must therefore match positions in galleryGameIDs.
 */
#include "services/NewCrossPromoTopTextChanger.h"

#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "meta/CoverFlowScroll.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Text.h"
#include "services/SetupGalleryManager.h"

namespace hr {

REGISTER_COMPONENT(NewCrossPromoTopTextChanger);

namespace {

constexpr std::string_view kCarouselName = "SelectLevelScrollView";

// The carousel of this dialog: among the text's own ancestors' children first, as the map may
// have a location carousel of that name too; else anywhere in the scene.
SceneObject* FindCarousel(SceneObject& self) {
  // Climbing from the nearest parent makes the closest active carousel win over one elsewhere in
  // the scene.
  for (auto* up = self.parent(); up; up = up->parent())
    for (auto* child : up->children())
      if (child->name() == kCarouselName && child->activeInHierarchy()) return child;
  return SceneObject::Find(kCarouselName);
}

}  // namespace

void NewCrossPromoTopTextChanger::Start() { StartSequence(Init()); }

Sequence NewCrossPromoTopTextChanger::Init() {
  if (auto* carousel = FindCarousel(gameObject())) {
    currentScrollScript = carousel->GetComponent<CoverFlowScroll>();
    setupGalleryManager = carousel->GetComponent<SetupGalleryManager>();
  }
  if (!currentScrollScript || !setupGalleryManager) {
    BrelUtils::BrelDebugWarning("NewCrossPromoTopTextChanger : no gallery carousel named " +
                                std::string(kCarouselName));
    co_return;
  }
  // The handles are tested again on each frame because the carousel may be destroyed during the
  // wait; the check after the loop then ends the setup.
  while (setupGalleryManager &&
         !(setupGalleryManager->filled && !setupGalleryManager->galleryGameIDs.empty()))
    co_await Wait::Frame();
  if (!setupGalleryManager || !currentScrollScript) co_return;
  textField = GetComponent<Text>();
  currentGameIndex = currentScrollScript->minDistanceButtonIndex;
  ShowTitle(currentGameIndex);
  // Set last, so Update stays idle until the handles, the index and the first title are in place.
  isInitialized = true;
}

void NewCrossPromoTopTextChanger::Update() {
  auto* carousel = currentScrollScript.get();
  if (!isInitialized || !carousel) return;
  int index = carousel->minDistanceButtonIndex;
  // The index is stored just when its title could be shown. With four ids, index 4 is refused, the
  // old title stays and the next frame tries again.
  if (index != currentGameIndex && ShowTitle(index)) currentGameIndex = index;
}

bool NewCrossPromoTopTextChanger::ShowTitle(int index) {
  auto* filler = setupGalleryManager.get();
  if (!filler || index < 0 || index >= static_cast<int>(filler->galleryGameIDs.size()))
    return false;
  if (auto* text = textField.get())
    text->text = LanguageController::TextOf(
        HelpFunctions::GetCurrentGameName(filler->galleryGameIDs[size_t(index)]));
  return true;
}

}  // namespace hr
