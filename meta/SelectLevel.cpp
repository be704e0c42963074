/*
 * Turns saved progress, the route and star counts into the look of one map button, and a tap on it
 * into a scene change. Start settles the number and name once, then runs four passes in a fixed
 * order: closed state, pointer, lock and visibility, stars and counters; UpdateLevelState repeats
 * them. The passes share levelIsClosed: the first sets it, a saved showOnMap flag or openAllLevels
 * can lift it, and the star pass and the tap read it. A button left without a number or name sets
 * broken_, after which updates and taps do nothing.
 */
#include "meta/SelectLevel.h"

#include <cmath>

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/BrelUtils.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "meta/ChooseModePanel.h"
#include "meta/MapZoom.h"
#include "platform/base/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(SelectLevel);

namespace {

// The initialiser runs during static initialisation, so the action is registered without an
// explicit call; the constant itself is not read. The registered names are plain strings and do
// not follow a rename of the class or method.
const bool kWired [[maybe_unused]] = [] {
  UiActions::Register<SelectLevel>("SelectLevel", "OpenSelectedLevel",
                                   &SelectLevel::OpenSelectedLevel);
  return true;
}();

// Pool value for "no limit"; SetLevelStarsAndCount turns it into -1, which leaves the counter
// blank.
constexpr int kNoPoolLimit = 999;

Preferences* Store() { return Engine::prefs; }

void Show(const Handle<SceneObject>& h, bool shown) {
  if (auto* o = h.get()) o->SetActive(shown);
}

void SetText(SceneObject* o, const std::string& text, bool inChildren) {
  if (!o) return;
  Text* t = inChildren ? o->GetComponentInChildren<Text>(true) : o->GetComponent<Text>();
  if (t) t->setText(text);
}

// Searches from the start again after each cut, so a match formed by joining the two sides goes
// too. The searched word must not be empty: it would match at 0, erase nothing and loop forever.
std::string RemoveAll(std::string text, std::string_view what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what))
    text.erase(at, what.size());
  return text;
}

}  // namespace

void SelectLevel::Fields(FieldVisitor& f) {
  f("currentLevelName", currentLevelName);
  f("currentLevelKeyName", currentLevelKeyName);
  f("currentLevelNumber", currentLevelNumber);
  f("levelIsHidden", levelIsHidden);
  f("levelInBunch", levelInBunch);
  f("whiteBackground", whiteBackground);
  f("backImage", backImage);
  f("lockImage", lockImage);
  f("starsImage", starsImage);
  f("masteredLevel", masteredLevel);
  f("countText", countText);
  f("indexText", indexText);
  f("nameText", nameText);
  f("maxCountText", maxCountText);
  f("collectiblesCountText", collectiblesCountText);
  f("oneStar", oneStar);
  f("twoStar", twoStar);
  f("threeStar", threeStar);
  f("stars", stars);
  f("unlockedSprite", unlockedSprite);
  f("isScrollMap", isScrollMap);
}

std::optional<int> SelectLevel::NumberFromName(std::string_view objectName) {
  return HelpFunctions::ParseInteger(
      RemoveAll(RemoveAll(std::string(objectName), "Level"), "Button"));
}

