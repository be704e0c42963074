/*
 * Turns game ids into visible items and gives each item its game's picture once that picture is
 * there. Start runs Fill, which asks GetGame for one item per id; GetGame takes a prepared slot or
 * falls back to AddGame. Either way the picture is set by a SetSprite sequence of its own, so
 * filling does not wait for pictures. galleryGames has to begin with the prepared slots, since
 * GetGame indexes it by title slot and AddGame appends behind them.
 */
#include "services/SetupGalleryManager.h"

#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "core/PromoTitles.h"
#include "meta/CoverFlowScroll.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "services/NewCrossPromoManager.h"

namespace hr {

REGISTER_COMPONENT(SetupGalleryManager);

namespace {

// Returns a reference to the controller's own list, so callers ask again after a wait; the static
// empty list gives them something to refer to when there is no controller.
const std::vector<std::shared_ptr<GalleryGame>>& Gallery() {
  static const std::vector<std::shared_ptr<GalleryGame>> none;
  auto* app = AppController::Instance.get();
  return app ? app->galleryGames : none;
}

std::shared_ptr<GalleryGame> Entry(std::string_view id) {
  for (const auto& game : Gallery())
    if (game && game->id == id) return game;
  return nullptr;
}

// The image of the item's first button, where its picture goes.
UIImage* Picture(SceneObject* item) {
  auto buttons = item ? item->GetComponentsInChildren<Button>(true) : std::vector<Button*>{};
  return buttons.empty() ? nullptr : buttons.front()->gameObject().GetComponent<UIImage>();
}

}  // namespace

void SetupGalleryManager::Fields(FieldVisitor& f) {
  f("galleryGames", galleryGames);
  f("crossPromoPrefab", crossPromoPrefab);
  f("defaultSprite", defaultSprite);
}

void SetupGalleryManager::Start() { StartSequence(Fill()); }

Sequence SetupGalleryManager::Fill() {
  if (HelpFunctions::IsPreMenu()) {
    co_await Wait::Seconds(1);
    // Waits at most 2.5 seconds in all, then fills with whatever is there. A prepared item can
    // still be shown without an entry, only its picture is not set.
    for (int i = 0; i < 3 && Gallery().empty(); ++i) co_await Wait::Seconds(0.5f);
  }
  auto* carousel = GetComponent<CoverFlowScroll>();
  std::vector<std::string> shown;
  for (const auto& id : HelpFunctions::GetGamesForGallery()) {
    auto* item = GetGame(id);
    // An id without an item is left out of both shown and buttonsArray, which keeps their indices
    // in step.
    if (!item) continue;
    item->SetActive(true);
    shown.push_back(id);
    if (carousel) {
      carousel->buttonsArray.push_back(item);
      // Sibling order becomes the reverse of buttonsArray: ids a, b, c end up as siblings c, b, a.
      item->SetAsFirstSibling();
    } else {
      if (auto* title = item->GetComponentInChildren<Text>(true)) {
        title->text = LanguageController::TextOf(HelpFunctions::GetCurrentGameName(id));
        auto* screen = GUIParameters::Instance.get();
        // Evaluated left to right, so 40 gives 30; 3 / 4 in brackets would be integer zero.
        if (screen && screen->isTablet) title->fontSize = title->fontSize * 3 / 4;
      }
      item->SetAsLastSibling();
    }
  }
  // Only the ids that got an item: the carousel's index of each, which the title above reads.
  galleryGameIDs = std::move(shown);
  // Set after the ids are in place, so whoever sees it true reads the finished list; pictures may
  // still be pending.
  filled = true;
}

SceneObject* SetupGalleryManager::GetGame(std::string_view gameID) {
  auto slot = PromoTitleSlot(gameID);
  if (!slot) return AddGame(gameID);
  // A known title whose slot is absent or empty gives null; no item is made from the template for
  // it.
  auto* item = *slot < galleryGames.size() ? galleryGames[*slot].get() : nullptr;
  if (item) ChangeSpriteIfNeeded(gameID, item);
  return item;
}

void SetupGalleryManager::ChangeSpriteIfNeeded(std::string_view gameID, SceneObject* galleryGame) {
  if (galleryGame) StartSprite(gameID, galleryGame);
}

void SetupGalleryManager::StartSprite(std::string_view gameID, SceneObject* item) {
  if (auto entry = Entry(gameID)) StartSequence(SetSprite(entry, item));
}

SceneObject* SetupGalleryManager::AddGame(std::string_view gameID) {
  auto entry = Entry(gameID);
  auto* scenes = SceneManager::Current();
  if (!entry || crossPromoPrefab.empty() || !scenes) return nullptr;
  auto* scroll = GetComponent<ScrollRect>();
  SceneObject* parent = scroll && scroll->content ? scroll->content.get() : &gameObject();
  auto* item = scenes->loader().Instantiate(crossPromoPrefab, parent);
  if (!item) return nullptr;
  galleryGames.push_back(item);
  auto buttons = item->GetComponentsInChildren<Button>(true);
  auto* manager = item->GetComponentInChildren<NewCrossPromoManager>(true);
  if (!buttons.empty() && manager) {
    // The listener outlives this call, so it holds its own copy of the viewed id and a handle that
    // can be tested when the button is pressed.
    Handle<NewCrossPromoManager> target = manager;
    std::string id(gameID);
    buttons.front()->onClick.AddListener([target, id] {
      if (auto* m = target.get()) m->PressPromoButton(id);
    });
  }
  StartSequence(SetSprite(entry, item));
  return item;
}

// Both parameters are taken by value because they must live in the sequence across its waits. The
// default sprite shows until the game's own one is set.
Sequence SetupGalleryManager::SetSprite(std::shared_ptr<GalleryGame> game,
                                        Handle<SceneObject> newObject) {
  if (!game || game->StartCrosspromoImage.empty()) co_return;
  if (auto* image = Picture(newObject.get()); image && defaultSprite)
    image->SetSprite(defaultSprite.sprite);
  while (!game->StartCrosspromoSprite) {
    co_await Wait::Frame();
    // The item can go away during a wait; for the same reason its image is looked up afresh below.
    if (!newObject) co_return;
  }
  if (auto* image = Picture(newObject.get())) image->SetSprite(game->StartCrosspromoSprite);
}

}  // namespace hr
