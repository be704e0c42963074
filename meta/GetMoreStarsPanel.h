#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"

namespace hr {

// The dialog that tells how many more stars the next location needs; a tap closes it once it
// has shown for a second.
class GetMoreStarsPanel : public Component {
 public:
  void Fields(FieldVisitor& f) override;
  void Update() override;

  void StartGetMoreStarsPanel();
  // What the next location still needs, counted as the end screen's tip counts it.
  static int MissingStars();

  Handle<SceneObject> starsCountInfoText;
  Handle<SceneObject> firstAchieveInfoText;
  bool readyToSkip = false;

 private:
  Sequence SkipDialog();
  void Fade(bool open);
};

}  // namespace hr
