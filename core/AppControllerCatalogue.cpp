/*
 * Turns the map catalogue, the level files and the shelf file into the answers the rest of the
 * game asks about a location. ParseCatalogue fills locations_ in document order, and ReadLocation
 * then builds one LevelsData record per distinct name, whose LevelIndex is the position in
 * locations_. Some getters answer from those records, some from the catalogue elements, and a few
 * static ones read a level file again at each call. Shelf rewards sit in a cache shared by the
 * static achievement queries. FillLevelsData has to run first, or the catalogue and record lookups
 * find nothing.
 */
#include <cctype>
#include <charconv>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/XmlResource.h"
#include "platform/base/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hr {
namespace {

using LevelType = GameSettings::LevelType;

constexpr const char* kCataloguePath = "Images/Map/gamemap";
constexpr const char* kStandPath = "Images/Map/stand";

// The shelf rewards of the last good reading of the shelf file.
struct Reward {
  std::string location, name;
  std::string timeout;
};
// Kept outside the controller because the static reward queries have no instance to hold it.
std::vector<Reward>& RewardCache() {
  static std::vector<Reward> cache;
  return cache;
}

// Reads the shelf file into the cache; false when it could not be used this time.
bool ReadRewards() {
  pugi::xml_document doc;
  auto r = XmlResource::Read(kStandPath, doc);
  // A missing shelf file counts as success: the game may have no shelf. The cache is left as it
  // was, not emptied.
  if (!r.found) return true;
  if (!r.error.empty()) {
    BrelUtils::BrelDebugError(std::string("In: ") + kStandPath + " error: " + r.error);
    return false;
  }
  // Reached only after a clean parse, so a broken file leaves the rewards of the last good reading
  // in place.
  std::vector<Reward> rewards;
  for (auto& n : doc.select_nodes("//reward")) {
    auto e = n.node();
    rewards.push_back({e.attribute("location").value(), e.attribute("name").value(),
                       e.attribute("timeout").value()});
  }
  RewardCache() = std::move(rewards);
  return true;
}

// A filled cache is used as it stands. An empty one is read again at each call, so a shelf without
// rewards costs a reading every time, but a file that failed once gets another chance.
bool RewardsReady() { return !RewardCache().empty() || ReadRewards(); }

// The names and digits are compared whole and with case, so "Pairs" is not "pairs" and ends as
// Other. Only the puzzle words may stand anywhere in the text. An empty or unknown type, such as
// "4", is Other too.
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
  // An absent attribute is normal and gives the default without a log line.
  if (!a) return fallback;
  std::string_view text = a.value();
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: "abc", an empty text or a number too large for int sets ec, while
  // "12px" parses as 12 and shows only in end stopping early. A leading space or plus sign is
  // refused as well.
  if (ec != std::errc() || end != text.data() + text.size()) {
    BrelUtils::BrelDebugError("AppCtrl: " + std::string(where) + ": " + a.name() +
                              " is not a whole number: \"" + std::string(text) + "\"");
    return fallback;
  }
  return value;
}

// The scene's attribute, in either spelling, goes before an element anywhere in the document.
// Nothing said means true, but once something is said only "1" means true: drawInactive="true"
// gives false.
bool DrawInactiveOf(const pugi::xml_document& doc, const pugi::xml_node& scene) {
  if (auto a = scene.attribute("drawInactive")) return std::string_view(a.value()) == "1";
  if (auto a = scene.attribute("drawinactive")) return std::string_view(a.value()) == "1";
  if (auto n = doc.select_node("//drawInactive"))
    return std::string_view(n.node().attribute("value").value()) == "1";
  return true;
}

const char* LevelTypeName(LevelType t) {
  auto names = EnumNames<LevelType>::names();
  // The enumerator's number is the index into the names, so a new level type needs its entry
  // there.
  return names[size_t(t)].data();
}

