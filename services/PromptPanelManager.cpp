/*
 * Chooses one suggestion for the end screen, draws it and carries out the press on it.
 * SetupPromptPanel has Choose test the cards in order of priority, then Fill shows the result; the
 * tests also store the game or mode that Fill and the press handlers read later. PressPromptButton
 * acts on the current type, and after a rating or a promotion press it runs the setup again so
 * another card can take the place. Texts go through LanguageController, and missing scene objects
 * are passed over.
 */
#include "services/PromptPanelManager.h"

#include <algorithm>
#include <array>
#include <exception>

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/ControllerValues.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "core/PromoTitles.h"
#include "core/TAGsManager.h"
#include "hud/GameButtonsPanel.h"
#include "hud/ModeChooserLink.h"
#include "meta/EndScreenController.h"
#include "platform/base/Random.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(PromptPanelManager);
static const bool kPromptActions [[maybe_unused]] = [] {
  UiActions::Register<PromptPanelManager>("PromptPanelManager", "PressPromptButton",
                                          &PromptPanelManager::PressPromptButton);
  return true;
}();

namespace {

constexpr std::string_view kRateCountKey = "scenesBetweenReviewPrompt";
constexpr std::string_view kDownloadedKey = "DownloadedGamesID";
// The rate card comes back after this many other eligible end screens.
constexpr int kRateEvery = 5;
// Percent of eligible end screens that promote one of our games.
constexpr int kCrossPromoChance = 36;
// The picture of a game our table does not know.
constexpr size_t kDefaultPromoSlot = 3;
// The modes a card may suggest, in the order they are offered.
constexpr std::array kSuggestedModes = {GameType::Difference, GameType::Puzzle, GameType::DarkMode,
                                        GameType::FindObjectByImage};

// A remote whole number; an unreadable one keeps its card away and is logged.
std::optional<int> RemoteCount(std::string_view key) {
  // An exception becomes an empty result, which the callers treat as "not due", so a bad remote
  // value costs one card and not the whole panel.
  try {
    return HelpFunctions::GetIntConfig(key);
  } catch (const std::exception& e) {
    BrelUtils::BrelDebugError(std::string("PromptPanelManager : ") + e.what());
    return std::nullopt;
  }
}

void SetText(SceneObject* object, const std::string& value) {
  if (auto* text = object ? object->GetComponent<Text>() : nullptr) text->setText(value);
}

UIImage* ImageOf(SceneObject* object) { return object ? object->GetComponent<UIImage>() : nullptr; }

// These titles and the descriptions below serve as lookup keys for LanguageController, so changing
// the wording here also changes which translation is found.
const char* ModeTitle(GameType mode) {
  switch (mode) {
    case GameType::FindObjectByImage: return "Silhouettes";
    case GameType::Difference: return "Differences";
    case GameType::DarkMode: return "Night";
    case GameType::Puzzle: return "Puzzle";
    default: return "";
  }
}

const char* ModeDescription(GameType mode) {
  switch (mode) {
    case GameType::FindObjectByImage: return "Find objects by silhouette";
    case GameType::Difference: return "Find all Differences";
    case GameType::DarkMode: return "Find objects in a dark environment";
    case GameType::Puzzle: return "Solve the puzzle";
    default: return "";
  }
}

}  // namespace

void PromptPanelManager::Fields(FieldVisitor& f) {
  // `type` is chosen at run time; a scene record's "type" names the component.
  f("promptImage", promptImage);
  f("titleText", titleText);
  f("descriptionText", descriptionText);
  f("locationImage", locationImage);
  f("rateSprite", rateSprite);
  f("differenceModeSprite", differenceModeSprite);
  f("darkModeSprite", darkModeSprite);
  f("contourModeSprite", contourModeSprite);
  f("puzzleModeSprite", puzzleModeSprite);
  f("crossPromoImages", crossPromoImages);
  f("currentPromoID", currentPromoID);
  f("currentMode", currentMode);
  f("crossPromoShown", crossPromoShown);
}

void PromptPanelManager::Start() { SetupPromptPanel(); }

// Not a plain refresh: each call can advance the rating counter and draw new random numbers, so
// calling it more often changes how soon the cards appear.
void PromptPanelManager::SetupPromptPanel() {
  type = PromptType::None;
  type = Choose();
  Fill();
}

PromptPanelManager::PromptType PromptPanelManager::Choose() {
  // The order is the priority, and a later test runs just when the earlier ones decline. RateIsDue
  // counts the screen even if another card then wins.
  if (RateIsDue()) return PromptType::Rate;
  if (CrossPromoIsDue()) return PromptType::CrossPromo;
  if (ModeIsDue()) return PromptType::Mode;
  return PromptType::None;
}

