#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class CoverFlowScroll;
class SetupGalleryManager;
class Text;

// The title above the gallery's carousel: the game nearest the carousel's centre.
class NewCrossPromoTopTextChanger : public Component {
 public:
  void Start() override;
  void Update() override;

  Handle<CoverFlowScroll> currentScrollScript;
  Handle<SetupGalleryManager> setupGalleryManager;
  Handle<Text> textField;
  int currentGameIndex = 0;
  bool isInitialized = false;

 private:
  Sequence Init();
  // Writes the title of the id at that index when there is one; false otherwise.
  bool ShowTitle(int index);
};

}  // namespace hr
