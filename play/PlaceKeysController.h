#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/GameSettings.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/EventInterfaces.h"

namespace hr {

class Button;
class ScrollRect;

// A slot in the scene picture that repository entries are put into. Drags and scrolls that
// start on it move the scene instead.
class PlaceKeysController : public Component,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler,
                            public IScrollHandler {
 public:
  // The slot last entered or tapped, or left last.
  static inline Handle<PlaceKeysController> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;

  void OnPointerEnter(PointerEventData&) override { OnMouseEnter(); }
  void OnPointerExit(PointerEventData&) override { OnMouseExit(); }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  void OnMouseEnter();
  void OnMouseExit();
  void ClickSlot();
  void CheckItem();

  bool IsActive() const { return type == GameSettings::ItemType::active; }
  bool Waits(std::string_view repoID) const;
  bool Accepts(std::string_view repoID) const;

  GameSettings::ItemType type = GameSettings::ItemType::active;
  Handle<SceneObject> keyAtThePlace;
  std::vector<std::string> waitID;
  std::vector<std::string> acceptID;
  Handle<ScrollRect> MainScroll;
  Handle<Button> ClickButton;

 private:
  Sequence ForgetTargetAtEndOfFrame();
  // The pending end-of-frame forget of the slot of record: a slot entered in the same frame
  // keeps its target.
  static void TakeRecord(PlaceKeysController& slot);
};

}  // namespace hr
