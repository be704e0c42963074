#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"

namespace hr {

// One picture on the map standing for a group of location buttons (a bunch): a tap opens the
// bunch panel over them, a second tap closes it; while the route points into the bunch it shows
// a pointer, may pulse once, and the map centres on it.
class BunchButtonManager : public Component {
 public:
  static constexpr float kPulseDelay = 1.f;
  static constexpr float kPulsePeak = 1.2f;

  void Fields(FieldVisitor& f) override;
  void Awake() override;

  void OpenBunch();
  Sequence PopupAnimation();

  struct Panel {
    Vec2 size, centre;
  };
  // The panel over these buttons' rectangles (parent coordinates) with margin m on every side,
  // kept to the aspect `a` when asked; none without a rectangle.
  static std::optional<Panel> PanelFor(const std::vector<Rect>& shown, float m, bool keepAspect,
                                       float a);
  // Whether the bunch holds the button standing for `location` (whole names only).
  bool HoldsLocation(const std::string& location) const;

  std::string itemsList;
  bool playAnimation = false;
  bool keepAspect = true;
  bool isBunchButton = true;
  SpriteRef backImageSprite;
  SpriteRef activeImageSprite;
  std::vector<Handle<SceneObject>> itemsButtonsList;
  Handle<SceneObject> bunchPanel;
  Handle<SceneObject> currentLocationPointer;
  Handle<SceneObject> bunchImage;
  Handle<SceneObject> parent;
  bool isHidden = false;

 private:
  void MarkRoute();
  void CentreParentOn(Vec2 point);
};

}  // namespace hr
