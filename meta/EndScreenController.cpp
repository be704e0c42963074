/*
 * Scores a finished level, stores its stars and plays them on the end screen. Awake has to run
 * first: it fixes the scene's name and index and stores the pass, all of which the scoring reads.
 * ScoreAndStarsCalculation then gathers the facts of the play, hands them to EndScreenScoring, and
 * passes the result to the texts, the preferences and one of two star animations. The older star
 * logic counts whole stars, while the newer one adds a fractional gain and may end with a tip
 * about the stars missing for the next level. An open info panel holds that tip back.
 */
#include "meta/EndScreenController.h"

#include <algorithm>
#include <cmath>

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/ControllerValues.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "core/LiveInstance.h"
#include "meta/InfoPanelManager.h"
#include "meta/TextFill.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/GameLogicPuzzle.h"
#include "scripting/Panorama.h"

namespace hr {

REGISTER_COMPONENT(EndScreenController);

namespace {

constexpr int kArrowCenterTop = 1;
constexpr float kTipSeconds = 10;
constexpr int kTipEvery = 3;  // end screens skipped between two tips
// The doubled backslash makes this six plain characters, a backslash followed by u2605, and not
// the star itself. StarsTipText swaps them for the real sign.
constexpr std::string_view kStarSign = "\\u2605";

Preferences* Store() { return Engine::prefs; }

// The %g format keeps six significant digits at most and drops trailing zeros, so 2.50 prints as
// 2.5 and the buffer has room to spare.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(v));
  return text;
}

// The clamp lets callers add a tenth to a nearly full slot without passing 1; an empty slot is
// skipped.
void SetFill(UIImage* slot, float fill) {
  if (slot) slot->fillAmount = std::clamp(fill, 0.f, 1.f);
}

// These actions carry an object path as their text. The object is looked up at each press and
// handed to the method.
void RegisterWithObject(const char* method, void (EndScreenController::*fn)(SceneObject*)) {
  UiActions::Register("EndScreenController", method,
                      [fn](SceneObject& target, std::string_view argument) {
                        if (auto* screen = target.GetComponent<EndScreenController>())
                          (screen->*fn)(HelpFunctions::FindByPath(argument));
                      });
}

const bool kActions = [] {
  UiActions::Register<EndScreenController>("EndScreenController", "HelpButton",
                                           &EndScreenController::HelpButton);
  UiActions::Register<EndScreenController>("EndScreenController", "NextLootboxOrClosePanel",
                                           &EndScreenController::NextLootboxOrClosePanel);
  RegisterWithObject("OpenStand", &EndScreenController::OpenStand);
  RegisterWithObject("CloseStand", &EndScreenController::CloseStand);
  RegisterWithObject("NextCollection", &EndScreenController::NextCollection);
  RegisterWithObject("PreviousCollection", &EndScreenController::PreviousCollection);
  return true;
}();

}  // namespace

void EndScreenController::Fields(FieldVisitor& f) {
  f("placeStar", placeStar);
  f("oneStar", oneStar);
  f("twoStar", twoStar);
  f("theerStar", theerStar);
  f("stars", stars);
  f("locationPreviewSprites", locationPreviewSprites);
  f("starsPercent", starsPercent);
  f("endscreenImage", endscreenImage);
  f("locationPreviewImage", locationPreviewImage);
  f("scores", scores);
  f("infoPanel", infoPanel);
  f("coinsPanel", coinsPanel);
  f("standInLine", standInLine);
  f("mainStandPanel", mainStandPanel);
  f("lootboxOverlayPanel", lootboxOverlayPanel);
  f("titleText", titleText);
  f("continueText", continueText);
  f("closeButton", closeButton);
  f("awardItems", awardItems);
  f("goldLootboxAnimation", goldLootboxAnimation);
  f("silverLootboxAnimation", silverLootboxAnimation);
}

