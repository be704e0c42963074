/*
 * Stores and reads the player's progress per location in the preferences: stars, pass counts,
 * played items and timed finds. Keys are built from a prefix and the level name. For values that
 * were once keyed by scene index, the getter first copies the old entry to the name key and then
 * reads it, so setters that build on a stored value must go through that getter before they write.
 * Without a store, reads give their defaults and writes do nothing, apart from the achievement
 * count, which goes through AppController while that exists.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/GameLogicRegistry.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"

namespace hr {
namespace {

// These prefixes are part of the saved data: changing one makes the progress already stored under
// it unreachable.
const std::string kStars = "Stars_L";
const std::string kPasses = "FindGame";
const std::string kPlayed = "PlayedItems_";
const std::string kPlayedCount = "PlayedItemsCount_";
const std::string kPoolSize = "MaxPlayedItemsCount_";
const std::string kFoundInTime = "FindInTime";
const std::string kMaxStarsAchievement = "AchivMaxStarsLevels";
constexpr int kPoolNotCounted = 999;

// Tests and tools run without a store; every read then gives its default.
Preferences* Store() { return Engine::prefs; }

// The number is the one GetLevelIndexByNameAfterUpdate gives: index 3 becomes 5, so stars were
// kept under "Stars_L5".
std::string OldKey(const std::string& prefix, std::string_view levelName,
                   std::string_view suffix = {}) {
  return prefix + std::to_string(HelpFunctions::GetLevelIndexByNameAfterUpdate(levelName)) +
         std::string(suffix);
}

std::string NameKey(const std::string& prefix, std::string_view levelName,
                    std::string_view suffix = {}) {
  return prefix + std::string(levelName) + std::string(suffix);
}

// Older versions keyed progress by scene index; their value moves to the name key once.
enum class Kind { Int, Float, Text };
void CopyOldKey(const std::string& oldKey, const std::string& nameKey, Kind kind) {
  auto* p = Store();
  // An existing name key wins, so newer progress is not overwritten by the old entry. The old
  // entry itself is left in place.
  if (!p || !p->HasKey(oldKey) || p->HasKey(nameKey)) return;
  switch (kind) {
    case Kind::Int: p->SetInt(nameKey, p->GetInt(oldKey)); break;
    case Kind::Float: p->SetFloat(nameKey, p->GetFloat(oldKey)); break;
    case Kind::Text: p->SetString(nameKey, p->GetString(oldKey)); break;
  }
}

int ReadInt(const std::string& key, int def) { return Store() ? Store()->GetInt(key, def) : def; }

void RaiseInt(const std::string& key, int by = 1) {
  if (Store()) Store()->SetInt(key, Store()->GetInt(key, 0) + by);
}

// Through the controller's value while it exists.
void RaiseMaxStarsAchievement() {
  if (auto* app = AppController::Instance.get())
    app->AchivMaxStarsLevels(app->AchivMaxStarsLevels() + 1);
  else
    RaiseInt(kMaxStarsAchievement);
}

// Sums of tenths drift in binary floats; stored stars stay on the tenth.
float RoundToTenth(float v) { return std::round(v * 10.0f) / 10.0f; }

}  // namespace

int HelpFunctions::GetLevelIndexByNameAfterUpdate(std::string_view levelName) {
  auto* app = AppController::Instance.get();
  // Without a controller the result is -1 + 2 = 1.
  return (app ? app->GetIndexByLevelName(levelName) : -1) + 2;
}

float HelpFunctions::GetStarsForLevel(std::string_view levelName) {
  auto key = NameKey(kStars, levelName);
  CopyOldKey(OldKey(kStars, levelName), key, Kind::Float);
  // -1 marks a location with no stars stored, which differs from a stored 0.
  return Store() ? Store()->GetFloat(key, -1.0f) : -1.0f;
}

void HelpFunctions::SetStarsForLevel(std::string_view levelName, float stars) {
  auto* p = Store();
  if (!p) return;
  // Must come before any write: it also brings over a value under the old key, which would be
  // ignored once the name key exists.
  float old = GetStarsForLevel(levelName);
  auto key = NameKey(kStars, levelName);
  const float max = GameSettings::starsMax;
  if (!GameSettings::useNewStarsLogic) {
    // The old value is compared too, so that replaying a location already at three stars does not
    // raise the achievement again.
    if (stars == 3.0f && old != 3.0f) RaiseMaxStarsAchievement();
    if (stars > old) p->SetFloat(key, stars);
    return;
  }
  // A full location stays as it is, which also keeps its achievement from being counted twice.
  if (old >= max) return;
  // In this mode stars add up over passes. With 1.2 stored, a pass worth 0.75 is rounded up to 0.8
  // and the total becomes 2.0. A stored -1 is taken as 0, so that the first pass is not reduced.
  float gain = std::ceil(stars * 10.0f) / 10.0f;
  float total = RoundToTenth(gain + std::max(old, 0.0f));
  // A never-finished location (-1) that reaches the top in one pass counts as well.
  if (total >= max) RaiseMaxStarsAchievement();
  p->SetFloat(key, std::min(max, total));
}

int HelpFunctions::GetPassCountForLevel(std::string_view levelName) {
  return ReadInt(NameKey(kPasses, levelName), 0);
}

// The default of -1 stands for a locked mode, 0 for one that is unlocked but not yet passed.
int HelpFunctions::GetPassCountForLevel(std::string_view levelName, GameType type) {
  return ReadInt(NameKey("", levelName, "_mode" + std::string(GameTypeName(type))), -1);
}

void HelpFunctions::SetPassCountForLevel(std::string_view levelName) {
  // The overall count goes up for every pass; the count per mode below needs modes switched on and
  // a current game type.
  RaiseInt(NameKey(kPasses, levelName));
  if (!GameSettings::haveModes || !Store()) return;
  auto mode = GameLogicRegistry::CurrentGameType();
  if (!mode) return;
  auto key = NameKey("", levelName, "_mode" + std::string(GameTypeName(*mode)));
  int passes = Store()->GetInt(key, 0);
  // A locked mode that was played counts as unlocked with one pass.
  Store()->SetInt(key, passes < 0 ? 1 : passes + 1);
}

// Writes 0 whatever was there, so a mode that already has passes would start counting afresh.
void HelpFunctions::UnlockModeForLevel(std::string_view levelName, GameType type) {
  if (Store())
    Store()->SetInt(NameKey("", levelName, "_mode" + std::string(GameTypeName(type))), 0);
}

std::vector<std::string> HelpFunctions::GetPlayedItemsForLevel(std::string_view levelName) {
  auto key = NameKey(kPlayed, levelName);
  CopyOldKey(OldKey(kPlayed, levelName), key, Kind::Text);
  std::vector<std::string> names;
  if (!Store()) return names;
  std::string text = Store()->GetString(key);
  size_t start = 0;
  // Empty pieces are skipped, so the comma SetPlayedItemsForLevel leaves at the end adds no name:
  // "cup,key," gives two. Names must not contain a comma themselves, or they come back split.
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    if (comma > start) names.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

// Raises a counter for each distinct name and appends those not yet stored. With "cup," stored and
// cup, key, key passed in, the counters of cup and key rise by one each, "key," is appended and
// the item count grows by one.
void HelpFunctions::SetPlayedItemsForLevel(std::string_view levelName,
                                           const std::vector<std::string>& names) {
  auto* p = Store();
  if (!p) return;
  // This read also moves an old list to the name key, so the append further down extends it
  // instead of starting a new one.
  auto stored = GetPlayedItemsForLevel(levelName);
  std::set<std::string, std::less<>> known(stored.begin(), stored.end());
  std::set<std::string, std::less<>> seenThisCall;
  std::string additions;
  int added = 0;
  for (const auto& name : names) {
    // An object named twice in one scene was still played once.
    if (!seenThisCall.insert(name).second) continue;
    RaiseInt(NameKey("", levelName, "_" + name));
    if (known.count(name)) continue;
    additions += name + ",";
    ++added;
  }
  BrelUtils::BrelDebugOut("saved played items: " + additions);
  auto key = NameKey(kPlayed, levelName);
  p->SetString(key, p->GetString(key) + additions);
  // The count getter runs before SetInt and copies an old count first; writing first would hide
  // that count for good.
  p->SetInt(NameKey(kPlayedCount, levelName), added + GetPlayedItemsCountForLevel(levelName));
}

int HelpFunctions::GetPlayedItemsCountForLevel(std::string_view levelName) {
  auto key = NameKey(kPlayedCount, levelName);
  CopyOldKey(OldKey(kPlayedCount, levelName), key, Kind::Int);
  return ReadInt(key, 0);
}

int HelpFunctions::GetMaxPlayedItemsCountForLevel(std::string_view levelName) {
  auto key = NameKey(kPoolSize, levelName);
  CopyOldKey(OldKey(kPoolSize, levelName), key, Kind::Int);
  // A pool whose size was never stored reads as 999, not as empty.
  return ReadInt(key, kPoolNotCounted);
}

void HelpFunctions::SetMaxPlayedItemsCountForLevel(std::string_view levelName, int count) {
  if (Store()) Store()->SetInt(NameKey(kPoolSize, levelName), count);
}

bool HelpFunctions::FindInTime(std::string_view levelName, int timeoutSeconds) {
  // A timeout of 0 or less uses the key without a number; otherwise every timeout has its own
  // record, such as a key ending in "30".
  std::string suffix = timeoutSeconds > 0 ? std::to_string(timeoutSeconds) : "";
  auto key = NameKey(kFoundInTime, levelName, suffix);
  CopyOldKey(OldKey(kFoundInTime, levelName, suffix), key, Kind::Int);
  return ReadInt(key, 0) == 1;
}

}  // namespace hr
