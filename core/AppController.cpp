#include "core/AppController.h"

#include <charconv>

#include "core/BrelPlayer.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/XmlText.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"

namespace hr {
namespace {

using LevelType = GameSettings::LevelType;

constexpr const char* kCataloguePath = "Images/Map/gamemap";

// The XML text of a resource; parse errors are the caller's to report.
std::optional<std::string> ResourceText(std::string_view path) {
  if (!Engine::resources) return std::nullopt;
  return Engine::resources->LoadText(path);
}

LevelType LevelTypeOf(std::string_view gameType) {
  if (gameType == "list" || gameType == "0" || gameType == "contour" || gameType == "1")
    return LevelType::Find;
  if (gameType == "pairs" || gameType == "2") return LevelType::FindPair;
  if (gameType == "differences" || gameType == "diff" || gameType == "3")
    return LevelType::Difference;
  if (gameType.find("rotation") != std::string_view::npos ||
      gameType.find("swapable") != std::string_view::npos || gameType == "5")
    return LevelType::Puzzle;
  return LevelType::Other;
}

// A whole decimal number; a malformed one keeps the default and says where it was.
int IntAttribute(const pugi::xml_attribute& a, int fallback, std::string_view where) {
  if (!a) return fallback;
  std::string_view text = a.value();
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    BrelUtils::BrelDebugError("AppCtrl: " + std::string(where) + ": " + a.name() +
                              " is not a whole number: \"" + std::string(text) + "\"");
    return fallback;
  }
  return value;
}

bool DrawInactiveOf(const pugi::xml_document& doc, const pugi::xml_node& scene) {
  if (auto a = scene.attribute("drawInactive")) return std::string_view(a.value()) == "1";
  if (auto a = scene.attribute("drawinactive")) return std::string_view(a.value()) == "1";
  if (auto n = doc.select_node("//drawInactive"))
    return std::string_view(n.node().attribute("value").value()) == "1";
  return true;
}

const char* LevelTypeName(LevelType t) {
  auto names = EnumNames<LevelType>::names();
  return names[size_t(t)].data();
}

}  // namespace

void AppController::Awake() {
  if (Instance.get() && Instance.get() != this) {
    gameObject().Destroy();
    return;
  }
  Instance = this;
  isDebugBuild = Log::IsDevelopmentBuild();
  BrelUtils::BrelDebugOut("AppCtrl: Awake");
  brelPlayer_ = GetComponent<hr::BrelPlayer>();
  tagsManager_ = GetComponent<hr::TAGsManager>();
  FillLevelsData();
  BrelUtils::BrelDebugOut("AppCtrl: Awake end");
}

void AppController::Start() {
  BrelUtils::BrelDebugOut("AppCtrl: Start");
  // The one controller lives for the whole run.
  gameObject().DontDestroyOnLoad();
}

hr::TAGsManager* AppController::TAGsManager() {
  if (!tagsManager_) tagsManager_ = GetComponent<hr::TAGsManager>();
  return tagsManager_.get();
}

hr::BrelPlayer* AppController::BrelPlayer() {
  if (!brelPlayer_) brelPlayer_ = GetComponent<hr::BrelPlayer>();
  return brelPlayer_.get();
}

void AppController::ParseCatalogue() {
  auto text = ResourceText(kCataloguePath);
  if (!text) return;
  xmlGamemap = std::make_shared<pugi::xml_document>();
  // The catalogue's parse errors are dropped: an unreadable catalogue is an empty one.
  if (LoadXmlText(*xmlGamemap, *text).empty()) {
    SetSkipMap();
  } else {
    xmlGamemap->reset();
  }
  locations_.clear();
  for (auto& n : xmlGamemap->select_nodes("//location")) locations_.push_back(n.node());
}

void AppController::SetSkipMap() {
  auto map = xmlGamemap->select_node("//map").node();
  std::string_view skip = map.attribute("skip_map").value();
  if (skip == "no" || skip == "false") isSkipMap = false;
}