void EndScreenController::Awake() {
  Instance = this;
  // The object is also published under two interface types, so other code can reach it without
  // knowing this class. OnDestroy has to clear both entries.
  LiveInstance<EndScreen>::Set(*this, *this);
  LiveInstance<keys::EndScreenController>::Set(*this, *this);
  sceneBuildIndex = HelpFunctions::GetLocationIndex("");
  sceneBuildName = HelpFunctions::GetSceneName(-1);
  if (auto* preview = locationPreviewImage.get()) {
    // The index can be negative or lie past the list, and an entry can be empty. In each case the
    // image is hidden, so no wrong picture shows.
    bool has = sceneBuildIndex >= 0 && size_t(sceneBuildIndex) < locationPreviewSprites.size() &&
               locationPreviewSprites[size_t(sceneBuildIndex)];
    if (has)
      preview->sprite = locationPreviewSprites[size_t(sceneBuildIndex)];
    else
      preview->gameObject().SetActive(false);
  }
  auto* app = AppController::Instance.get();
  if (app) {
    // Only ever raises the record. With level 4 played last and a record of 3 it becomes 5; a
    // record of 7 stays, so replaying an early level takes nothing away.
    if (app->MaxPlayedLevel() < app->LastPlayedLevel() + 1)
      app->MaxPlayedLevel(app->LastPlayedLevel() + 1);
    if (app->CheckOnRoute()) app->SetCurrentStep();
  }
  if (GameSettings::haveModes && coinsPanel.get()) coinsPanel->SetActive(false);
  auto* store = Store();
  // The total grows only in a run without a route and for a scene that has no such key yet. Keep
  // this test ahead of SetPassCountForLevel, which stores this level's pass.
  if (store && !store->HasKey("FindGame" + sceneBuildName) && !(app && app->hasRoute))
    store->SetInt("PassedLevelsCount", store->GetInt("PassedLevelsCount", 0) + 1);
  HelpFunctions::SetPassCountForLevel(sceneBuildName);
}

void EndScreenController::OnDestroy() {
  LiveInstance<EndScreen>::Clear(*this);
  LiveInstance<keys::EndScreenController>::Clear(*this);
}

// Facts without a source keep the defaults of PlayFacts, so the result can be scored even when
// there is no AppController or no game logic.
PlayFacts EndScreenController::CollectPlay() const {
  PlayFacts play;
  auto* app = AppController::Instance.get();
  if (app) {
    if (auto p = app->GetLevelParameters(sceneBuildName)) play.level = *p;
    play.collectedScore = app->ScoreValue();
    play.gameType = app->gameType;
  }
  // The three object games are tried in turn and read through their common type. A puzzle supplies
  // its time but no objects.
  GameLogicFind* logic = GameLogicFind::Instance.get();
  if (!logic) logic = GameLogicFindPair::Instance.get();
  if (!logic) logic = GameLogicDifference::Instance.get();
  if (logic) {
    play.objects = logic->itemsToFind;
    play.timeSpend = logic->timeSpend;
  } else if (auto* puzzle = GameLogicPuzzle::Instance.get()) {
    play.timeSpend = puzzle->timeSpend;
  }
  play.panorama = LiveInstance<Panorama>::Get() != nullptr;
  try {
    play.starsDifficulty = HelpFunctions::GetFloatConfig("starsDifficulty");
  } catch (const std::exception& e) {
    // Scoring goes on: the pass is stored already, the stars must be too.
    BrelUtils::BrelDebugError(std::string("EndScreenController : ") + e.what() + "; " +
                              Number(GameSettings::starsDifficulty) + " is used");
    play.starsDifficulty = GameSettings::starsDifficulty;
  }
  play.passCount = HelpFunctions::GetPassCountForLevel(sceneBuildName);
  play.locationIndex = sceneBuildIndex;
  play.perPassWeight = AveragePassForLocation();
  return play;
}

float EndScreenController::AveragePassForLocation() const {
  return EndScreenScoring::AveragePass(
      HelpFunctions::GetPassCountForLevel(sceneBuildName), GameSettings::roundToMax,
      HelpFunctions::GetMaxPlayedItemsCountForLevel(sceneBuildName));
}

