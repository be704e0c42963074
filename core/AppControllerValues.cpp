/*
 * Reads and writes the controller's settings, progress and counters through the preferences, often
 * with a cached copy in a member. Some caches hold a marker, such as -1, 0 or Null, until the
 * first read fills them; others are refreshed on each read. Without a preferences store, reads
 * fall back on defaults or the cache, and writes reach at most the cache. MuteVolume and
 * ResetProgress work by changing the caches directly, so a new cached value has to be considered
 * in ResetProgress too.
 */
#include <cstdio>
#include <ctime>

#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/BrelUtils.h"
#include "core/CoinsLink.h"
#include "core/HelpFunctions.h"
#include "core/TAGsManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace hr {
namespace {

using UISizeT = GameSettings::UISize;

constexpr std::string_view kHintBonusKey = "HintBonusStartTime";

Preferences* Store() { return Engine::prefs; }
int GetInt(std::string_view key, int def = 0) { return Store() ? Store()->GetInt(key, def) : def; }
void SetInt(std::string_view key, int value) {
  if (Store()) Store()->SetInt(key, value);
}

// A stored counter that the controller refreshes on every read.
int ReadInto(int& cache, std::string_view key) { return cache = GetInt(key); }
void WriteFrom(int& cache, std::string_view key, int value) {
  cache = value;
  SetInt(key, value);
}

// A negative cache means not read yet, so 0 stays a valid volume; MuteVolume relies on both.
float ReadVolume(float& cache, std::string_view key, float def) {
  if (cache < 0) cache = Store() ? Store()->GetFloat(key, def) : def;
  return cache;
}

// Local time as "YYYY-MM-DDTHH:MM:SS", whatever the device's regional settings.
std::string FormatLocal(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return buf;
}

// The form written now, and the regional forms older versions wrote ("12/27/2026 7:56:25 PM",
// "27.12.2026 19:56:25").
std::optional<std::time_t> ParseLocal(const std::string& text) {
  // Each attempt ends in %n, which stores how far the text was read but is not counted in sscanf's
  // result; the later comparison with the text's size rejects anything left over. The separators
  // pick the form: slashes put the month first, dots the day.
  std::tm tm{};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
  char ampm[3] = {};
  bool read = false;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) ==
      6) {
    read = true;
  } else if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2s%n", &mo, &d, &y, &h, &mi, &s, ampm,
                         &used) == 7) {
    std::string_view half(ampm);
    if (h < 1 || h > 12 || (half != "AM" && half != "PM")) return std::nullopt;
    // 12 AM becomes 0, 12 PM stays 12 and 7 PM becomes 19.
    h = h % 12 + (half == "PM" ? 12 : 0);
    read = true;
  } else if (std::sscanf(text.c_str(), "%d.%d.%d %d:%d:%d%n", &d, &mo, &y, &h, &mi, &s, &used) ==
             6) {
    read = true;
  }
  if (!read || used != int(text.size()) || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 ||
      mi > 59 || s > 60)
    return std::nullopt;
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // Lets mktime work out whether daylight saving time was in force.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == std::time_t(-1)) return std::nullopt;
  return t;
}

}  // namespace

// The default is 2, the first location. A stored value of 1 or less is returned but not cached, so
// the next call asks the store again.
int AppController::LastPlayedLevel() {
  if (lastPlayedLevel <= 1) {
    int stored = GetInt("LastPlayedLevel", 2);
    if (stored > 1) lastPlayedLevel = stored;
    return stored;
  }
  return lastPlayedLevel;
}

void AppController::LastPlayedLevel(int value) {
  // The map is no place to resume at.
  if (value <= 1) return;
  WriteFrom(lastPlayedLevel, "LastPlayedLevel", value);
}

int AppController::LastPlayedGameLevel() {
  if (lastPlayedGameLevel <= 0) lastPlayedGameLevel = GetInt("LastPlayedGameLevel", 2);
  return lastPlayedGameLevel;
}

