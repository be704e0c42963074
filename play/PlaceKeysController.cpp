/*
 * Turns pointer events on a scene slot into the target of the current repository key. Entering
 * while a key is dragged, or tapping, writes the slot's object to mouseOverPosition; leaving
 * clears it only at the end of the frame, so another slot can claim it first. When the repository
 * is hashed, the new target is also checked at once against waitID. Slots that are not active
 * ignore all three events, but still pass drags and scrolls to the ScrollRect above them.
 */
#include "play/PlaceKeysController.h"

#include <algorithm>

#include "core/BrelUtils.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "play/RepositoryCatcher.h"
#include "play/TransformKeys.h"

namespace hr {

REGISTER_COMPONENT(PlaceKeysController);

namespace {

constexpr const char* kForget = "forgetTarget";

bool Contains(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool Hashed() {
  auto* repo = RepositoryCatcher::Instance.get();
  return repo && repo->isHashed;
}

}  // namespace

void PlaceKeysController::Fields(FieldVisitor& f) {
  f("itemType", type);  // "type" names the component in scene files
  f("keyAtThePlace", keyAtThePlace);
  f("waitID", waitID);
  f("acceptID", acceptID);
}

void PlaceKeysController::Awake() {
  if (auto* parent = gameObject().parent()) MainScroll = parent->GetComponentInParent<ScrollRect>();
  ClickButton = GetComponent<Button>();
  if (auto* button = ClickButton.get()) {
    // Captures a handle and not the bare pointer, so a tap arriving after the slot is gone finds
    // null.
    Handle<PlaceKeysController> self(this);
    button->onClick.AddListener([self] {
      if (auto* slot = self.get()) slot->ClickSlot();
    });
  }
  // Without a list of its own the slot accepts exactly what it waits for; a filled acceptID
  // replaces waitID in Accepts.
  if (acceptID.empty()) acceptID = waitID;
}

bool PlaceKeysController::Waits(std::string_view repoID) const { return Contains(waitID, repoID); }

bool PlaceKeysController::Accepts(std::string_view repoID) const {
  return Contains(acceptID, repoID);
}

void PlaceKeysController::OnBeginDrag(PointerEventData& e) {
  if (auto* scroll = MainScroll.get()) scroll->OnBeginDrag(e);
}

void PlaceKeysController::OnDrag(PointerEventData& e) {
  if (auto* scroll = MainScroll.get()) scroll->OnDrag(e);
}

void PlaceKeysController::OnEndDrag(PointerEventData& e) {
  if (auto* scroll = MainScroll.get()) scroll->OnEndDrag(e);
}

void PlaceKeysController::OnScroll(PointerEventData& e) {
  if (auto* scroll = MainScroll.get()) scroll->OnScroll(e);
}

// When the pointer goes from slot A to B in one frame, A's pending forget is stopped here. Left
// running, it would put A back in Instance and null the target B has just set.
void PlaceKeysController::TakeRecord(PlaceKeysController& slot) {
  if (auto* last = Instance.get()) last->StopSequences(kForget);
  Instance = &slot;
}

void PlaceKeysController::OnMouseEnter() {
  if (!IsActive()) return;
  // Comes before the drag test, so entering with no key in hand still moves the record.
  TakeRecord(*this);
  auto* key = TransformKeys::Instance.get();
  if (!key || key->currentState != TransformKeys::ItemState::isDragging) return;
  key->mouseOverPosition = &gameObject();
  if (Hashed()) CheckItem();
  BrelUtils::BrelDebugOut("mouseOverPosition = " + gameObject().name());
}

void PlaceKeysController::OnMouseExit() {
  if (!IsActive()) return;
  StartSequence(ForgetTargetAtEndOfFrame(), kForget);
}

Sequence PlaceKeysController::ForgetTargetAtEndOfFrame() {
  co_await Wait::EndOfFrame();
  Instance = this;
  if (auto* key = TransformKeys::Instance.get()) key->mouseOverPosition = nullptr;
}

void PlaceKeysController::ClickSlot() {
  BrelUtils::BrelDebugOut("ClickSlot " + gameObject().name());
  if (!IsActive()) return;
  TakeRecord(*this);
  auto* key = TransformKeys::Instance.get();
  if (!key) return;
  // Set before CheckTappedSlot and CheckItem, so both run with this slot as the target.
  key->mouseOverPosition = &gameObject();
  key->CheckTappedSlot();
  if (Hashed()) CheckItem();
  BrelUtils::BrelDebugOut("mouseOverPosition = " + gameObject().name());
}

void PlaceKeysController::CheckItem() {
  auto* key = TransformKeys::Instance.get();
  if (key && Waits(key->repoID)) key->SetPosition();
}

}  // namespace hr
