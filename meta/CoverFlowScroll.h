#pragma once
#include <vector>

#include "core/standins/LevelCarousel.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class RectTransform;

// A horizontal row of buttons as a cover-flow carousel: each frame every button turns and shrinks
// by its distance from the centre marker, the nearest is drawn on top, and once the player lets go
// the row eases until the selected button sits at the centre. The engine draws in 2D, so a turn
// about the vertical axis shows as the button's width narrowing by the cosine of its angle.
class CoverFlowScroll : public LevelCarousel {
 public:
  static constexpr float kSnapTolerance = 5;
  static constexpr float kPlayerLerpSpeed = 5;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  int buttonCount() const override { return static_cast<int>(buttonsArray.size()); }
  void GoToButton(int buttonIndex) override;
  void StartDrag();
  void EndDrug();
  void StartScroll();
  void EndScroll();
  void PointerEnterLeftEdgeTrigger();
  void PointerEnterRightEdgeTrigger();
  void PointerExitLeftEdgeTrigger();
  void PointerExitRightEdgeTrigger();
  void LerpToButton(float position);

  // A button's turn in degrees and its scale at this distance from the centre.
  float AngleFor(float distanceToCentre) const;
  float ScaleFor(float distanceToCentre) const;
  bool setUp() const { return setUp_; }

  Handle<SceneObject> scrollPanel;
  std::vector<Handle<SceneObject>> buttonsArray;
  Handle<SceneObject> center;
  int distanceBetweenButtons = 0;
  int spacingBetweenButtons = 0;
  int startButtonIndex = 0;
  float maxAngle = 89;
  float angleChangeSpeed = 10;
  float minScale = 0.4f;
  float scaleChangeSpeed = 10;
  float lerpSpeed = 100;
  std::vector<float> distance;
  bool dragging = false;
  bool scrolling = false;
  bool moveLeft = false, moveRight = false;
  bool isScrollingToNearestButton = false;
  bool targetNearestButton = true;
  int minDistanceButtonIndex = 0;
  int minDistanceButtonIndexPrev = -1;
  int toPosition = 0;
  float horizontalSpeed = 1000;
  float horizontalMove = 0;
  bool scrollWithMouse = false;
  float zoomMouseVal = 0;

 private:
  Sequence SetUp();
  Sequence ScrollToNearestButton();
  RectTransform* panel() const;
  void Measure();
  void ReadInput();
  bool setUp_ = false;
};

}  // namespace hr