// Cuts at the last dot only: "theme.ogg" becomes "theme", "a.b.ogg" becomes "a.b", and a name
// without a dot is kept whole.
std::string FileStem(std::string_view file) {
  auto dot = file.rfind('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

std::string SoundIfExists(const std::string& path) {
  return HelpFunctions::CheckForExist(path) ? path : std::string();
}

// Compares byte by byte, which suits plain words such as "no". The casts matter: std::tolower is
// undefined for a negative char.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

void AppController::ParseCatalogue() {
  auto doc = std::make_shared<pugi::xml_document>();
  auto r = XmlResource::Read(kCataloguePath, *doc);
  // Judged on whatever was parsed, since an error and usable locations can come together. That
  // case is logged and the game goes on with them; only a catalogue without any named location
  // falls back to the build list.
  const bool located = doc->select_node("//location[@name]");
  // A broken catalogue still gives the locations before the fault.
  if (!r.error.empty() && located)
    BrelUtils::BrelDebugError(std::string("In: ") + kCataloguePath + " error: " + r.error);
  if (!located) {
    // Without a location the map has nothing to open: the scenes of the build list are played,
    // in their order, with the defaults of every value.
    const std::string why = !r.found          ? "the file is missing or cannot be read"
                            : r.error.empty() ? "no location element with a name"
                                              : r.error + ", and no location before it";
    BrelUtils::BrelDebugError(std::string("In: ") + kCataloguePath + " error: " + why +
                              "; the locations of the build list are played");
    // An existing root is reused, so what it already holds, such as its music settings, stays
    // beside the added locations.
    auto root = doc->child("gamemap") ? doc->child("gamemap") : doc->append_child("gamemap");
    if (auto* scenes = SceneManager::Current()) {
      // With six scenes i runs from 2 to 4 and gives three locations. Writing i + 1 on the left
      // avoids size() - 1, which would wrap around for an empty list.
      const auto& list = scenes->buildList();
      // After "PreMenu" and "MainMenu", before "LoadScreen".
      for (size_t i = 2; i + 1 < list.size(); ++i)
        root.append_child("location").append_attribute("name") = list[i].c_str();
    }
  }
  xmlGamemap = doc;
  SetSkipMap();
  // The nodes are only handles into the document that xmlGamemap owns, so the list is rebuilt
  // whenever that document is replaced. Locations without a name are kept too and take up an
  // index.
  locations_.clear();
  for (auto& n : xmlGamemap->select_nodes("//location")) locations_.push_back(n.node());
}

// Can only switch skipping off: a missing map element, a missing attribute or any other text
// leaves isSkipMap as it was, true by default.
void AppController::SetSkipMap() {
  if (!xmlGamemap) return;
  auto map = xmlGamemap->select_node("//map").node();
  std::string_view skip = map.attribute("skip_map").value();
  if (skip == "no" || skip == "false") isSkipMap = false;
}

void AppController::FillLevelsData() {
  ParseCatalogue();
  // A repeated call parses the catalogue again but keeps the records already built, so the level
  // files are read only while LevelsData is empty.
  if (!xmlGamemap || !LevelsData.empty()) return;
  RewardCache().clear();  // a new run reads the shelf again
  for (size_t i = 0; i < locations_.size(); ++i) ReadLocation(locations_[i], static_cast<int>(i));
}

void AppController::ReadLocation(const pugi::xml_node& location, int index) {
  std::string name = location.attribute("name").value();
  if (name.empty()) return;
  std::string descPath = "Levels/" + name;
  // This one value comes from the catalogue's element; the other numbers below come from the
  // level's own file.
  int roundToMax = IntAttribute(location.attribute("roundToMax"), 12, kCataloguePath);
  pugi::xml_document doc;
  auto r = XmlResource::Read(descPath, doc);
  auto scene = doc.select_node("//scene").node();
  if (!r.error.empty() && scene)
    BrelUtils::BrelDebugError("In: " + descPath + " error: " + r.error);
  if (!scene) {
    // Unknown to the controller, the location's map button would lead nowhere: it plays as
    // a find scene with the defaults of every value.
    const std::string why = !r.found          ? "the file is missing or cannot be read"
                            : r.error.empty() ? "no scene element"
                                              : r.error + ", and no scene element before it";
    BrelUtils::BrelDebugError("In: " + descPath + " error: " + why +
                              "; the location plays with default values");
    // With a bare scene element the reads below need no special case: each attribute is absent and
    // takes its default.
    scene = doc.append_child("level").append_child("scene");
  }
  // The duplicate still holds its place in locations_, so the indices of later locations do not
  // shift; name lookups in LevelsData lead to the first entry.
  if (LevelsData.count(name)) {
    BrelUtils::BrelDebugError("AppCtrl: location \"" + name +
                              "\" is listed twice; the first entry is kept");
    return;
  }
  // The scene's attribute wins over the element's count. A malformed attribute gives -1 and the
  // element is not tried.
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
  // The name is moved only here, after the log line above has used it.
  LevelsData.emplace(std::move(name), std::move(p));
}

// An index out of range gives an empty node. Its attributes read as absent, so the getters built
// on this return their defaults without a bounds check of their own.
pugi::xml_node AppController::LocationElement(std::string_view levelName) const {
  int index = HelpFunctions::GetLocationIndex(levelName);
  if (index < 0 || index >= LocationCount()) return {};
  return locations_[size_t(index)];
}

std::optional<LevelParameters> AppController::GetLevelParameters(std::string_view levelName) const {
  if (levelName.empty()) return std::nullopt;
  if (auto it = LevelsData.find(levelName); it != LevelsData.end()) return it->second;
  BrelUtils::BrelDebugError("AppCtrl: getLevelParameters failed to load params for level \"" +
                            std::string(levelName) + "\"");
  // The optional is filled even for an unknown name, so a caller must look at LevelIndex, which is
  // -1 here, to tell it from a real level. GetFolderNameForLevel counts on the empty folder name.
  return LevelParameters(-1, "", LevelType::Other, -1, -1, -1, -1, -1, false, 0);
}

int AppController::GetIndexByLevelName(std::string_view levelName) const {
  if (levelName.empty()) return -1;
  auto it = LevelsData.find(levelName);
  return it == LevelsData.end() ? -1 : it->second.LevelIndex;
}

// Takes a position in the catalogue, not a scene number: the first location is 0 here but 2 in
// GetMusicForLevel. A location without a name gives an empty text.
std::string AppController::GetLevelNameByIndex(int locationIndex) const {
  if (locationIndex < 0 || locationIndex >= LocationCount()) return {};
  return locations_[size_t(locationIndex)].attribute("name").value();
}

std::vector<std::string> AppController::GetEachLocationsName() const {
  std::vector<std::string> names;
  for (const auto& l : locations_)
    if (auto a = l.attribute("name")) names.emplace_back(a.value());
  return names;
}

// The first match wins. Testing that the attribute exists keeps an empty levelName from matching a
// location that has no name.
std::string AppController::GetXMLFileNameByLevelName(std::string_view levelName) const {
  for (const auto& l : locations_)
    if (l.attribute("name") && levelName == l.attribute("name").value())
      return l.attribute("file").value();
  return {};
}

// Unlike GetLevelParameters, an unknown level is answered with Other and no error in the log.
GameSettings::LevelType AppController::GetLevelTypeByLevelName(std::string_view levelName) const {
  auto it = LevelsData.find(levelName);
  return levelName.empty() || it == LevelsData.end() ? LevelType::Other : it->second.LevelType;
}

// Three sources in falling order: forceLoadMap always shows the map, then the scene's own file
// decides, and only when that says nothing does the catalogue's isSkipMap count.
bool AppController::IsSkipMap() const {
  if (forceLoadMap) return false;
  switch (GetSkipMapForLevel(HelpFunctions::GetSceneName(-1))) {
    case 0: return false;
    case 1: return true;
    default: return isSkipMap;
  }
}

int AppController::GetSkipMapForLevel(std::string_view levelName) {
  std::string path = "Levels/" + std::string(levelName);
  pugi::xml_document doc;
  auto r = XmlResource::Read(path, doc);
  if (!r.found) return 2;
  // Logged but not fatal: if the scene element was parsed before the fault, its attribute is still
  // used.
  if (!r.error.empty()) Log::Error("In: " + path + " error: " + r.error);
  std::string_view skip = doc.select_node("//scene").node().attribute("skip_map").value();
  if (skip == "no" || skip == "false") return 0;
  if (skip == "yes" || skip == "true") return 1;
  return 2;
}

// The catalogue names a file and the game wants a resource path: defaultback="theme.ogg" gives
// "Sounds/theme", or an empty text when no such resource exists.
std::string AppController::GetMenuBackgroundMusic() const {
  if (!xmlGamemap) return {};
  auto sounds = xmlGamemap->select_node("//sounds").node();
  auto file = sounds.attribute("defaultback");
  if (!file) return {};
  return SoundIfExists("Sounds/" + FileStem(file.value()));
}

std::string AppController::GetMusicForLevel(int levelNum) const {
  // Scenes 0 and 1 are the menus, so locations start at 2. With ten locations, 2 to 11 are levels,
  // where 2 reads locations_[0] and 11 reads locations_[9]; any other number gets the menu music.
  if (!xmlGamemap || levelNum <= 1 || levelNum >= LocationCount() + 2)
    return GetMenuBackgroundMusic();
  auto sound = locations_[size_t(levelNum - 2)].attribute("sound");
  if (!sound) return GetMenuBackgroundMusic();
  std::string path = "Sounds/" + FileStem(sound.value());
  // Asking for the music already playing neither writes the preference nor logs again.
  if (PlayingMusic() != path) {
    // The audio starts the next launch with it.
    if (Engine::prefs) Engine::prefs->SetString("BackgroundSourceClip", path);
    BrelUtils::BrelDebugOut("load music from " + path);
  }
  return SoundIfExists(path);
}

// Only a location marked bridge="yes" goes without the end screen; a name not in the catalogue has
// one.
bool AppController::ShowEndscreen(std::string_view levelName) const {
  for (const auto& l : locations_)
    if (l.attribute("name") && levelName == l.attribute("name").value() &&
        std::string_view(l.attribute("bridge").value()) == "yes")
      return false;
  return true;
}

// On unless the level file says "no", in upper or lower case; a missing file or attribute leaves
// it on.
bool AppController::ShowAutoWellDoneForLevel(std::string_view sceneName) {
  pugi::xml_document doc;
  if (!XmlResource::Read("Levels/" + std::string(sceneName), doc).found) return true;
  auto a = doc.select_node("//scene").node().attribute("auto_welldone");
  return !(a && EqualsNoCase(a.value(), "no"));
}

std::string AppController::GetFolderNameForLevel(std::string_view levelName) {
  auto* app = Instance.get();
  auto params = app ? app->GetLevelParameters(levelName) : std::nullopt;
  // A record for an unknown level has an empty folder name, so it passes this line and the level
  // file is asked instead.
  if (params && !params->FolderName.empty()) return params->FolderName;
  // Null means an empty level name or no controller yet; the file is still tried after the
  // warning.
  if (!params)
    Log::Warning("LevelParameters for " + std::string(levelName) +
                 " doesn't contain Folder information");
  std::string path = "Levels/" + std::string(levelName);
  pugi::xml_document doc;
  auto r = XmlResource::Read(path, doc);
  if (!r.found) return {};
  if (!r.error.empty()) BrelUtils::BrelDebugError("In: " + path + " error: " + r.error);
  // The scene's attribute wins even when empty; the text of the first name element is used only
  // when the attribute is absent.
  if (auto a = doc.select_node("//scene").node().attribute("name")) return a.value();
  return doc.select_node("//name").node().text().get();
}

// Without a value the level needs 0 here, while the counts below give -1, which keeps "not given"
// apart from a real zero.
int AppController::GetPassForLevel(std::string_view levelName) const {
  return IntAttribute(LocationElement(levelName).attribute("pass"), 0, kCataloguePath);
}

std::string AppController::GetLevelNameKeyForLevel(std::string_view levelName) const {
  return LocationElement(levelName).attribute("readableTitle").value();
}

int AppController::GetMaxItemsForLevel(std::string_view levelName) const {
  return IntAttribute(LocationElement(levelName).attribute("activeItemsCount"), -1, kCataloguePath);
}

int AppController::GetMaxCollectiblesForLevel(std::string_view levelName) const {
  return IntAttribute(LocationElement(levelName).attribute("collectiblesCount"), -1,
                      kCataloguePath);
}

int AppController::GetPreviousStarsForLevel(std::string_view levelName) const {
  return IntAttribute(LocationElement(levelName).attribute("previousStars"), -1, kCataloguePath);
}

std::vector<int> AppController::GetTimeoutForLevel(std::string_view levelName) {
  std::vector<int> timeouts;
  // Reads the shelf file afresh at each call, whatever the cache holds, and gives an empty list
  // when that fails, even if older rewards are still cached.
  if (!ReadRewards()) return timeouts;
  for (const auto& r : RewardCache()) {
    // Rewards without a timeout leave no gap in the result, so its positions do not match the
    // location's rewards one to one. A malformed timeout is logged and left out too.
    if (r.timeout.empty() || r.location != levelName) continue;
    if (auto t = HelpFunctions::ParseInteger(r.timeout))
      timeouts.push_back(*t);
    else
      BrelUtils::BrelDebugError(std::string("AppCtrl: ") + kStandPath +
                                ": timeout is not a whole number: \"" + r.timeout + "\"");
  }
  return timeouts;
}

int AppController::GetAchievementsCount(std::string_view levelName) {
  if (!RewardsReady()) return 0;
  int count = 0;
  // Each comparison adds 1 or 0. Entries are not checked for repeats, so a reward listed twice
  // counts twice.
  for (const auto& r : RewardCache()) count += r.location == levelName;
  return count;
}

bool AppController::HaveAchievements(std::string_view levelName) {
  // In a menu the level name is not looked at.
  if (HelpFunctions::IsMenu()) return true;
  return GetAchievementsCount(levelName) > 0;
}

// Location and name must both match exactly, so the same reward name at another location does not
// count.
bool AppController::CheckAchievement(std::string_view itemName, std::string_view levelName) {
  if (!RewardsReady()) return false;
  for (const auto& r : RewardCache())
    if (r.location == levelName && r.name == itemName) return true;
  return false;
}

}  // namespace hr
