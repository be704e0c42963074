#pragma once
#include <vector>

#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"

namespace hr {

// The end screen's guided tour ("InfoPanel"): a bubble at a time on the score, Replay, Next, the
// help button and the first two items of the shelf row; at its end, once per player, what the
// next location still needs.
class InfoPanelManager : public Component, public keys::InfoPanelManager {
 public:
  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void StartTeaching();
  void NextBubble() override;
  // From the start of a tour to the end of its closing.
  bool teaching() const { return teaching_; }

  std::vector<Handle<SceneObject>> infoBubbles;
  std::vector<Handle<SceneObject>> infoObjects;
  int bubbleIndex = 0;
  int infoCount = 0;
  bool animationInProcess = false;
  bool skipBubble = false;
  Handle<SceneObject> ScoreText, Replay, Next, HelpButton, contentPanel1, contentPanel2;

 private:
  void CollectTargets();
  Sequence OpenBubble(int index);
  Sequence ClosePanel();
  void CloseBubbleAt(int index);
  void StarsTip();

  bool teaching_ = false;
};

}  // namespace hr