bool PromptPanelManager::RateIsDue() {
  auto* app = AppController::Instance.get();
  auto* prefs = Engine::prefs;
  if (!app || !prefs || app->PlayerRatedGame() != 0) return false;
  auto after = RemoteCount(TAGsManager::sceneToReviewPrompt);
  // The step must be past the remote limit: with a limit of 3, step 3 is too early and step 4 is
  // eligible. Screens turned away here do not touch the counter.
  if (!after || app->CurrentStepIndex() <= *after) return false;
  // At or past the gap: a count stored by another build may stand above it.
  const int since = prefs->GetInt(kRateCountKey, kRateEvery);
  // With no stored count the default of 5 shows the card at the first eligible screen and stores
  // 0. The next five eligible screens raise it from 0 to 5, and the one after them shows the card
  // again.
  if (since >= kRateEvery) {
    prefs->SetInt(kRateCountKey, 0);
    return true;
  }
  prefs->SetInt(kRateCountKey, since + 1);
  return false;
}

bool PromptPanelManager::CrossPromoIsDue() {
  auto* app = AppController::Instance.get();
  // Once the player has pressed a promotion, this panel offers no other. The early return also
  // leaves currentPromoID as it was, which PressCrossPromo relies on.
  if (crossPromoShown || !app) return false;
  auto after = RemoteCount(TAGsManager::activeCrossPromoAfter);
  if (!after || app->CurrentStepIndex() <= *after) return false;
  // A draw of 35 passes and a draw of 36 does not.
  if (Random::Range(0, 100) >= kCrossPromoChance) return false;
  // Without a game to promote the card would have nothing to show.
  auto pick = HelpFunctions::GetGameForCrossPromo();
  if (!pick || pick->empty()) return false;
  currentPromoID = *pick;
  return true;
}

bool PromptPanelManager::ModeIsDue() {
  // Play modes are switched off in this build: there is no chooser to lead to.
  if (!GameSettings::haveModes) return false;
  const std::string scene = HelpFunctions::GetSceneName(-1);
  const auto& offered = GameSettings::availableTypes;
  std::vector<GameType> untried;
  // A mode qualifies when the game offers it and this scene has not been passed in it yet.
  for (GameType mode : kSuggestedModes)
    if (std::find(offered.begin(), offered.end(), mode) != offered.end() &&
        HelpFunctions::GetPassCountForLevel(scene, mode) < 1)
      untried.push_back(mode);
  // Needed before the draw, which has no valid index for an empty list.
  if (untried.empty()) return false;
  currentMode = untried[size_t(Random::Range(0, int(untried.size())))];
  return true;
}

void PromptPanelManager::Fill() {
  switch (type) {
    case PromptType::Rate:
      ShowCard(true);
      SetPicture(rateSprite.sprite);
      SetTexts(LanguageController::TextOf("DidYouLikeApp"), LanguageController::TextOf("RateText"));
      return;
    case PromptType::CrossPromo: {
      ShowCard(true);
      auto* app = AppController::Instance.get();
      auto* tags = app ? app->TAGsManager() : nullptr;
      auto* record = tags ? tags->GetCrossPromoGame(currentPromoID) : nullptr;
      // The game's own gallery picture comes first. Otherwise the slot table chooses from
      // crossPromoImages, and an unknown id takes index 3; if the list is too short for the slot,
      // the picture stays as it was.
      if (record && record->GalleryCrosspromoSprite) {
        SetPicture(record->GalleryCrosspromoSprite);
      } else {
        const size_t slot = PromoTitleSlot(currentPromoID).value_or(kDefaultPromoSlot);
        if (slot < crossPromoImages.size()) SetPicture(crossPromoImages[slot].sprite);
      }
      SetTexts(LanguageController::TextOf(HelpFunctions::GetCurrentGameName(currentPromoID)),
               LanguageController::TextOf("more_games_waiting"));
      return;
    }
    case PromptType::Mode: {
      ShowCard(true);
      // Indexed by the numeric value of GameType, so the order must follow that enum: contour at
      // 1, difference at 2, dark at 4 and puzzle at 5. A null entry leaves the picture alone.
      // Adding or moving a mode in the enum means changing this table too.
      const SpriteRef* pictures[] = {nullptr, &contourModeSprite, &differenceModeSprite,
                                     nullptr, &darkModeSprite,    &puzzleModeSprite};
      if (auto* picture = pictures[size_t(currentMode)]) SetPicture(picture->sprite);
      SetTexts(LanguageController::TextOf(ModeTitle(currentMode)),
               LanguageController::TextOf("Try something new!") + " " +
                   LanguageController::TextOf(ModeDescription(currentMode)));
      return;
    }
    case PromptType::None: {
      ShowCard(false);
      auto* end = EndScreenController::Instance.get();
      auto* image = ImageOf(locationImage.get());
      const int index = HelpFunctions::GetLocationIndex("");
      // The sign is tested before the cast, because a negative index would turn into a very large
      // size_t. Without a preview for this location the image keeps what it has.
      if (end && image && index >= 0 && size_t(index) < end->locationPreviewSprites.size() &&
          end->locationPreviewSprites[size_t(index)])
        image->sprite = end->locationPreviewSprites[size_t(index)];
      return;
    }
  }
}

