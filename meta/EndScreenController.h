#pragma once
#include <string>
#include <vector>

#include "core/KeyRouteTargets.h"
#include "meta/EndScreenScoring.h"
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
class EndScreenController : public Component, public EndScreen, public keys::EndScreenController {
 public:
  static inline Handle<EndScreenController> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void ScoreAndStarsCalculation() override;
  float AveragePassForLocation() const;
  Sequence NewStarsAnimation(float startValue, float endValue);
  Sequence StarsAnimation(int countStars);
  // Starts the guided tour on its panel.
  void HelpButton();
  // The stars tip's text for `gap` missing stars, with the star sign the localised texts write
  // as "\u2605".
  static std::string StarsTipText(int gap);

  bool lootboxIsFinished() const override { return lootboxFinished; }
  // No lootbox is ever queued yet, so there is none to close.
  void NextLootboxOrClosePanel() override {}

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
  // ---- run-time state ----
  int score = 0;
  bool lootboxFinished = true;
  int sceneBuildIndex = 0;
  std::string sceneBuildName;
  // The last scoring, as it was shown.
  PlayScore lastScore;

 private:
  PlayFacts CollectPlay() const;
  void ShowStarsPercent(float stars);
  void StarsTip(float storedStars);
};

}  // namespace hr
