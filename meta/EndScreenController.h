#pragma once
#include <string>
#include <vector>

#include "core/GameType.h"
#include "core/KeyRouteTargets.h"
#include "meta/EndScreenScoring.h"
#include "meta/Lootbox.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "play/EndScreen.h"

namespace hr {

class Text;
class UIImage;

// The end screen of a location ("EndScreen"): records the pass and the route step when it first
// opens, then scores the play, grants the location's share of stars, fills the star slots a tenth
// at a time and, while the next location stays closed, dims "Next" and says what is missing.
// It opens the shelf's lootboxes one after the other and holds Next and Replay until they close.
class EndScreenController : public Component, public EndScreen, public keys::EndScreenController {
 public:
  static inline Handle<EndScreenController> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void ScoreAndStarsCalculation() override;
  float AveragePassForLocation() const;
  Sequence NewStarsAnimation(float startValue, float endValue);
  Sequence StarsAnimation(int countStars);
  // Starts the guided tour on its panel, unless a lootbox is pending or the tour already runs.
  void HelpButton();
  // The stars tip's text for `gap` missing stars, with the star sign the localised texts write
  // as "\u2605".
  static std::string StarsTipText(int gap);
  // Whole stars `next` needs beyond the ones held here.
  static int StarsGap(const std::string& next, float storedStars);
  // Dims the next-location button.
  static void DimNext();
  // The bubble on the third star slot saying how many stars `next` still needs.
  void ShowStarsTip(const std::string& next, float storedStars);

  bool lootboxIsFinished() const override { return lootboxFinished; }
  void NextLootboxOrClosePanel() override;

  // ---- lootboxes ----
  // A shelf item's box, to be opened at the player's next tap.
  void QueueLootbox(const Lootbox& box);
  void CheckLootbox();
  Sequence SetLootboxImage(int index);
  // The dormant coin reward of the play modes.
  void SetCoins();
  static int GetCoinsForLevel(GameType mode);

  // ---- shelf controls ----
  void OpenStand(SceneObject* stand);
  void CloseStand(SceneObject* stand);
  void NextCollection(SceneObject* scrollContent);
  void PreviousCollection(SceneObject* scrollContent);

  // ---- set in the scene ----
  Handle<UIImage> placeStar;
  SpriteRef oneStar, twoStar, theerStar;
  std::vector<Handle<UIImage>> stars;
  std::vector<SpriteRef> locationPreviewSprites;
  Handle<Text> starsPercent;
  Handle<SceneObject> endscreenImage;
  Handle<UIImage> locationPreviewImage;
  Handle<Text> scores;
  Handle<SceneObject> infoPanel;
  Handle<SceneObject> coinsPanel;
  Handle<SceneObject> standInLine;
  Handle<SceneObject> mainStandPanel;
  Handle<SceneObject> lootboxOverlayPanel;
  Handle<SceneObject> titleText;
  Handle<SceneObject> continueText;
  Handle<SceneObject> closeButton;
  std::vector<Handle<SceneObject>> awardItems;
  Handle<SceneObject> goldLootboxAnimation;
  Handle<SceneObject> silverLootboxAnimation;
  // ---- run-time state ----
  int score = 0;
  std::vector<Award> awards;
  std::vector<Lootbox> lootboxes;
  bool lootboxFinished = true;
  bool lootboxReadyToSkip = false;
  int awardIndex = 0;
  int lootboxIndex = 0;
  bool lootboxOpened = false;
  int getCoins = 0;
  int sceneBuildIndex = 0;
  std::string sceneBuildName;
  // The last scoring, as it was shown.
  PlayScore lastScore;

 private:
  PlayFacts CollectPlay() const;
  void ShowStarsPercent(float stars);
  void StarsTip(float storedStars);
  // The boxes may open once the tour has been seen, or where there is no tour to see.
  bool TourPassed() const;
  void HideAwards();
  void ShowAwards();
  Sequence InvokeNext();

  // A box is on show, from its opening to its close.
  bool lootboxShowing_ = false;
};

}  // namespace hr