// Card and location preview exclude each other. The preview is switched through its parent, so
// whatever else sits under that holder appears and disappears with it.
void PromptPanelManager::ShowCard(bool card) {
  for (auto* part : {titleText.get(), descriptionText.get(), promptImage.get()})
    if (part) part->SetActive(card);
  auto* preview = locationImage.get();
  if (auto* holder = preview ? preview->parent() : nullptr) holder->SetActive(!card);
}

void PromptPanelManager::SetPicture(const std::shared_ptr<Sprite>& sprite) {
  // An empty sprite keeps the present picture instead of blanking the card.
  if (auto* image = ImageOf(promptImage.get()); image && sprite) image->SetSprite(sprite);
}

void PromptPanelManager::SetTexts(const std::string& title, const std::string& description) {
  SetText(titleText.get(), title);
  SetText(descriptionText.get(), description);
}

void PromptPanelManager::PressPromptButton() {
  ControllerValues::PlayMenuButton();
  switch (type) {
    case PromptType::Rate: {
      auto url = HelpFunctions::GetRateURL();
      // Without an address the game is not marked as rated and the card stays for another try.
      if (!url) {
        BrelUtils::BrelDebugOut("ERROR:: no url to open");
        return;
      }
      // Marked before the setup below, where RateIsDue reads it; otherwise the rate card could be
      // chosen again straight after the press.
      if (auto* app = AppController::Instance.get()) app->PlayerRatedGame(1);
      AnalyticsLink::LogEvent("RatePrompt");
      HelpFunctions::OpenURL(*url);
      SetupPromptPanel();
      return;
    }
    case PromptType::CrossPromo: PressCrossPromo(); return;
    case PromptType::Mode: PressMode(); return;
    case PromptType::None:
      if (auto* panel = GameButtonsPanel::Instance.get()) panel->Replay();
      return;
  }
}

void PromptPanelManager::PressCrossPromo() {
  // Set before the setup so that the new choice cannot be a promotion. That keeps currentPromoID
  // on the pressed game, whose link and id are still needed below. The card changes even if the
  // player is offline or the link is missing.
  crossPromoShown = true;
  SetupPromptPanel();
  if (!HelpFunctions::OnlineOrSay("PromptPanelManager")) return;
  const std::string link = HelpFunctions::GetPromoURLByID(currentPromoID);
  if (link.empty()) {
    BrelUtils::BrelDebugOut("ERROR:: no url to open");
    return;
  }
  if (auto* prefs = Engine::prefs) {
    const bool first = !prefs->HasKey(kDownloadedKey);
    // The ids form one comma-separated list: "a" followed by a press on "b" becomes "a,b".
    // Pressing the same game on a later screen adds its id once more.
    prefs->SetString(kDownloadedKey, first
                                         ? currentPromoID
                                         : prefs->GetString(kDownloadedKey) + "," + currentPromoID);
  }
  AnalyticsLink::LogEvent("ClickInNewPromo", {{"GameID", currentPromoID}});
  HelpFunctions::OpenURL(link);
}

// Closes the end screen first, then opens the mode chooser for this same scene with the mode that
// ModeIsDue picked.
void PromptPanelManager::PressMode() {
  if (auto* end = SceneObject::Find("EndScreen"))
    if (auto* dialogs = KeyInputManager::Instance.get()) dialogs->DeactivateDialog(end, false);
  auto* panel = GameButtonsPanel::Instance.get();
  auto* modes = panel ? panel->modePanel.get() : nullptr;
  if (auto* chooser = modes ? modes->GetComponent<ModeChooserLink>() : nullptr)
    chooser->OpenPanelForLocation(HelpFunctions::GetSceneName(-1), currentMode);
  else
    BrelUtils::BrelDebugWarning("PromptPanelManager : no play-mode chooser");
}

}  // namespace hr
