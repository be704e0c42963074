#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/GameType.h"
#include "platform/base/Image.h"
#include "platform/base/Math.h"
#include "platform/base/Random.h"

namespace pugi {
class xml_document;
}

namespace hr {

class SceneObject;

// Static helpers every subsystem calls: scene identity, typed configuration reads, resources by
// path, text, geometry, the level-progress store and the facade over the running game mode.
// No state of their own.
class HelpFunctions {
 public:
  // ---- scene identity ----
  // 0 "PreMenu", 1 "MainMenu", 2..N+1 the catalogue's locations, the last "LoadScreen".
  static constexpr int kNoLocation = -10;
  static std::string GetSceneName(int sceneIndex);          // -1: the active scene
  static int GetSceneIndex(std::string_view sceneName);     // "": the active scene
  static int GetLocationIndex(std::string_view sceneName);  // "": the active scene
  static int GetSceneCountInGame();
  static int GetLocationCountInGame();
  static bool IsPreMenu();
  static bool IsMenu();
  static bool IsPlayLevel();
  static bool IsLoadingScreen();

  // ---- configuration ----
  static std::optional<std::string> GetStringConfig(std::string_view key);
  // Exactly "true" or "yes".
  static bool GetBoolConfig(std::string_view key);
  // Both throw ConfigFormatError for a missing value or one that is not such a number.
  static int GetIntConfig(std::string_view key);
  static float GetFloatConfig(std::string_view key);
  // Every piece between commas, empty ones kept: "a,,b" is "a", "", "b".
  static std::vector<std::string> SplitAtCommas(std::string_view text);
  // A decimal integer with an optional leading sign and surrounding white space.
  static std::optional<int> ParseInteger(std::string_view text);
  // A number as the invariant culture writes it: white space, a leading or trailing sign or
  // parentheses, thousands separators, a decimal point, an exponent, the currency sign U+00A4.
  static std::optional<float> ParseInvariantFloat(std::string_view text);
  static bool CheckAdsOff();
  static bool ShowMasterSpecial();
  // This build loads no advertisement: only the request is logged.
  static void RequestAds();

  // ---- resources and files ----
  // T is std::string (text), pugi::xml_document, nlohmann::json or Sprite. The path may carry
  // ".xml", ".json", ".jpg" or ".png"; every one of them is dropped before the lookup.
  template <class T>
  static std::shared_ptr<T> LoadAsset(std::string_view path);
  // Pictures LoadAsset will be asked for next, decoded together ahead of it.
  static void LoadPicturesAhead(const std::vector<std::string>& paths);
  // The same without waiting: invalid when all are in already, else ready once they are.
  static std::shared_future<void> LoadPicturesInBackground(const std::vector<std::string>& paths);
  static bool CheckForExist(std::string_view path);
  // Written to a temporary file beside the target and renamed.
  static bool SaveImageToLocalStorage(const std::filesystem::path& file, std::string_view bytes);
  static std::optional<std::string> LoadImageFromPath(const std::filesystem::path& file);
  // "#name" is the catalogue's `vars` attribute of that name; anything else stands as written.
  static std::string GetVarFromGamemap(std::string_view value);

  // ---- text ----
  // The localised text with each "##...##" span coloured.
  static std::string GetText(std::string_view key, std::string_view colour);
  static std::string GetPlatformPrefix() { return "_android"; }
  static std::string GetSensorPrefix() { return "_sensor"; }
  // -1: the player's own count.
  static std::string GetScopeString(int count);

  // ---- scene objects ----
  // The picture name of the object's image (its file name without folder); "" without one.
  static std::string GetSpriteName(const SceneObject* object);
  static std::vector<std::string> GetElementsImageNames(const std::vector<SceneObject*>& objects);
  static void AddUniqueObjectImageNamesToList(std::vector<std::string>& names,
                                              const std::vector<SceneObject*>& objects);
  // Hides the "_screen", "_screening" and "_shading" siblings drawn for the object's picture.
  static void DeactivateShadows(SceneObject* object);
  // Shows the dialog and, when it has the fade component, asks it to reset and play its opening.
  static void PlayDialogAnimation(SceneObject* dialog);
  // An object by its path from a scene root, hidden ones too: buttons name the dialogs they open,
  // and dialogs wait hidden.
  static SceneObject* FindByPath(std::string_view path);

