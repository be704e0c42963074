/*
 * Chooses the story script for the current screen, loads its XML, applies its size and backdrop,
 * builds its elements and hands them to the StoryPlayer on the same object. SetupLoadscreen runs
 * this path, from Start or from a direct call, and takes a preset filepath before asking
 * ChooseScript. When the pictures decode in the background, it returns early and Update finishes
 * the work through BuildAndPlay. That step needs script_ to be set; scriptPath_ and scriptText_
 * serve to name places in error messages. A play level without a script has its prescript ended
 * instead, so that the game can go on.
 */
#include "scripting/SetupLoadscreenSceneManager.h"

#include <chrono>
#include <cmath>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/GUIParameters.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "platform/base/Background.h"
#include "platform/prefs/Preferences.h"
#include "platform/resources/XmlText.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIImage.h"
#include "scripting/AnimatedItemController.h"
#include "scripting/BorderBars.h"
#include "scripting/MapMenu.h"
#include "scripting/ScriptText.h"
#include "scripting/StoryPlayer.h"
#include "scripting/ZoomTutorial.h"

namespace hr {
namespace {

constexpr std::string_view kRouteEnded = "routeEnded";
constexpr std::string_view kStartScript = "Images/Map/StartScript";
constexpr std::string_view kStartScriptOnetime = "Images/Map/StartScript_onetime";
constexpr std::string_view kFinalScript = "Images/Map/FinalScript";
constexpr std::string_view kLoadingScript = "Images/Map/LoadingScript";
constexpr std::string_view kNullRef = "NullRef GetFilepathPrescriptInScene";

bool Exists(std::string_view path) { return !path.empty() && HelpFunctions::CheckForExist(path); }

std::string Attr(pugi::xml_node e, const char* name) { return e.attribute(name).value(); }

// An absent attribute gives nothing silently, while text that does not parse, or parses to
// infinity or NaN, is also logged. The value passes through GetVarFromGamemap before it is parsed.
std::optional<float> FloatVar(pugi::xml_node e, const char* name, const std::string& where) {
  auto a = e.attribute(name);
  if (!a) return std::nullopt;
  std::string text = HelpFunctions::GetVarFromGamemap(a.value());
  auto v = HelpFunctions::ParseInvariantFloat(text);
  if (v && std::isfinite(*v)) return v;
  BrelUtils::BrelDebugError("SetupLoadscreenSceneManager : " + where + ", \"" + std::string(name) +
                            "\" is not a number: " + text);
  return std::nullopt;
}

Preferences* Prefs() { return Engine::prefs; }

void MarkFinalShown() {
  if (auto* p = Prefs()) p->SetInt("finalScriptShown", 1);
}

// Without preferences the final script counts as not shown, and MarkFinalShown has nowhere to
// record it.
bool FinalShown() { return Prefs() && Prefs()->GetInt("finalScriptShown") == 1; }

// A level without parameters gives -1, which fails the callers' test for a score above 0, so they
// leave clicking as it is.
int ItemScoreOfActiveLevel(AppController& app) {
  auto params = app.GetLevelParameters(HelpFunctions::GetSceneName(-1));
  return params ? params->ItemScore : -1;
}

void OpenZoomTutorial() {
  if (auto* panel = SceneObject::Find("ZoomInfoPanel"))
    if (auto* zoom = panel->GetComponent<ZoomTutorial>()) zoom->WaitBeforeSetup();
}

}  // namespace

void SetupLoadscreenSceneManager::Fields(FieldVisitor& f) {
  f("backgroundPanel", backgroundPanel);
  f("imagePrefab", imagePrefab);
  f("textPrefab", textPrefab);
  f("imageWithTextPrefab", imageWithTextPrefab);
  f("nameImagePrefab", nameImagePrefab);
  f("filepath", filepath);
  f("folderName", folderName);
  f("eventName", eventName);
  f("isScript", isScript);
}

// A filepath that is already set makes Start play nothing; the script then waits for a call to
// SetupLoadscreen.
void SetupLoadscreenSceneManager::Start() {
  if (auto* player = GetComponent<StoryPlayer>())
    animationController = dynamic_cast<Component*>(player);
  // The scene's first frame would otherwise wait for every picture of the script to decode.
  if (filepath.empty()) SetupLoadscreen(Pictures::InBackground);
}

void SetupLoadscreenSceneManager::Update() {
  if (!Background::Done(pictures_)) return;
  // Cleared before building, so that the same finished decode does not build the script again on
  // the next frame.
  pictures_ = {};
  BuildAndPlay();
}

// Start may not have run yet, or the handle may have become empty, so the player is looked up
// again when needed. The field holds a Component, hence the casts in both directions.
StoryPlayer* SetupLoadscreenSceneManager::Player() {
  if (!animationController)
    if (auto* player = GetComponent<StoryPlayer>())
      animationController = dynamic_cast<Component*>(player);
  return dynamic_cast<StoryPlayer*>(animationController.get());
}

void SetupLoadscreenSceneManager::HideScript() {
  if (auto* canvas = gameObject().parent()) {
    canvas->SetActive(false);
  } else {
    gameObject().SetActive(false);
  }
}

void SetupLoadscreenSceneManager::EndPrescript() {
  if (auto* app = AppController::Instance.get(); app && ItemScoreOfActiveLevel(*app) > 0)
    HelpFunctions::IgnoreClicking(false);
  HelpFunctions::SetPrescriptEnd();
  HideScript();
}

// Only a play level has a prescript to end and a zoom tutorial to open; on other screens the
// script is just hidden.
void SetupLoadscreenSceneManager::NoScript() {
  if (HelpFunctions::IsPlayLevel()) {
    if (auto* app = AppController::Instance.get(); app && ItemScoreOfActiveLevel(*app) > 0)
      HelpFunctions::IgnoreClicking(false);
    HelpFunctions::SetPrescriptEnd();
    OpenZoomTutorial();
  }
  HideScript();
}

// The cases are tried in order and the first that fits wins, so the last loading case is reached
// only when the earlier ones have declined. An empty result means no script. Setting deferred asks
// the caller to keep the path for later instead of playing it now.
std::string SetupLoadscreenSceneManager::ChooseScript(bool& deferred) {
  deferred = false;
  auto* app = AppController::Instance.get();
  if (!app) return {};
  const bool loading = HelpFunctions::IsLoadingScreen();
  const std::string step = app->hasRoute ? app->CurrentStep() : std::string();
  const bool routeRuns = app->hasRoute && step != kRouteEnded;

  if (loading && app->showLoadscreen) {
    std::string path = GetFilepathPrescriptInScene();
    // The final script takes the place of the level's own once, when the route has ended; the mark
    // set here sends later visits back to the path found above.
    if (app->hasRoute && step == kRouteEnded && !FinalShown()) {
      path = kFinalScript;
      MarkFinalShown();
    }
    return path;
  }
  // Without a route this holds while a further level remains: with 10 scenes, levelToLoad 8 passes
  // as 9 < 10, but 9 does not and goes on to the final script below.
  if (loading && ((!app->hasRoute && app->levelToLoad + 1 < HelpFunctions::GetSceneCountInGame()) ||
                  (routeRuns && !FinalShown())))
    return GetFilepathPrescriptInScene();
  // BuildAndPlay sets this key for the current step, so the map script of a route step is offered
  // until it has been built once.
  if (HelpFunctions::IsMenu() && routeRuns && Prefs() &&
      !Prefs()->HasKey("ShowOnMapPrescript_" + step)) {
    const Route* point = app->GetRouteByStep(step);
    if (point && app->LevelAvailableByStars(point->location)) {
      std::string path = GetFilepathPrescriptInMap();
      auto* canvas = SceneObject::Find("DialogCanvas");
      auto* holder = canvas ? canvas->GetComponent<MapMenu>() : nullptr;
      auto* menuPanel = holder ? holder->MenuPanel() : nullptr;
      const bool menuFirst = app->firstOpenMenu || GameSettings::alwaysShowMenu;
      // The menu makes way only when there is a script to show and the menu is not due first. If
      // the menu is due first, the script is deferred and the panel stays as it is.
      if (!path.empty() && menuPanel && !app->IsSkipMap() && !menuFirst) {
        menuPanel->SetActive(false);
      } else if (!app->IsSkipMap() && menuFirst) {
        deferred = true;
      }
      return path;
    }
  }
  if (HelpFunctions::IsPlayLevel() && GameSettings::showPrescriptOnScene)
    return GetFilepathPrescriptInScene();
  if (HelpFunctions::IsPreMenu()) {
    if (Exists(kStartScriptOnetime) && Prefs() && !Prefs()->HasKey("FirstLaunchLoadscreen")) {
      // Written before the script plays, so the one-time start script is chosen once even if it is
      // interrupted; later launches get the ordinary one.
      Prefs()->SetString("FirstLaunchLoadscreen", "false");
      return std::string(kStartScriptOnetime);
    }
    return std::string(kStartScript);
  }
  if (loading) {
    MarkFinalShown();
    return std::string(kFinalScript);
  }
  return {};
}

// On failure xmlDocScene keeps the document it had, so callers must stop when this returns false.
bool SetupLoadscreenSceneManager::ReadLevelDescription(std::string_view levelName) {
  // The loader logs a malformed description and keeps what parsed before the error.
  auto doc = HelpFunctions::LoadAsset<pugi::xml_document>("Levels/" + std::string(levelName));
  if (!doc) return false;
  xmlDocScene = std::move(doc);
  return true;
}

std::string SetupLoadscreenSceneManager::LevelPathThroughLoadscreen(std::string_view levelName,
                                                                    std::string_view) {
  if (!ReadLevelDescription(levelName)) return {};
  auto scene = xmlDocScene->select_node("//scene").node();
  if (!scene) {
    BrelUtils::BrelDebugError(kNullRef);
    return {};
  }
  auto value = scene.attribute("loadscreen_script");
  if (!value) return std::string(kLoadingScript);
  std::string v = value.value();
  // A value without "Images/" gets it in front: "Forest/intro" becomes "Images/Forest/intro". If
  // nothing exists there, the general loading script is used.
  std::string candidate = ScriptText::Contains(v, "Images/") ? v : "Images/" + v;
  return Exists(candidate) ? candidate : std::string(kLoadingScript);
}

// Tries the location's script attribute first, then a path built from the level's folder, and last
// the prescript named in the level description. With showLoadscreen set it returns before these
// and takes the level's loadscreen script. It also sets folderName, either empty or ending in a
// slash.
std::string SetupLoadscreenSceneManager::GetFilepathPrescriptInScene() {
  auto* app = AppController::Instance.get();
  if (!app) return {};
  if (app->showLoadscreen && app->levelToLoad == 1) return std::string(kLoadingScript);
  // levelToLoad runs two ahead of the location index: 2 stands for location 0 and 5 for location
  // 3.
  const int index = app->levelToLoad - 2;
  const std::string levelName = app->GetLevelNameByIndex(index);
  if (levelName.empty()) {
    BrelUtils::BrelDebugError(kNullRef);
    return {};
  }
  const std::string folder = AppController::GetFolderNameForLevel(levelName);
  const std::string F = folder.empty() ? std::string() : folder + "/";
  folderName = F;
  if (app->showLoadscreen) return LevelPathThroughLoadscreen(levelName, F);

  auto location = app->locationElements()[size_t(index)];
  auto script = location.attribute("script");
  std::string s = script.value();
  std::string candidate;
  if (script) {
    if (Exists("Images/Map/Scripts/" + s)) return "Images/Map/Scripts/" + s;
    if (Exists(s)) return s;
  }
  if (F.empty()) {
    candidate = s;
  } else if (!script) {
    auto name = location.attribute("name");
    // With folder "Forest" and name "Lake" this gives "Images/Forest/Lake_start". Without a folder
    // or a script attribute the candidate stays empty, which Exists rejects, and the level
    // description is read.
    candidate = "Images/" + F + (name ? std::string(name.value()) + "_start" : std::string());
  } else {
    candidate = "Images/" + F + s;
  }
  if (Exists(candidate)) return candidate;

  // Without a level description the candidate goes back although it was not found; SetupLoadscreen
  // then handles it as a missing script.
  if (!ReadLevelDescription(levelName)) return candidate;
  auto scene = xmlDocScene->select_node("//scene").node();
  if (!scene) {
    BrelUtils::BrelDebugError(kNullRef);
    return {};
  }
  pugi::xml_attribute found;
  // On the route a prescript for the current step goes before the general one: step "7" looks for
  // pre_script_7, then pre_script. Off the route the attribute is tried first, then the path of a
  // pre_script element.
  if (app->CheckOnRoute()) {
    found = scene.attribute(("pre_script_" + app->CurrentStep()).c_str());
    if (!found) found = scene.attribute("pre_script");
  } else {
    found = scene.attribute("pre_script");
    if (!found) found = xmlDocScene->select_node("//pre_script").node().attribute("path");
  }
  if (!found) {
    EndPrescript();
    return {};
  }
  std::string v = found.value();
  // A value with a slash already names its folder under Images; a bare name is looked for in the
  // level's own folder.
  return ScriptText::Contains(v, "/") ? "Images/" + v : "Images/" + F + v;
}

std::string SetupLoadscreenSceneManager::GetFilepathPrescriptInMap() {
  auto* app = AppController::Instance.get();
  const Route* point = app ? app->GetRouteByStep(app->CurrentStep()) : nullptr;
  if (!point || point->message.empty()) return {};
  const std::string& m = point->message;
  for (std::string path :
       {"Images/" + m, "Images/RouteScripts/" + m, "Images/Map/RouteScripts/" + m})
    if (Exists(path)) return path;
  // No candidate exists, so the message itself is returned as the path and the load decides
  // whether it is a script.
  return m;
}

// Reads from the level description once one has been loaded, otherwise from the gamemap. The two
// are not merged: a name absent from the chosen document gives an empty string.
std::string SetupLoadscreenSceneManager::GetScriptVar(std::string_view name) const {
  const pugi::xml_document* doc = xmlDocScene.get();
  if (!doc)
    if (auto* app = AppController::Instance.get()) doc = app->xmlGamemap.get();
  if (!doc) return {};
  return doc->select_node("//vars").node().attribute(std::string(name).c_str()).value();
}

void SetupLoadscreenSceneManager::SetCanvasSize(float width, float height) {
  auto* canvas = gameObject().parent();
  auto* scaler = canvas ? canvas->GetComponent<CanvasScaler>() : nullptr;
  auto* gui = GUIParameters::Instance.get();
  if (!scaler || height == 0) return;
  const float aspect = gui ? gui->aspect : 0;
  // A screen narrower than the script fits by width, another by height. For 1920 by 1080 the ratio
  // is about 1.78, so aspect 1.33 gives 0 and aspect 2 gives 1. Without GUI parameters the aspect
  // is 0, which counts as narrow.
  scaler->matchWidthOrHeight = aspect < width / height ? 0.f : 1.f;
}

void SetupLoadscreenSceneManager::ApplyScriptSettings(pugi::xml_node script) {
  auto* backdrop = backgroundPanel.get();
  auto* image = backdrop ? backdrop->GetComponent<UIImage>() : nullptr;
  std::string blur = Attr(script, "blurStyle");
  if (image && blur == "dark") image->color = Color{0, 0, 0, 1};
  if (image && blur == "light") image->color = Color{1, 1, 1, 1};
  // Must follow blurStyle, whose colours set alpha back to 1.
  if (script.attribute("blurAlpha")) {
    auto alpha = HelpFunctions::ParseInvariantFloat(Attr(script, "blurAlpha"));
    if (!alpha || !std::isfinite(*alpha)) {
      BrelUtils::BrelDebugError("SetupLoadscreenSceneManager : In: " + scriptPath_ +
                                ", \"blurAlpha\" is not a number: " + Attr(script, "blurAlpha"));
    } else if (image) {
      image->color.a = *alpha;
    }
  }
  // Taken from every script, even when absent, so the event name of an earlier script does not
  // carry over.
  eventName = Attr(script, "eventName");
  std::string cinematic = Attr(script, "cinematic");
  const std::string where = "In: " + scriptPath_;
  float width = FloatVar(script, "width", where).value_or(0);
  float height = FloatVar(script, "height", where).value_or(0);
  // Without both sizes the borders, canvas and rectangle stay as they are.
  if (width == 0 || height == 0) return;
  if (!HelpFunctions::IsPreMenu() && !HelpFunctions::IsLoadingScreen()) {
    auto* bars = GetComponent<BorderBars>();
    if ((cinematic == "true" || cinematic == "yes") && bars) {
      bars->ActivateBorders();
    } else {
      if (bars) bars->DeactivateBorders();
      auto* gui = GUIParameters::Instance.get();
      // Without cinematic borders the height follows the screen: width 1920 at aspect 1.6 gives
      // 1200, whatever height the script asked for.
      if (gui && gui->aspect > 0) height = width / gui->aspect;
    }
  }
  if (auto* canvas = gameObject().parent())
    if (auto* scaler = canvas->GetComponent<CanvasScaler>())
      scaler->referenceResolution = {width, height};
  SetCanvasSize(width, height);
  if (auto* r = rect()) {
    r->sizeDelta = {width, height};
    // Half the size to the left and up: 1920 by 1080 is placed at -960, 540.
    r->anchoredPosition = {-width / 2, height / 2};
  }
}

// filepath is used up: apart from the deferred case it is cleared on the way out, so the next call
// chooses afresh. A deferred script stays in filepath, and the next call plays it without choosing
// again.
void SetupLoadscreenSceneManager::SetupLoadscreen(Pictures pictures) {
  pictures_ = {};  // a script still decoding is replaced
  std::string path = filepath;
  if (path.empty()) {
    bool deferred = false;
    path = ChooseScript(deferred);
    if (deferred) {
      // The map's Play button plays it once the menu has greeted the player.
      filepath = path;
      HideScript();
      return;
    }
  }
  BrelUtils::BrelDebugOut("filepath to start script: " + path);
  auto text = path.empty() ? nullptr : HelpFunctions::LoadAsset<std::string>(path);
  if (!text && (HelpFunctions::IsPreMenu() || HelpFunctions::IsLoadingScreen())) {
    // Only the end of a script leads on from these screens: without one, it ends at once.
    if (!path.empty())
      BrelUtils::BrelDebugError("In: " + path + " error: the story script is missing; the " +
                                HelpFunctions::GetSceneName(-1) + " goes on without it");
    filepath.clear();
    // BuildAndPlay dereferences script_, so even a missing script needs a document, here an empty
    // one.
    script_ = std::make_shared<pugi::xml_document>();
    BuildAndPlay();
    return;
  }
  if (!text) {
    NoScript();
    filepath.clear();
    return;
  }
  BrelUtils::BrelDebugOut("textAsset" + path + " is OK");
  auto doc = std::make_shared<pugi::xml_document>();
  if (auto error = LoadXmlText(*doc, *text); !error.empty()) {
    BrelUtils::BrelDebugError("In: " + path + " error: " + error);
    // An element cut off by the fault would never end: nothing of a faulty script plays.
    doc->reset();
  }
  // These are set before ApplyScriptSettings, whose messages name scriptPath_. scriptText_ must be
  // the text that was parsed, because ElementPlace turns element offsets into places in it.
  script_ = doc;
  scriptPath_ = path;
  scriptText_ = std::move(*text);
  if (auto* app = AppController::Instance.get()) xmlDoc = app->xmlGamemap;
  ApplyScriptSettings(doc->select_node("//script").node());
  filepath.clear();
  // A script's pictures are decoded together rather than one after another as each is built.
  std::vector<std::string> paths;
  for (auto node : doc->select_nodes("//object[@image]")) paths.push_back(ImagePath(node.node()));
  if (pictures == Pictures::InBackground) {
    pictures_ = HelpFunctions::LoadPicturesInBackground(paths);
    // A result that is not valid leaves nothing for Update to wait for, so the script is built
    // below at once.
    if (pictures_.valid()) return;  // built by Update once they are in
  } else {
    HelpFunctions::LoadPicturesAhead(paths);
  }
  BuildAndPlay();
}

std::string SetupLoadscreenSceneManager::ElementPlace(pugi::xml_node element) const {
  std::string place = "In: " + scriptPath_;
  // pugixml points at the element's name; the place is where its tag opens.
  if (const auto offset = element.offset_debug(); offset > 0)
    place += ", " + TextPlace(scriptText_, size_t(offset) - 1);
  // Elements are numbered from 0 in document order, so the third object is element 2. One that is
  // not found gets the place without a number.
  int number = 0;
  if (script_)
    for (auto node : script_->select_nodes("//object")) {
      if (node.node() == element) return place + ", element " + std::to_string(number);
      ++number;
    }
  return place;
}

void SetupLoadscreenSceneManager::EndUnreleasableWaits(
    const std::vector<SceneObject*>& built) const {
  // A wait keypoint holds its element until another element ends a timed keypoint that is not
  // fixed (a hold); taps never release it. A hold only counts when its element reaches it, so
  // the elements that can go on are found by repeating until nothing changes.
  std::vector<AnimatedItemController*> elements;
  for (auto* o : built)
    if (auto* a = o ? o->GetComponent<AnimatedItemController>() : nullptr) elements.push_back(a);
  // Keypoint 0 is never a wait, so a cut element keeps at least its first keypoint.
  auto isWait = [](const std::vector<Keypoint>& list, size_t i) {
    return i > 0 && list[i].deltaTime == 0;
  };
  auto firstWait = [&](const AnimatedItemController& a) {
    const auto& list = a.keypointsList;
    for (size_t i = 1; i < list.size(); ++i)
      if (isWait(list, i)) return i;
    return list.size();
  };
  // For each element, the index of the keypoint it cannot get past; the list size means that it
  // runs to its end.
  std::vector<size_t> reach;
  for (auto* a : elements) reach.push_back(firstWait(*a));
  auto releasedByOthers = [&](size_t e) {
    for (size_t f = 0; f < elements.size(); ++f) {
      if (f == e) continue;
      const auto& list = elements[f]->keypointsList;
      // Only holds before the element's own blocking wait count, since it never gets to the later
      // ones.
      for (size_t j = 1; j < reach[f]; ++j)
        if (!list[j].isFixed && list[j].deltaTime != 0) return true;
    }
    return false;
  };
  // Say A has a timed, unfixed keypoint 1 and B waits at 1 before a hold at 2. A releases B, whose
  // reach goes from 1 to 3, and B's hold can then release a third element on the next check. Every
  // repeated pass has moved at least one element to its end, so the loop stops.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t e = 0; e < elements.size(); ++e) {
      if (reach[e] == elements[e]->keypointsList.size() || !releasedByOthers(e)) continue;
      reach[e] = elements[e]->keypointsList.size();
      changed = true;
    }
  }
  for (size_t e = 0; e < elements.size(); ++e) {
    auto& list = elements[e]->keypointsList;
    if (reach[e] == list.size()) continue;
    BrelUtils::BrelDebugError(
        "SetupLoadscreenSceneManager : " + ElementPlace(elements[e]->xmlNode.node) + " \"" +
        elements[e]->gameObject().name() + "\": keypoint " + std::to_string(reach[e]) +
        " waits for a release that no element gives; it ends there");
    // Drops the blocking wait and all that follows, so the element ends there instead of holding
    // up the script.
    list.resize(reach[e]);
  }
}

void SetupLoadscreenSceneManager::BuildAndPlay() {
  // Waits are cut before the player receives the elements, so it never starts one that could not
  // end.
  auto built = BuildElements(*script_);
  EndUnreleasableWaits(built);
  auto* app = AppController::Instance.get();
  // Recorded when the script is built, not when it ends, so leaving the map halfway does not bring
  // the script back for this step.
  if (HelpFunctions::IsMenu() && app && Prefs())
    Prefs()->SetInt("ShowOnMapPrescript_" + app->CurrentStep(), 1);
  BrelUtils::BrelDebugOut("AddRange newItems");
  auto* player = Player();
  if (player) {
    player->AddActiveElements(built);
    if (!eventName.empty()) player->SetScriptName(eventName);
    // While the cross-promo panel is up on the pre-menu, the elements are handed over but not
    // started here.
    if (!HelpFunctions::IsPreMenu() || !player->CrossPromoPanelActive()) {
      player->StartAllAnimations();
      BrelUtils::BrelDebugOut("StartAllAnimations");
      // Only ending elements ask for the end: a script with none would never end.
      if (built.empty()) player->CheckForEndOfAllAnimations();
    }
  }
}

REGISTER_COMPONENT(SetupLoadscreenSceneManager);

}  // namespace hr
