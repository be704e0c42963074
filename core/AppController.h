#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/GalleryGame.h"
#include "core/GameSettings.h"
#include "core/GameType.h"
#include "core/LevelParameters.h"
#include "core/Route.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class TAGsManager;
class BrelPlayer;
class BrelPurchasing;
class AdsLink;
class AudioManager;
class GUIParameters;
class HttpClient;
class PictureCache;
class SceneObject;
struct SceneInfo;
struct AsyncOperation;

// The one application controller: start-up, every scene change, the level catalogue, the story
// route and the player's values. Created in "PreMenu" and kept for the whole run.
class AppController : public Component {
 public:
  static inline Handle<AppController> Instance;

  AppController();
  ~AppController() override;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool focused) override;

  // ---- scene changes ----
  void MoveToLevel(int levelNum, bool tryToShowAds, std::string_view levelName, bool skipPromo);
  void HelperCallbackLoadLevel();
  Sequence SafeApplicationLoadLevel(int levelNum);
  void BreakLoadingLevel();
  void OnSceneWasLoaded(const SceneInfo& scene);
  void UpdateMetaData();

  // ---- catalogue ----
  void FillLevelsData();
  // Null for the empty name; a fresh unstored record for an unknown one.
  std::optional<LevelParameters> GetLevelParameters(std::string_view levelName) const;
  int GetIndexByLevelName(std::string_view levelName) const;
  std::string GetLevelNameByIndex(int locationIndex) const;
  std::vector<std::string> GetEachLocationsName() const;
  std::string GetXMLFileNameByLevelName(std::string_view levelName) const;
  GameSettings::LevelType GetLevelTypeByLevelName(std::string_view levelName) const;
  bool IsSkipMap() const;
  // 0 back to the map, 1 past it, 2 not said.
  static int GetSkipMapForLevel(std::string_view levelName);
  void SetSkipMap();
  // Resource paths of music; "" for none.
  std::string GetMenuBackgroundMusic() const;
  std::string GetMusicForLevel(int levelNum) const;
  bool ShowEndscreen(std::string_view levelName) const;
  static bool ShowAutoWellDoneForLevel(std::string_view sceneName);
  static std::string GetFolderNameForLevel(std::string_view levelName);
  int GetPassForLevel(std::string_view levelName) const;
  std::string GetLevelNameKeyForLevel(std::string_view levelName) const;
  int GetMaxItemsForLevel(std::string_view levelName) const;
  int GetMaxCollectiblesForLevel(std::string_view levelName) const;
  int GetPreviousStarsForLevel(std::string_view levelName) const;
  static std::vector<int> GetTimeoutForLevel(std::string_view levelName);
  static int GetAchievementsCount(std::string_view levelName);
  static bool HaveAchievements(std::string_view levelName);
  static bool CheckAchievement(std::string_view itemName, std::string_view levelName);
  // Every `location` element of the catalogue, at any depth, in document order.
  const std::vector<pugi::xml_node>& locationElements() const { return locations_; }
  bool catalogueLoaded() const { return xmlGamemap != nullptr; }

  // ---- story route ----
  bool LoadRoute();
  std::string CurrentStep();
  void CurrentStep(std::string_view value);
  int CurrentStepIndex();
  void CurrentStepIndex(int value);
  bool SetCurrentStep();
  const Route* GetRouteByStep(std::string_view step) const;
  int GetRouteIndexByStep(std::string_view step) const;
  const Route* GetFirstRouteByLocation(std::string_view location) const;
  bool IsLocationOpened(std::string_view location);
  bool CheckOnRoute();
  bool LevelAvailableByStars(std::string_view location);
  int GetRequiredStarsForLevel(std::string_view location) const;
  std::string GetMapPointerLocation();
  std::string GetLocationOnRoute(bool ignoreLogic);
  int GetNextLocation();
  std::string GetLocationWithLessPassesAndStandItems() const;
  std::string GetLocationDiffWithLessPassesAndStandItems() const;
  std::string GetLocationPuzzleWithLessStandItems() const;
  std::string GetLocationPairsWithLessStandItems() const;
  std::string GetRandomLocation() const;
  // The first picker with an answer, in the order above.
  std::string PickLocation() const;
  static int GetStandItemCountForLevel(std::string_view location);
  std::string GetPuzzleLocation() const;
  bool HaveNewUnlockedPuzzleLocation() const { return !GetPuzzleLocation().empty(); }
  std::string GetNextNotBridgeLocation(int shift);

  // ---- player values ----
  int LastPlayedLevel();
  void LastPlayedLevel(int value);
  int LastPlayedGameLevel();
  void LastPlayedGameLevel(int value);
  int MaxPlayedLevel();
  void MaxPlayedLevel(int value);
  int CoinsCount();
  void CoinsCount(int value);
  float MusicVolume();
  void MusicVolume(float value);
  float SoundVolume();
  void SoundVolume(float value);
  GameSettings::UISize UISize();
  void UISize(GameSettings::UISize value);
  bool IsDayEndedForHintBonus();
  void IsDayEndedForHintBonus(bool ignored);
  std::string ScopeColor();
  void ScopeColor(std::string_view value);
  int PlayerRatedGame();
  void PlayerRatedGame(int value);
  int ScenesPlayedFromLastAD();
  void ScenesPlayedFromLastAD(int value);
  int PlayedLevelsRateCount();
  void PlayedLevelsRateCount(int value);
  int SessionCount();
  void SessionCount(int value);
  int AchivMaxStarsLevels();
  void AchivMaxStarsLevels(int value);
  int AchivLevelsWithoutHint();
  void AchivLevelsWithoutHint(int value);
  int AchivLevelsWithoutBlackScreen();
  void AchivLevelsWithoutBlackScreen(int value);
  bool ShallShowLeaderboard();
  void ShallShowLeaderboard(bool value);
  int ScoreValue() const { return scoreValue; }
  void ScoreValue(int value) { scoreValue = value < 0 ? 0 : value; }
  int ScoreMultiplierValue() const { return scoreMultiplierValue; }
  void ScoreMultiplierValue(int value) { scoreMultiplierValue = value; }
  int LevelToLoad() const { return levelToLoad; }
  // An offer or an interstitial holds the change that MoveToLevel accepted.
  bool ChangeHeld() const { return changeHeld_; }

  void MuteVolume(bool mute);
  float GetUIScale();
  void ResetProgress();
  void CleanScore();
  bool ShouldOpenAllLevels();
  void CheckRateDialog();
  Sequence ShowInAppReview();
  void DisplayDialog(std::string_view title, std::string_view info);
  SceneObject* CreatePopupBubble(SceneObject* targetObject, std::string_view popupText,
                                 std::string_view bubbleName, float hideTimeInSecond, int position,
                                 float scale, bool setParentToCanvas);

  // ---- the gallery of our other games ----
  // Run once per launch: the stored or built-in list at once, the fetched one when it answers,
  // then each entry's picture.
  Sequence FetchGalleryGames();
  void LoadJSONFromDefault();
  // Ends once the entry has its picture, or at once for an empty address.
  Sequence DownloadImage(std::shared_ptr<GalleryGame> game, std::string MediaUrl,
                         std::filesystem::path savePath);
  // The first entry with exactly that id, or null.
  GalleryGame* GetGame(std::string_view key) const;
  // Run once per launch: reports each of our titles seen installed for the first time.
  Sequence CheckWhatAppsInstalled();
  // What the gallery document may cost: its bytes and its entries.
  static constexpr size_t kGalleryMaxBytes = 256 * 1024;
  std::vector<std::shared_ptr<GalleryGame>> galleryGames;

  // ---- sibling components ----
  hr::TAGsManager* TAGsManager();
  hr::BrelPlayer* BrelPlayer();
  hr::BrelPurchasing* BrelPurchasing();
  // The advertising component beside the controller; null while there is none.
  AdsLink* ADsManager() const;
  hr::AudioManager* AudioManager();
  hr::GUIParameters* GUIParameters();

  float summaryTouchMoving = 0;
  Vec3 mouseDownPosition;
  GameSettings::AndroidSubPlatform subPlatform = GameSettings::AndroidSubPlatform::GooglePlay;
  std::map<std::string, LevelParameters, std::less<>> LevelsData;
  std::vector<Route> route;
  bool openAllLevels = false;
  bool isDebugBuild = false;
  bool isTestDialogMode = false;
  bool isNoAdsMode = false;
  bool showAllItemsMode = false;
  bool firstOpenMenu = true;
  bool showLoadscreen = false;
  bool loadSceneInProgress = false;
  bool prescriptInProgress = false;
  bool forceLoadMap = false;
  bool isSkipMap = true;
  bool needShowAdsOnLoadingScreen = false;
  TemplateRef rateDialogPrefab;
  TemplateRef dialogPrefab;
  TemplateRef popupBubblePrefab;
  TemplateRef openAllDialogPrefab;
  TemplateRef hintBonusPanelPrefab;
  TemplateRef instantHintDialogPrefab;
  TemplateRef masterPackSpecialPrefab;
  std::shared_ptr<pugi::xml_document> xmlGamemap;
  int levelToLoad = 0;
  int scoreValue = 0;
  int scoreMultiplierValue = 1;
  int playedLevelsRateCount = 0;
  int playerRatedGame = 0;
  int scenesPlayedFromLastAD = 0;
  int foundStandItem = 0;
  int lastPlayedLevel = 1;
  int lastPlayedGameLevel = 0;
  int maxPlayedLevel = 0;
  int coinsCount = -1;
  bool hasRoute = false;
  bool checkOnRoute = false;
  int currentStepIndex = -1;
  std::string currentStep;
  float musicVolume = -1;
  float soundVolume = -1;
  GameSettings::UISize currentSize = GameSettings::UISize::Null;
  GameType gameType = GameType::FindObject;
  bool gamepadButtonsBlocked = false;
  int achivMaxStarsLevels = 0;
  int achivLevelsWithoutHint = 0;
  int achivLevelsWithoutBlackScreen = 0;

 private:
  void ParseCatalogue();
  void ReadLocation(const pugi::xml_node& location, int index);
  pugi::xml_node LocationElement(std::string_view levelName) const;
  int ResolveTarget(int levelNum, std::string_view levelName) const;
  void SwitchMusic(int levelNum);
  std::string PlayingMusic() const;
  // True when an offer dialog took over the change.
  bool OfferChain(int levelNum);
  // Opens the offer and holds the change; false, with one log line, for an offer that nothing in
  // this build can take, so the chain goes on as after a decline.
  bool OpenOffer(const TemplateRef& prefab, const std::string& name, std::string_view event);
  bool PreScriptDue(int levelNum, const std::string& name);
  bool FinalScriptDue(int levelNum, bool preScript);
  SceneObject* InstantiateDialog(const TemplateRef& prefab, const std::string& name, bool stretch);
  static void PushDialog(SceneObject* dialog);
  void ShowSpinner(bool shown);
  void LoadSceneRules(const std::string& name);
  void ZoomTutorialFlag(int index);
  void ApplyLists(const Route& point);
  int LocationCount() const { return static_cast<int>(locations_.size()); }
  // True when the text parsed; the gallery is then replaced. `source` names it in the log.
  bool ParseGallery(std::string_view text, const std::string& source);
  void LoadSavedGallery();
  std::shared_ptr<PictureCache> Pictures();

  std::vector<pugi::xml_node> locations_;
  Handle<hr::TAGsManager> tagsManager_;
  Handle<hr::BrelPlayer> brelPlayer_;
  Handle<hr::BrelPurchasing> brelPurchasing_;
  Handle<hr::AudioManager> audioManager_;
  Handle<hr::GUIParameters> guiParameters_;
  Subscription sceneLoaded_;
  std::shared_ptr<AsyncOperation> loadingOp_;  // the background load under way
  bool changeHeld_ = false;  // an offer or an interstitial holds the accepted change
  // Offers skipped on the way of the change now asked for: not asked again until it loads.
  std::set<std::string> skippedOffers_;
  std::unique_ptr<HttpClient> galleryHttp_;
  std::shared_ptr<PictureCache> ownPictures_;  // only while there is no TAGsManager
};

}  // namespace hr