void EndScreenController::ScoreAndStarsCalculation() {
  PlayFacts play = CollectPlay();
  if (play.level.BaseScore == -1) {
    BrelUtils::BrelDebugOut("we have no LevelParameters for LevelName = " + sceneBuildName);
    score = 10000;
  }
  auto* store = Store();
  // As long as the key is absent the help opens by itself. It comes before the stars tip at the
  // end of this method, because an active info panel keeps that tip from covering it.
  if (store && !store->HasKey("endscreenInfoPanelShown")) HelpButton();
  BrelUtils::BrelDebugOut("baseScore = " + std::to_string(play.level.BaseScore) +
                          "; baseTime =  " + std::to_string(play.level.BaseTime));
  lastScore = EndScreenScoring::Score(play);
  const PlayScore& s = lastScore;
  score = s.score;
  if (auto* text = scores.get()) text->setText(std::to_string(score));
  if (s.byObjects) {
    BrelUtils::BrelDebugOut("timeSpend = " + Number(s.time) +
                            "; timeBonus =  " + Number(s.timeBonus));
    BrelUtils::BrelDebugOut("sceneScore = " + Number(s.sceneScore));
    AnalyticsLink::LogEvent("EventLevelEnd", {{"LevelName", HelpFunctions::GetSceneName(-1)},
                                              {"LevelIndex", sceneBuildIndex},
                                              // The score the player sees, not the sum
                                              // it was rounded from.
                                              {"ParameterScore", double(score)},
                                              {"TimeSpend", double(s.time)}});
  } else if (auto* image = endscreenImage.get()) {
    image->SetActive(true);
  }
  // The older logic adds whole stars to one shared total, stores them for the level as well, and
  // returns before any tip.
  if (!GameSettings::useNewStarsLogic) {
    if (store) store->SetInt("starsCount", store->GetInt("starsCount", 0) + s.wholeStars);
    StartSequence(StarsAnimation(s.wholeStars));
    HelpFunctions::SetStarsForLevel(sceneBuildName, float(s.wholeStars));
    return;
  }
  // Read before the gain is stored, so the animation starts from the old stars and adds the gain
  // on top. The tip below reads the stored value again, with the gain in it.
  float before = HelpFunctions::GetStarsForLevel(sceneBuildName);
  StartSequence(NewStarsAnimation(before, s.gain));
  HelpFunctions::SetStarsForLevel(sceneBuildName, s.gain);
  StarsTip(HelpFunctions::GetStarsForLevel(sceneBuildName));
}

void EndScreenController::ShowStarsPercent(float value) {
  if (auto* text = starsPercent.get())
    text->setText(std::to_string(EndScreenScoring::StarsPercent(value)) + "%");
}

// endValue is the gain to add, not the final total. From 1.3 with a gain of 0.9, the first slot is
// full and the second starts at 0.3; seven of the nine tenths fill the second, and two go to the
// third if it began empty.
Sequence EndScreenController::NewStarsAnimation(float startValue, float endValue) {
  // A negative, infinite or undefined start counts as zero, which keeps the slot index computed
  // from it valid.
  float s = std::isfinite(startValue) ? std::max(startValue, 0.f) : 0.f;
  ShowStarsPercent(s);
  for (size_t k = 0; k < stars.size(); ++k) {
    float rest = s - float(k);
    if (rest >= 1)
      SetFill(stars[k].get(), 1);
    else if (rest > 0)
      SetFill(stars[k].get(), rest);
  }
  // The thousandth taken off below absorbs float error before rounding up: a gain that comes out
  // as 3.0001 tenths gives three steps, not four.
  float current = s;
  // Tenths to add: the gain is stored rounded up to a tenth.
  int tenths = std::isfinite(endValue) ? static_cast<int>(std::ceil(endValue * 10 - 1e-3f)) : 0;
  size_t k = static_cast<size_t>(std::floor(s));
  while (k < stars.size()) {
    UIImage* slot = stars[k].get();
    // Ten additions of 0.1 need not land exactly on 1, so a slot within 0.0001 of full counts as
    // full. A full or missing slot is passed over without using up a tenth, and once no tenths are
    // left k runs to the end.
    if (tenths > 0 && slot && slot->fillAmount < 1 - 1e-4f) {
      co_await Wait::Seconds(0.2f);
      // Fetched again because the image may have been destroyed during the wait. If so, the next
      // round finds the slot empty and moves on.
      slot = stars[k].get();
      if (!slot) continue;
      current += 0.1f;
      ShowStarsPercent(current);
      SetFill(slot, slot->fillAmount + 0.1f);
      --tenths;
    } else {
      ++k;
    }
  }
}

// A single image steps through the pictures for one, two and three stars, dimming for a quarter of
// a second before each change. Two stars take 0.75 + 0.25 + 0.75 + 0.25, two seconds in all. With
// no stars the image stays as it was.
Sequence EndScreenController::StarsAnimation(int countStars) {
  co_await Wait::Seconds(0.75f);
  const SpriteRef* pictures[] = {&oneStar, &twoStar, &theerStar};
  // There are three pictures, so a higher count stops at the third.
  for (int j = 1; j <= std::clamp(countStars, 0, 3); ++j) {
    if (auto* image = placeStar.get()) image->color = {1, 1, 1, 0.3f};
    co_await Wait::Seconds(0.25f);
    if (auto* image = placeStar.get()) {
      image->color = {1, 1, 1, 1};
      image->sprite = *pictures[j - 1];
    }
    if (j < countStars) co_await Wait::Seconds(0.75f);
  }
}

