/*
 * Fills in a card that promotes another game and handles its download, close and decline buttons.
 * Start settles holdsChange_, which says whether a scene change is waiting behind the card, and
 * that decides how it may leave: with a change waiting, close and download both end in NoButton,
 * which resumes it; otherwise the card is dismissed, after starting the map's load if this is the
 * loading screen. The object's name selects the texts and the bonus, and itemID carries the bonus
 * from Start to GrantBonus.
 */
#include "services/HintBonusPanelManager.h"

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/BrelPlayer.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "core/PromoTitles.h"
#include "core/TAGsManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(HintBonusPanelManager);

namespace {

// Runs during static initialisation, so the button actions are registered by name before any card
// is created.
const bool kWired [[maybe_unused]] = [] {
  UiActions::Register<HintBonusPanelManager>("HintBonusPanelManager", "DownloadButton",
                                             &HintBonusPanelManager::DownloadButton);
  UiActions::Register<HintBonusPanelManager>("HintBonusPanelManager", "CloseButton",
                                             &HintBonusPanelManager::CloseButton);
  UiActions::Register<HintBonusPanelManager>("HintBonusPanelManager", "NoButton",
                                             &HintBonusPanelManager::NoButton);
  return true;
}();

// The picture used for a promoted id that has no row in the titles' table: index 3, the fourth in
// iconSprites.
constexpr size_t kUnknownTitleSlot = 3;
constexpr int kPreviewHintBonus = 10;

// What the card gives and says, by the name the controller gave it.
struct Kind {
  const char* dialog;
  const char* itemID;
  const char* description;
};
constexpr Kind kKinds[] = {
    {"InstantHintBonusDialog", "FastHint", "hint_bonus_instant"},
    {"PhotoHintBonusDialog", "PreviewHint", "hint_bonus_photo"},
};
// The description here is the sentence itself, passed to the same text lookup as the keys above.
// The item "None" matches no branch in GrantBonus, so this card gives nothing.
constexpr Kind kFinalCard{"LastDialog", "None",
                          "Have you enjoyed the game? Do not leave us! Download our new hit and "
                          "have fun"};

// Names are compared whole. "PhotoHintBonusDialog" gives "PreviewHint"; any name outside the
// table, not just "LastDialog", gets the final card.
const Kind& KindOf(const std::string& name) {
  for (const auto& kind : kKinds)
    if (name == kind.dialog) return kind;
  return kFinalCard;
}

// Our name in dark brown, wherever the text names us.
std::string Title() {
  constexpr std::string_view maker = "VornApp";
  std::string text = LanguageController::TextOf("more_games_get");
  const std::string marked = "<color=#201905>" + std::string(maker) + "</color>";
  // The replacement contains the name itself, so the search resumes behind it; starting again at
  // the same place would never end. The 7-letter name becomes 30 characters, so after a match at 4
  // the search goes on from 34.
  for (size_t at = text.find(maker); at != std::string::npos;
       at = text.find(maker, at + marked.size()))
    text.replace(at, maker.size(), marked);
  return text;
}

void Show(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void HintBonusPanelManager::Fields(FieldVisitor& f) {
  f("titleText", titleText);
  f("description1Text", description1Text);
  f("iconImage", iconImage);
  f("iconSprites", iconSprites);
  f("closeButton", closeButton);
  f("noButton", noButton);
}

void HintBonusPanelManager::Start() {
  isEndscreenDialog = SceneObject::Find("EndScreen") != nullptr;
  auto* app = AppController::Instance.get();
  // Away from the loading screen the card stands in a change that the player asked for: every
  // way out goes on with it, or the tap that asked for it would be lost.
  holdsChange_ =
      isEndscreenDialog || (!HelpFunctions::IsLoadingScreen() && app && app->ChangeHeld());
  // Exactly one way out is shown: decline when a change is waiting, close when none is.
  Show(noButton.get(), holdsChange_);
  Show(closeButton.get(), !holdsChange_);

  // Set before SetupPromoGraphics, which finds the picture by this id.
  currentPromoID = HelpFunctions::GetGameForCrossPromo().value_or("");
  SetupPromoGraphics();
  // Nothing to promote: the card goes as if closed, and nothing reports a card never seen.
  if (currentPromoID.empty()) {
    // CloseButton still resumes a waiting change or starts the map's load, so an empty promotion
    // does not strand the player.
    CloseButton();
    return;
  }
  const Kind& kind = KindOf(gameObject().name());
  itemID = kind.itemID;
  if (auto* text = description1Text ? description1Text->GetComponent<Text>() : nullptr)
    text->setText(LanguageController::TextOf(kind.description));
  if (auto* text = titleText ? titleText->GetComponent<Text>() : nullptr) text->setText(Title());
  AnalyticsLink::LogEvent("EventLevelEnd", {{"LevelName", HelpFunctions::GetSceneName(-1)},
                                            {"LevelIndex", HelpFunctions::GetLocationIndex("")},
                                            {"BonusType", itemID},
                                            {"GameID", currentPromoID}});
}

// The picture in the game's promotion record comes first, then the card's own by title slot. If
// neither is there, the image keeps what it has.
void HintBonusPanelManager::SetupPromoGraphics() {
  auto* image = iconImage ? iconImage->GetComponent<UIImage>() : nullptr;
  if (!image) return;
  auto* app = AppController::Instance.get();
  auto* tags = app ? app->TAGsManager() : nullptr;
  auto* record = tags ? tags->GetCrossPromoGame(currentPromoID) : nullptr;
  if (record && record->GalleryCrosspromoSprite) {
    image->SetSprite(record->GalleryCrosspromoSprite);
    return;
  }
  const size_t slot = PromoTitleSlot(currentPromoID).value_or(kUnknownTitleSlot);
  // The slot can lie beyond the list: with three pictures the fallback slot 3 fails this test and
  // nothing is set.
  if (slot < iconSprites.size()) image->SetSprite(iconSprites[slot].sprite);
}

void HintBonusPanelManager::DownloadButton() {
  // Offline the card stays: closing it would change the scene and take the message away unread.
  if (!HelpFunctions::OnlineOrSay("HintBonusPanelManager")) return;
  const std::string link = HelpFunctions::GetPromoURLByID(currentPromoID);
  // No link means no bonus and no click event, but the card still closes below.
  if (link.empty()) {
    BrelUtils::BrelDebugOut("ERROR:: no url to open");
  } else {
    BrelUtils::BrelDebugOut("Open rate url: " + link);
    AnalyticsLink::LogEvent("ClickInNewPromo", {{"GameID", currentPromoID}});
    // The bonus depends on the link having been opened; a failed attempt closes the card without
    // one.
    if (HelpFunctions::OpenURL(link)) GrantBonus();
  }
  CloseButton();
}

// The two bonuses add up differently: the fast hint is a flag set to 1, so a second grant changes
// nothing, while each preview grant adds 10 more.
void HintBonusPanelManager::GrantBonus() {
  auto* app = AppController::Instance.get();
  if (itemID == "FastHint") {
    if (Engine::prefs) {
      Engine::prefs->SetInt(BrelPlayer::FeatureId_FastHint, 1);
      // Saved at once, since the game may be ended while the store page is open.
      Engine::prefs->Save();
    }
  } else if (itemID == "PreviewHint") {
    if (auto* player = app ? app->BrelPlayer() : nullptr)
      player->AddPreviewHints(kPreviewHintBonus);
  }
}

// With a change waiting, closing means the same as declining. Otherwise the map's load is started
// before Dismiss takes this object down, and loadSceneInProgress keeps a second close from
// starting another.
void HintBonusPanelManager::CloseButton() {
  if (holdsChange_) {
    NoButton();
    return;
  }
  if (HelpFunctions::IsLoadingScreen() && !loadSceneInProgress) StartSequence(LoadSceneAssync());
  Dismiss();
}

void HintBonusPanelManager::NoButton() {
  // Resumed first: the closing card still stands, so the controller does not open it again.
  if (auto* app = AppController::Instance.get())
    app->MoveToLevel(app->levelToLoad, false, "", false);
  Dismiss();
}

// With no key manager there is no dialog stack to leave, so the object is destroyed directly.
void HintBonusPanelManager::Dismiss() {
  if (auto* keys = KeyInputManager::Instance.get())
    keys->DeactivateDialog(&gameObject(), true);
  else
    gameObject().Destroy();
}

Sequence HintBonusPanelManager::LoadSceneAssync() {
  // Set ahead of the first wait, so that a further CloseButton call already sees it.
  loadSceneInProgress = true;
  auto* scenes = SceneManager::Current();
  // Scene 1 is the map, the same one whether or not a level was chosen.
  auto op = scenes ? scenes->LoadSceneAsync(1) : nullptr;
  if (!op) {
    BrelUtils::BrelDebugError("HintBonusPanelManager : no map to load");
    co_return;
  }
  while (!op->isDone) co_await Wait::Frame();
}

}  // namespace hr
