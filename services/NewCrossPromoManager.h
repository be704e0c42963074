#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

// The gallery dialog's buttons: on the buttons that open it ("CornerButton" on the map, "Gallery"
// in the menu), on its close button and inside every game item, which opens that game's store page.
class NewCrossPromoManager : public Component, public keys::NewCrossPromoManager {
 public:
  void Fields(FieldVisitor& f) override;
  void Start() override;

  void PressOpenButton();
  Sequence OpenPanel();
  void PressCloseButton() override;
  void PressPromoButton(std::string_view currentPromoID);

  Handle<SceneObject> thisPanel;
  Handle<SceneObject> dialogCanvas, guiCanvas, PopupCanvas, BackCanvas, LevelCanvas;
  Handle<SceneObject> promoCamera;

 private:
  void ShowCanvases(bool shown);
  void CloseDrawer();
  bool opening_ = false;
  // The main camera's depth before the dialog lowered it, for the close to give back.
  static inline std::optional<int> depthFound_;
};

}  // namespace hr