void EndScreenController::HelpButton() {
  ControllerValues::PlayMenuButton();
  BrelUtils::BrelDebugOut("GameButtonsPanel : HelpButton");
  auto* panel = infoPanel.get();
  // The panel stays shut until lootboxFinished is set.
  if (!panel || !lootboxFinished) return;
  auto* tour = panel->GetComponent<InfoPanelManager>();
  // A second tour over a running one would leave the first one's bubbles up for good.
  if (tour && tour->teaching()) return;
  // The panel is opened before the tour starts, through the key manager when there is one and
  // directly otherwise.
  if (auto* keys = KeyInputManager::Instance.get())
    keys->ActivateDialog(panel);
  else
    panel->SetActive(true);
  if (tour) tour->StartTeaching();
}

// A gap of 3 puts 3 in place of %d; a gap of one or less takes the sentence for a single star. The
// star sign is swapped last, so it works in both sentences.
std::string EndScreenController::StarsTipText(int gap) {
  std::string text =
      gap > 1
          ? ReplaceAll(LanguageController::TextOf("You need %d more stars to open the next level"),
                       "%d", std::to_string(gap))
          : LanguageController::TextOf("You need one more star to open the next level");
  return ReplaceAll(std::move(text), kStarSign, "\u2605");
}

// Only the colour changes, to half opacity; nothing here stops the button from being pressed.
void EndScreenController::DimNext() {
  if (auto* button = SceneObject::Find("Next"))
    if (auto* image = button->GetComponent<UIImage>()) image->color = {1, 1, 1, 0.5f};
}

void EndScreenController::StarsTip(float storedStars) {
  auto* app = AppController::Instance.get();
  if (!app) return;
  std::string next = app->GetLevelNameByIndex(sceneBuildIndex + 1);
  // There is nothing to tell when no level follows, when the info panel is open, or when the next
  // level is already within reach.
  if (next.empty() || (infoPanel.get() && infoPanel->activeInHierarchy()) ||
      app->LevelAvailableByStars(next))
    return;
  // Comes before the counter, so Next is dimmed even on the screens where the tip itself is
  // skipped.
  DimNext();
  auto* store = Store();
  if (!store) return;
  // A missing counter reads as 0, so the first tip shows at once and sets the counter to 3. The
  // next three screens count it down to 0, and the one after them shows the tip again.
  if (int wait = store->GetInt("countBeforeShowStarsTip", 0); wait != 0) {
    store->SetInt("countBeforeShowStarsTip", wait - 1);
    return;
  }
  store->SetInt("countBeforeShowStarsTip", kTipEvery);
  ShowStarsTip(next, storedStars);
}

// Only whole stars count: 7.9 held against 10 required leaves a gap of 3. A stored value that is
// not finite counts as none held.
int EndScreenController::StarsGap(const std::string& next, float storedStars) {
  auto* app = AppController::Instance.get();
  int held = std::isfinite(storedStars) ? static_cast<int>(std::floor(storedStars)) : 0;
  return app ? app->GetRequiredStarsForLevel(next) - held : 0;
}

void EndScreenController::ShowStarsTip(const std::string& next, float storedStars) {
  auto* app = AppController::Instance.get();
  if (!app) return;
  int gap = StarsGap(next, storedStars);
  // The third slot anchors the tip; a screen with fewer slots uses its last one, or itself.
  SceneObject* anchor = &gameObject();
  // Testing before the decrement walks the indexes 2, 1, 0 and ends without using a wrapped
  // unsigned value. Empty slots are passed over on the way down.
  for (size_t i = std::min<size_t>(stars.size(), 3); i-- > 0;)
    if (auto* slot = stars[i].get()) {
      anchor = &slot->gameObject();
      break;
    }
  app->CreatePopupBubble(anchor, StarsTipText(gap), "GetMoreStarsBubble", kTipSeconds,
                         kArrowCenterTop, -1, true);
}

}  // namespace hr