void AppController::LastPlayedGameLevel(int value) {
  WriteFrom(lastPlayedGameLevel, "LastPlayedGameLevel", value);
}

int AppController::MaxPlayedLevel() {
  if (maxPlayedLevel <= 0) maxPlayedLevel = GetInt("MaxPlayedLevel", 2);
  return maxPlayedLevel;
}

// With 7 stored and nothing read yet, a call with 5 changes nothing.
void AppController::MaxPlayedLevel(int value) {
  // Compared with what is stored, so a set before the first read never lowers it.
  if (value > MaxPlayedLevel()) WriteFrom(maxPlayedLevel, "MaxPlayedLevel", value);
}

// 0 is a real balance here, so -1 marks the unread cache.
int AppController::CoinsCount() {
  if (coinsCount == -1) coinsCount = GetInt("coinsCount", 0);
  return coinsCount;
}

// Stores the balance first, then updates the counter on screen, but only if CoinsPanel exists and
// its counter is active and enabled; the cast to Component gives access to that state.
void AppController::CoinsCount(int value) {
  WriteFrom(coinsCount, "coinsCount", value);
  auto* panel = SceneObject::Find("CoinsPanel");
  auto* counter = panel ? panel->GetComponentInChildren<CoinsLink>() : nullptr;
  if (auto* c = dynamic_cast<Component*>(counter); c && c->isActiveAndEnabled())
    counter->UpdateCoinsPanel(value);
}

float AppController::MusicVolume() {
  return ReadVolume(musicVolume, "MusicVolume", GameSettings::startMusicVolume);
}

void AppController::MusicVolume(float value) {
  musicVolume = value;
  if (Store()) Store()->SetFloat("MusicVolume", value);
}

float AppController::SoundVolume() {
  return ReadVolume(soundVolume, "SoundVolume", GameSettings::startSoundVolume);
}

void AppController::SoundVolume(float value) {
  soundVolume = value;
  if (Store()) Store()->SetFloat("SoundVolume", value);
}

// Null means not read yet. "Default" counts as Medium, and an unknown text returns Null without
// caching it, for which GetUIScale gives 1.0.
GameSettings::UISize AppController::UISize() {
  if (currentSize != UISizeT::Null) return currentSize;
  std::string stored = Store() ? Store()->GetString("UISize", "Default") : "Default";
  if (stored == "Small") return currentSize = UISizeT::Small;
  if (stored == "Big") return currentSize = UISizeT::Big;
  if (stored == "Medium" || stored == "Default") return currentSize = UISizeT::Medium;
  return UISizeT::Null;
}

// The name written must be one that the getter compares with, and value doubles as the index into
// the name table.
void AppController::UISize(GameSettings::UISize value) {
  if (Store()) Store()->SetString("UISize", EnumNames<UISizeT>::names()[size_t(value)]);
  currentSize = value;
}

// A full 24 hours must have passed, not just a change of date: a start at 20:00 still gives false
// at 19:00 the next day. A missing or unreadable start counts as ended.
bool AppController::IsDayEndedForHintBonus() {
  if (!Store() || !Store()->HasKey(kHintBonusKey)) return true;
  auto started = ParseLocal(Store()->GetString(kHintBonusKey));
  if (!started) return true;
  float hours = float(std::difftime(std::time(nullptr), *started) / 3600.0);
  return hours >= 24.0f;
}

// Starts the waiting time anew from now; the argument is not used.
void AppController::IsDayEndedForHintBonus(bool) {
  if (Store()) Store()->SetString(kHintBonusKey, FormatLocal(std::time(nullptr)));
}

std::string AppController::ScopeColor() {
  return Store() ? Store()->GetString("ScopeColor", "none") : "none";
}

void AppController::ScopeColor(std::string_view value) {
  if (Store()) Store()->SetString("ScopeColor", value);
}