void SelectLevel::Start() {
  appController = AppController::Instance;
  // Kept before SetLevelClosed overwrites levelIsHidden, so that each later pass can start again
  // from the scene's setting.
  levelIsHiddenDefault = levelIsHidden;
  auto* app = appController.get();
  // A number set in the scene wins; -1 means it has to be read from the object's name.
  if (currentLevelNumber == -1) {
    auto number = NumberFromName(gameObject().name());
    if (!number) {
      BrelUtils::BrelDebugError("SelectLevel : the button '" + Log::Name(gameObject().path()) +
                                "' names no location number; it stays disabled");
      broken_ = true;
    } else {
      currentLevelNumber = *number;
    }
  }
  if (!broken_ && currentLevelName.empty() && app)
    currentLevelName = app->GetLevelNameByIndex(currentLevelNumber - 1);
  if (!broken_ && currentLevelName.empty()) {
    // The map holds the points of locations still to come; theirs stay hidden.
    BrelUtils::BrelDebugOut("SelectLevel : no location number " +
                            std::to_string(currentLevelNumber) + " in the catalogue");
    gameObject().SetActive(false);
    broken_ = true;
    return;
  }
  if (broken_ || !app) {
    if (auto* button = gameObject().GetComponent<Button>()) button->interactable = false;
    return;
  }
  // One number gives two indices: button 12 looks up its name at catalogue index 11 and loads
  // scene index 13.
  sceneLevelIndex = currentLevelNumber + 1;
  if (nameText.get())
    SetText(nameText.get(), LanguageController::TextOf(currentLevelKeyName), true);
  if (indexText.get()) SetText(indexText.get(), std::to_string(currentLevelNumber), true);
  // The order matters: SetLevelClosed may override the closed state just worked out, and the star
  // pass needs the final value.
  ChangeClosedState();
  SetActiveLevelPointer();
  SetLevelClosed();
  SetLevelStarsAndCount();
}

// Acts once per closing: after levelIsClosed is cleared the early return holds until
// UpdateLevelState closes the button again. Only lock and visibility are redrawn here, not the
// stars.
void SelectLevel::Update() {
  auto* app = appController.get();
  if (broken_ || !app || !app->openAllLevels || !levelIsClosed) return;
  levelIsClosed = false;
  SetLevelClosed();
}

void SelectLevel::UpdateLevelState() {
  if (broken_ || !appController.get()) return;
  // With single-picture stars, an empty sprite is what makes the star pass hide starsImage, so the
  // old picture has to go before the passes run.
  if (auto* picture = starsImage.get() ? starsImage->GetComponent<UIImage>() : nullptr)
    picture->sprite = {};
  ChangeClosedState();
  SetActiveLevelPointer();
  SetLevelClosed();
  SetLevelStarsAndCount();
}

// A held star count of 0 is enough to count as reached; only a negative one is not. Without a
// route, one of the conditions suffices, and sceneLevelIndex < 3 keeps location 1 (scene index 2)
// open for a new player. With a route, the star requirement must be met as well, even for a
// location unlocked by its saved key.
void SelectLevel::ChangeClosedState() {
  auto* app = appController.get();
  const std::string& name = currentLevelName;
  float held = HelpFunctions::GetStarsForLevel(name);
  bool unlocked = Store() && Store()->GetInt("location_" + name + "_unlocked", 0) == 1;
  bool open;
  if (!app->hasRoute)
    open =
        currentLevelNumber < app->MaxPlayedLevel() || held >= 0 || sceneLevelIndex < 3 || unlocked;
  else
    open = (held >= 0 || name == app->GetLocationOnRoute(false) || unlocked) &&
           app->LevelAvailableByStars(name);
  levelIsClosed = !open;
}

// Without a route the pointer follows the last played scene index. On a running route it follows
// the map pointer location, and only then is isCurrentRouteLevel set; once the route has ended, or
// its step is unknown, it falls back to the route's location and the flag stays false.
void SelectLevel::SetActiveLevelPointer() {
  auto* app = appController.get();
  const std::string& name = currentLevelName;
  isCurrentRouteLevel = false;
  if (!app->hasRoute) {
    if (sceneLevelIndex != app->LastPlayedGameLevel()) {
      Show(whiteBackground, false);
      return;
    }
    Show(whiteBackground, true);
    if (!isScrollMap) CenterMapOnButton();
    return;
  }
  std::string step = app->CurrentStep();
  if (app->GetRouteByStep(step) && step != "routeEnded") {
    if (app->GetMapPointerLocation() != name) {
      Show(whiteBackground, false);
      return;
    }
    isCurrentRouteLevel = true;
  } else if (name != app->GetLocationOnRoute(false)) {
    Show(whiteBackground, false);
    return;
  }
  MarkPointer();
}