void AppController::FillLevelsData() {
  ParseCatalogue();
  if (!xmlGamemap || !LevelsData.empty()) return;
  for (size_t i = 0; i < locations_.size(); ++i) ReadLocation(locations_[i], static_cast<int>(i));
}

void AppController::ReadLocation(const pugi::xml_node& location, int index) {
  std::string name = location.attribute("name").value();
  if (name.empty()) return;
  std::string descPath = "Levels/" + name;
  int roundToMax = IntAttribute(location.attribute("roundToMax"), 12, kCataloguePath);
  auto text = ResourceText(descPath);
  if (!text) return;
  pugi::xml_document doc;
  if (auto error = LoadXmlText(doc, *text); !error.empty())
    BrelUtils::BrelDebugError("In: " + descPath + " error: " + error);
  auto scene = doc.select_node("//scene").node();
  if (!scene) return;
  if (LevelsData.count(name)) {
    BrelUtils::BrelDebugError("AppCtrl: location \"" + name +
                              "\" is listed twice; the first entry is kept");
    return;
  }
  int itemsToFind = -1;
  if (auto a = scene.attribute("items_to_find"))
    itemsToFind = IntAttribute(a, -1, descPath);
  else if (auto n = doc.select_node("//items_to_find"))
    itemsToFind = IntAttribute(n.node().attribute("count"), -1, descPath);
  LevelParameters p(
      index, scene.attribute("name").value(), LevelTypeOf(scene.attribute("game_type").value()),
      IntAttribute(scene.attribute("baseScore"), -1, descPath),
      IntAttribute(scene.attribute("baseTime"), -1, descPath),
      IntAttribute(scene.attribute("itemScore"), -1, descPath), itemsToFind, roundToMax,
      DrawInactiveOf(doc, scene), IntAttribute(scene.attribute("drawInactiveLimit"), 0, descPath));
  BrelUtils::BrelDebugOut(
      "Add LevelParameters for level " + name + " (index=" + std::to_string(index) +
      ", folderName=" + p.FolderName + ", levelType=" + LevelTypeName(p.LevelType) +
      ", baseScore=" + std::to_string(p.BaseScore) + ", baseTime=" + std::to_string(p.BaseTime) +
      ", itemScore=" + std::to_string(p.ItemScore) + ", itemsToFind=" +
      std::to_string(p.ItemsToFind) + ", roundToMax=" + std::to_string(p.RoundToMax) +
      ", drawInactive=" + (p.DrawInactive ? "True" : "False") +
      ", drawInactiveLimit=" + std::to_string(p.DrawInactiveLimit) + ") to LevelsData");
  LevelsData.emplace(std::move(name), std::move(p));
}

int AppController::GetIndexByLevelName(std::string_view levelName) const {
  if (levelName.empty()) return -1;
  auto it = LevelsData.find(levelName);
  return it == LevelsData.end() ? -1 : it->second.LevelIndex;
}

std::string AppController::GetLevelNameByIndex(int locationIndex) const {
  if (locationIndex < 0 || locationIndex >= static_cast<int>(locations_.size())) return {};
  return locations_[size_t(locationIndex)].attribute("name").value();
}

void AppController::UpdateMetaData() {
  auto* crash = Engine::services ? Engine::services->crashReporter.get() : nullptr;
  if (!crash) return;
  auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
  std::map<std::string, std::string> stats;
  stats["currentSceneName"] = HelpFunctions::GetSceneName(-1);
  stats["levelToLoad"] = loadSceneInProgress ? HelpFunctions::GetSceneName(levelToLoad) : "";
  stats["loadSceneInProgress"] = flag(loadSceneInProgress);
  // No advertising component yet: nothing is loaded or showing.
  for (auto key :
       {"adsInProcess", "rewardLoaded", "BannerLoaded", "intLoaded", "intHighLoaded",
        "intHighestLoaded", "isRequestInterstitialInProcess", "isRequestRewardedVideoInProcess"})
    stats[key] = flag(false);
  crash->ReplaceSection("GameStats", std::move(stats));
}

REGISTER_COMPONENT(AppController);

}  // namespace hr