int AppController::PlayerRatedGame() { return ReadInto(playerRatedGame, "PlayerRatedGame"); }
void AppController::PlayerRatedGame(int v) { WriteFrom(playerRatedGame, "PlayerRatedGame", v); }
int AppController::ScenesPlayedFromLastAD() {
  return ReadInto(scenesPlayedFromLastAD, "ScenesPlayedFromLastAD");
}
void AppController::ScenesPlayedFromLastAD(int v) {
  WriteFrom(scenesPlayedFromLastAD, "ScenesPlayedFromLastAD", v);
}
int AppController::PlayedLevelsRateCount() {
  return ReadInto(playedLevelsRateCount, "PlayedLevelsRateCount");
}
void AppController::PlayedLevelsRateCount(int v) {
  WriteFrom(playedLevelsRateCount, "PlayedLevelsRateCount", v);
}
int AppController::SessionCount() { return GetInt("SessionsCount"); }
void AppController::SessionCount(int v) { SetInt("SessionsCount", v); }
int AppController::AchivMaxStarsLevels() {
  return ReadInto(achivMaxStarsLevels, "AchivMaxStarsLevels");
}
void AppController::AchivMaxStarsLevels(int v) {
  WriteFrom(achivMaxStarsLevels, "AchivMaxStarsLevels", v);
}
int AppController::AchivLevelsWithoutHint() {
  return ReadInto(achivLevelsWithoutHint, "AchivLevelsWithoutHint");
}
void AppController::AchivLevelsWithoutHint(int v) {
  WriteFrom(achivLevelsWithoutHint, "AchivLevelsWithoutHint", v);
}
int AppController::AchivLevelsWithoutBlackScreen() {
  return ReadInto(achivLevelsWithoutBlackScreen, "AchivLevelsWithoutBlackScreen");
}
void AppController::AchivLevelsWithoutBlackScreen(int v) {
  WriteFrom(achivLevelsWithoutBlackScreen, "AchivLevelsWithoutBlackScreen", v);
}
bool AppController::ShallShowLeaderboard() { return GetInt("ShowLeaderboard") != 0; }
void AppController::ShallShowLeaderboard(bool v) {
  if (v != ShallShowLeaderboard()) SetInt("ShowLeaderboard", v ? 1 : 0);
}

// Muting sets the caches to 0 and leaves the stored volumes alone; unmuting marks them unread, and
// the two getters fetch the stored values again. UpdateVolumes comes last, once the caches hold
// the new values.
void AppController::MuteVolume(bool mute) {
  if (mute) {
    musicVolume = soundVolume = 0;
  } else {
    musicVolume = soundVolume = -1;
    MusicVolume();
    SoundVolume();
  }
  if (auto* audio = AudioManager()) audio->UpdateVolumes(false);
}

float AppController::GetUIScale() {
  switch (UISize()) {
    case UISizeT::Small: return 0.4f;
    case UISizeT::Medium: return 0.6f;
    case UISizeT::Big: return 0.8f;
    default: return 1.0f;
  }
}

// Expects the store to be emptied beforehand: a cache of 0 or -1 only makes the next read go to
// the store, where maxPlayedLevel then finds nothing and falls back to 2. The two last-played
// values are written as 2 at once.
void AppController::ResetProgress() {
  maxPlayedLevel = 0;
  LastPlayedLevel(2);
  LastPlayedGameLevel(2);
  if (hasRoute) {
    currentStep.clear();
    currentStepIndex = -1;
  }
  // The store was emptied: caches kept from before would write old values back later.
  coinsCount = -1;
  musicVolume = soundVolume = -1;
  currentSize = UISizeT::Null;
  playedLevelsRateCount = playerRatedGame = scenesPlayedFromLastAD = 0;
  achivMaxStarsLevels = achivLevelsWithoutHint = achivLevelsWithoutBlackScreen = 0;
}

void AppController::CleanScore() {
  scoreValue = 0;
  scoreMultiplierValue = 1;
}

// While openAllLevels is set the configuration is not asked again; a missing setting counts as NO.
bool AppController::ShouldOpenAllLevels() {
  if (openAllLevels) return true;
  return HelpFunctions::GetStringConfig(TAGsManager::openAllScenes).value_or("NO") == "YES";
}

}  // namespace hr