void SelectLevel::MarkPointer() {
  Show(whiteBackground, true);
  if (!isScrollMap && !levelInBunch) CenterMapOnButton();
}

void SelectLevel::CenterMapOnButton() {
  auto* parent = gameObject().parent();
  auto* content = parent ? parent->rect() : nullptr;
  auto* own = gameObject().rect();
  if (!content || !own) return;
  auto* zoom = parent->GetComponent<MapZoom>();
  float scale = zoom ? zoom->currentScale : 1;
  // Moves the parent the opposite way by the button's scaled offset, which brings the button to
  // the parent's anchor point: a button at (300, -120) under scale 2 puts the map at (-600, 240).
  content->anchoredPosition = own->anchoredPosition * -scale;
}

void SelectLevel::SetLevelClosed() {
  const std::string& name = currentLevelName;
  levelIsHidden = levelIsHiddenDefault;
  // The saved flag outranks the computed state, but not evenly: "true" both opens and shows the
  // location, while "false" only hides it and leaves levelIsClosed alone. Other values change
  // nothing.
  if (auto* store = Store(); store && store->HasKey("showOnMap" + name)) {
    std::string flag = store->GetString("showOnMap" + name);
    if (flag == "true") {
      levelIsClosed = false;
      levelIsHidden = false;
    } else if (flag == "false") {
      levelIsHidden = true;
    }
  }
  if (unlockedSprite && !levelIsClosed) {
    SceneObject* target = lockImage.get() ? lockImage.get() : backImage.get();
    if (auto* picture = target ? target->GetComponent<UIImage>() : nullptr)
      picture->sprite = unlockedSprite;
  }
  // On a scroll map levelIsHidden does not switch the button itself off.
  if (!isScrollMap) gameObject().SetActive(!levelIsHidden);
  Show(lockImage, levelIsClosed);
  Show(backImage, !levelIsClosed);
  // Comes last so that a bunched button stays off whatever the flags above decided.
  if (levelInBunch) gameObject().SetActive(false);
}