  // ---- geometry and lists ----
  static float DistanceFromPointToRect(Vec2 point, float left, float right, float top,
                                       float bottom);
  template <class T>
  static void RandomizeList(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()); i >= 2; --i) {
      int j = Random::Range(0, i);
      std::swap(list[size_t(j)], list[size_t(i - 1)]);
    }
  }
  // A screen point, seen through the main camera: the strip under the HUD (1 - the screen's
  // minZoom of the height) and a 2% margin elsewhere are outside.
  static bool IsPlayArea(Vec2 screenPoint);
  static std::shared_ptr<Sprite> GenerateContour(const Image& texture, float alphaThreshold,
                                                 Color paint);
  // Larger first: for sorting priorities.
  static int ComparePriorityDescending(int a, int b) { return a > b ? -1 : (a < b ? 1 : 0); }

  // ---- the running game mode ----
  static void IgnoreClicking(bool value);
  static void PauseGame(bool value);
  static bool isGamePaused();
  static void SetPrescriptEnd();
  static bool isPrescriptEnd();
  static bool isSkipable();
  static void CancelStandardLogic(bool value);
  static bool isStandardLogicCanceled();
  // Shows or hides the in-scene panel's tap wall and blocks or frees the gamepad buttons.
  static void LockScreen(bool value);
  // Whether the mouse pointer rests on an object still findable for the running controllers;
  // the pointer's hover list decides, not the point.
  static bool IsActiveItem(Vec2 screenPoint);
  static bool IsActiveItemAmong(const std::vector<SceneObject*>& hovered);

  // ---- platform ----
  static bool HaveInternetConnection();
  // Online, or else "<who> : Network Not Reachable" logged and the player told so; false then.
  static bool OnlineOrSay(std::string_view who);
  static bool JoystickPresent() { return false; }
  static void CopyToClipboard(std::string_view text);
  // The store page of this game for the build's store, with the package id the device reports;
  // nothing for a store without one.
  static std::optional<std::string> GetRateURL();
  // Whether our title with that package id is installed and can be launched on the device.
  static bool IsAppInstalled(std::string_view bundleID);
  // Dot-separated names, each a letter then letters, digits or '_', at least two, 255 at most:
  // what a store takes as a package id.
  static bool LooksLikePackageName(std::string_view id);
  // Opens a link with the system; false when it could not.
  static bool OpenURL(std::string_view url);

  // ---- promoting our other games ----
  // The gallery's game to promote now, recorded in the pick history (the last three picks); none
  // for an empty gallery or one with nothing but this game and installed games.
  static std::optional<std::string> GetGameForCrossPromo();
  // The gallery dialog's ids: by priority, highest first, each priority's shuffled; this game and
  // priorities of 0 and below left out.
  static std::vector<std::string> GetGamesForGallery();
  static std::vector<std::string>& ShuffleList(std::vector<std::string>& list, int startIndex);
  // The localisation key of the title, or "".
  static std::string GetCurrentGameName(std::string_view currentPromoID);
  // The store link of the promoted game, or "".
  static std::string GetPromoURLByID(std::string_view currentPromoID);

  // ---- level progress ----
  static float GetStarsForLevel(std::string_view levelName);
  static void SetStarsForLevel(std::string_view levelName, float stars);
  static int GetMinStarsForLevel(std::string_view) { return 0; }
  static int GetPassCountForLevel(std::string_view levelName);
  static int GetPassCountForLevel(std::string_view levelName, GameType type);
  static void SetPassCountForLevel(std::string_view levelName);
  static void UnlockModeForLevel(std::string_view levelName, GameType type);
  static std::vector<std::string> GetPlayedItemsForLevel(std::string_view levelName);
  static void SetPlayedItemsForLevel(std::string_view levelName,
                                     const std::vector<std::string>& names);
  static int GetPlayedItemsCountForLevel(std::string_view levelName);
  static int GetMaxPlayedItemsCountForLevel(std::string_view levelName);
  static void SetMaxPlayedItemsCountForLevel(std::string_view levelName, int count);
  static bool FindInTime(std::string_view levelName, int timeoutSeconds);
  static int GetLevelIndexByNameAfterUpdate(std::string_view levelName);
};

template <>
std::shared_ptr<std::string> HelpFunctions::LoadAsset<std::string>(std::string_view path);
template <>
std::shared_ptr<pugi::xml_document> HelpFunctions::LoadAsset<pugi::xml_document>(
    std::string_view path);
template <>
std::shared_ptr<nlohmann::json> HelpFunctions::LoadAsset<nlohmann::json>(std::string_view path);
template <>
std::shared_ptr<Sprite> HelpFunctions::LoadAsset<Sprite>(std::string_view path);

}  // namespace hr