void SelectLevel::SetLevelStarsAndCount() {
  auto* app = appController.get();
  const std::string& name = currentLevelName;
  float held = HelpFunctions::GetStarsForLevel(name);
  bool endScreen = app->ShowEndscreen(name);
  auto params = app->GetLevelParameters(name);
  // Missing parameters count as having a score; only the pair ItemScore -1 and BaseTime 20
  // together rules it out.
  bool hasScore = endScreen && !(params && params->ItemScore == -1 && params->BaseTime == 20);
  auto* picture = starsImage.get() ? starsImage->GetComponent<UIImage>() : nullptr;
  if (GameSettings::useNewStarsLogic) {
    if (levelIsClosed || !hasScore) {
      Show(starsImage, false);
    } else {
      Show(starsImage, true);
      // At the full count the mastered mark replaces both the stars and the name.
      if (held >= GameSettings::starsMax) {
        Show(starsImage, false);
        Show(masteredLevel, true);
        Show(nameText, false);
      }
      // Each image takes up to one star from what is left: 2.5 held fills three images with 1, 1
      // and 0.5. A negative count leaves them all empty.
      float s = held;
      for (auto& h : stars) {
        if (auto* image = h.get()) image->fillAmount = s >= 1 ? 1 : (s > 0 ? s : 0);
        s -= 1;
      }
    }
  } else if (oneStar && twoStar && threeStar && hasScore) {
    if (held > 0) {
      Show(starsImage, true);
      const SpriteRef* pictures[] = {&oneStar, &twoStar, &threeStar};
      // Only whole counts pick a picture, 2 giving twoStar; a fraction would otherwise be cut down
      // by the cast.
      if (picture && (held == 1 || held == 2 || held == 3))
        picture->sprite = *pictures[static_cast<int>(held) - 1];
    } else if (picture && !picture->sprite) {
      Show(starsImage, false);
    }
  } else if (picture && !picture->sprite) {
    Show(starsImage, false);
  }

  int pool = app->GetMaxItemsForLevel(name);
  // From here -1 means no known total. The found count is capped by the pool, so 55 played of 40
  // reads "40/40"; with a pool of -1 the capped value is meaningless, and the texts below stay
  // blank.
  if (pool == -1) pool = HelpFunctions::GetMaxPlayedItemsCountForLevel(name);
  if (pool == kNoPoolLimit) pool = -1;
  int found = std::min(pool, HelpFunctions::GetPlayedItemsCountForLevel(name));
  if (auto* count = countText.get(); count && count->activeInHierarchy()) {
    if (!endScreen) {
      Show(countText, false);
      Show(maxCountText, false);
      // The parent is switched off only if its name marks it as the counter's own frame, since
      // another parent may hold more than the counter.
      if (auto* parent = count->parent();
          parent && parent->name().find("Count") != std::string::npos)
        parent->SetActive(false);
    }
    std::string shown = pool == -1 ? "" : std::to_string(found);
    if (maxCountText.get()) {
      SetText(count, shown, false);
      SetText(maxCountText.get(), pool == -1 ? "" : std::to_string(pool), false);
    } else {
      SetText(count, pool == -1 ? "" : shown + "/" + std::to_string(pool), false);
    }
  }
  if (auto* collectibles = collectiblesCountText.get()) {
    int have = Store() ? Store()->GetInt("CollectiblesCount_" + name, 0) : 0;
    int total = app->GetMaxCollectiblesForLevel(name);
    // No total means no collectibles here, so the whole panel around the text goes.
    if (total == -1) {
      if (auto* panel = collectibles->parent()) panel->SetActive(false);
    } else {
      SetText(collectibles, std::to_string(have) + "/" + std::to_string(total), false);
    }
  }
}

// Returning false tells OpenSelectedLevel to load the location itself, which is also the way out
// when the map has no chooser.
bool SelectLevel::OpenModeChooser(AppController& app) {
  const std::string& name = currentLevelName;
  bool passed = Store() && Store()->HasKey("FindGame" + name);
  if (app.CurrentStepIndex() == 0 && !passed) {
    // A first location is played by list without a choice.
    app.MoveToLevel(sceneLevelIndex, false, name, false);
    return true;
  }
  auto* chooser = ChooseModePanel::OnMap();
  if (!chooser) {
    BrelUtils::BrelDebugWarning("SelectLevel : no play-mode chooser");
    return false;
  }
  chooser->OpenPanelForLocation(name, GameType::FindObject);
  return true;
}

void SelectLevel::OpenSelectedLevel() {
  auto* app = appController.get();
  if (broken_ || !app) return;
  if (auto* audio = app->AudioManager()) audio->PlayMenuButton();
  const std::string& name = currentLevelName;
  if (levelIsClosed) {
    BrelUtils::BrelDebugOut("SelectLevel : level is closed");
    app->DisplayDialog("level_locked", "");
    return;
  }
  // When this takes over, the map flag and the replay event below are both skipped.
  if (GameSettings::haveModes && OpenModeChooser(*app)) return;
  if (app->hasRoute) {
    const Route* step = app->GetRouteByStep(app->CurrentStep());
    // Leaving the route's current location sets the flag before MoveToLevel, so it is already in
    // place when the change starts.
    if (step && step->location != name) app->forceLoadMap = true;
  }
  app->MoveToLevel(sceneLevelIndex, false, name, false);
  bool passed = Store() && Store()->HasKey("FindGame" + name);
  if (passed && name != app->GetLocationOnRoute(false))
    AnalyticsLink::LogEvent("ReplayLevel", {{"LevelName", name},
                                            {"LevelIndex", HelpFunctions::GetLocationIndex(name)},
                                            {"From", "Map LevelClick"}});
}

}  // namespace hr
