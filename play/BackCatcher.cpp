/*
 * Resolves a tap that landed on the background: it measures the distance from the tap to each
 * candidate's rectangle, then clicks the nearest one or counts a miss. OnBackgroundTap converts
 * the screen point and a physical distance limit into the catcher's units, and ProcessForFindScene
 * compares them in a frame that starts at the catcher's lower-left corner. The helpers throw when
 * a rectangle or canvas is absent; both steps catch that and log it, which ends the tap.
 */
#include "play/BackCatcher.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/BrelUtils.h"
#include "core/GUIParameters.h"
#include "core/LiveInstance.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/PickItem.h"
#include "play/RaycastMask.h"
#include "scripting/Panorama.h"

namespace hr {

REGISTER_COMPONENT(BackCatcher);

namespace {

// Maps an object's own rectangle (pivot at the origin) into the catcher's frame. Objects may sit
// any depth below the catcher and be zoomed or moved with their container, so the tap and the
// rectangles are compared only after both are in one frame.
Affine ToCatcher(const SceneObject& o, const SceneObject& catcher) {
  if (!o.rect()) throw std::runtime_error("no rectangle");
  return catcher.transform().worldToLocal() * o.transform().localToWorld();
}

std::string Num(float v) { return std::to_string(v); }

}  // namespace

// Read once here, so the wider limit applies only if a Panorama is already registered at this
// point.
void BackCatcher::Start() { isPanorama = LiveInstance<Panorama>::Get() != nullptr; }

float BackCatcher::ScreenDensity(float dpi) {
  // Zero has to be caught before the clamp, which would turn it into 40 instead of 240.
  if (!std::isfinite(dpi) || dpi == 0) return 240;
  return std::clamp(dpi, 40.f, 640.f);
}

float BackCatcher::CriticalDistance(float unitsPer100Pixels, float dpi, bool panorama) {
  float k = panorama ? 0.66f : 0.5f;
  // Inches to centimetres, then the share of a centimetre. If 100 pixels span 100 units at 254
  // dpi, this is 1 * 254 / 2.54 * 0.5 = 50 units.
  float d = unitsPer100Pixels / 100 * ScreenDensity(dpi) / 2.54f * k;
  // A limit of 0 turns every tap into a miss, because the caller asks for a distance strictly
  // below it.
  return std::isfinite(d) && d > 0 ? d : 0;
}

void BackCatcher::OnBackgroundTap() {
  try {
    auto toLocal = [this](Vec2 screen) {
      Vec2 local;
      if (!Canvas::ScreenPointToLocal(gameObject(), screen, local))
        throw std::runtime_error("no canvas");
      return local;
    };
    // The local point is measured from the pivot; adding Origin measures it from the lower-left
    // corner. With a centred pivot and a width of 800, x grows by 400.
    Vec2 point = toLocal(Input::Current().mousePosition()) + Origin();
    // Two screen points 100 pixels apart show how many units they span at the current scale and
    // zoom.
    float u = Vec2::Distance(toLocal({100, 200}), toLocal({200, 200}));
    auto* screen = GUIParameters::Instance.get();
    float dpi = screen ? screen->DPI() : GUIParameters::GetDPI();
    if (SceneObject::Find("GameController"))
      ProcessForFindScene(point, CriticalDistance(u, dpi, isPanorama));
  } catch (const std::exception&) {
    BrelUtils::BrelDebugError("BC NullRef");
  }
}

void BackCatcher::ProcessForFindScene(Vec2 tap, float criticalDistance) {
  try {
    std::vector<SceneObject*> candidates;
    auto take = [&candidates](const ObjectList& list) {
      for (const auto& h : list)
        if (auto* o = objects::Present(h)) candidates.push_back(o);
    };
    auto* find = GameLogicFind::Instance.get();
    auto* pairs = GameLogicFindPair::Instance.get();
    auto* diff = GameLogicDifference::Instance.get();
    if (find) take(find->activeItems);
    if (pairs) take(pairs->activeItems);
    if (diff) {
      // In this mode each picture has its own catcher, and the tag decides whose items are
      // considered.
      if (gameObject().tag() == "LeftBackground") take(diff->selectedItemsLeft);
      if (gameObject().tag() == "RightBackground") take(diff->selectedItemsRight);
    }
    // Only when no listed item is present does an object named Button stand in, and it goes
    // through the same distance and mask checks.
    if (candidates.empty()) {
      auto* fallback = SceneObject::Find("Button");
      auto* button = fallback ? fallback->GetComponent<Button>() : nullptr;
      if (button && fallback->activeSelf() && button->IsInteractable())
        candidates.push_back(fallback);
    }

    SceneObject* winner = nullptr;
    float best = std::numeric_limits<float>::max();
    for (auto* c : candidates) {
      Rect r = RectInFrame(*c);
      // The gap to the nearer edge, or 0 within the span: for 10 to 30, a tap at 4 gives 6 and one
      // at 20 gives 0.
      float dx = std::max({r.xMin() - tap.x, 0.f, tap.x - r.xMax()});
      float dy = std::max({r.yMin() - tap.y, 0.f, tap.y - r.yMax()});
      float s = dx * dx + dy * dy;
      // Squares up to 1 are kept without the root, so 0.25 stays 0.25 while 9 becomes 3. The
      // ranking of candidates is unaffected.
      float distance = s > 1 ? std::sqrt(s) : s;
      // Strict, so when the tap lies inside two rectangles, both at 0, the one listed first wins.
      if (distance < best) best = distance, winner = c;
    }

    if (!winner) {
      BrelUtils::BrelDebugOut("BC: no items to check");
      CountMiss();
      return;
    }
    const std::string tail = " dst=" + Num(best) + " critical=" + Num(criticalDistance);
    // From here the tap is used up: an item that fails the mask or type check is not clicked, but
    // no miss is counted either.
    if (best < criticalDistance) {
      BrelUtils::BrelDebugOut("BC: selected item " + winner->name() + tail);
      auto* pick = winner->GetComponent<PickItem>();
      if (CheckPointForRaycastMask(winner, PointInObject(*winner, tap)) && pick &&
          pick->type == GameSettings::ItemType::active) {
        BrelUtils::BrelDebugOut("BC: Click " + winner->name());
        if (auto* button = winner->GetComponent<Button>()) button->InvokeOnClick();
      } else {
        BrelUtils::BrelDebugOut(
            "We checked nearest to tap point in texture and nearest point to it, and they are all "
            "transparent");
      }
      return;
    }
    BrelUtils::BrelDebugOut("BC: nearest item " + winner->name() + tail);
    CountMiss();
  } catch (const std::exception&) {
    BrelUtils::BrelDebugError("BC NullRef");
  }
}

void BackCatcher::CountMiss() {
  auto count = [](GameLogicFind* logic, const char* name) {
    // False passes the miss on to the next logic; the first one that counts it ends the chain, so
    // a tap is counted at most once.
    if (!logic || logic->ignoreClickCounting) return false;
    ++logic->countPress;
    BrelUtils::BrelDebugOut(std::string(name) +
                            " : Update - countPress = " + std::to_string(logic->countPress));
    return true;
  };
  if (count(GameLogicFind::Instance.get(), "GameLogicFind")) return;
  if (count(GameLogicFindPair::Instance.get(), "GameLogicFindPair")) return;
  count(GameLogicDifference::Instance.get(), "GameLogicDifference");
}

Vec2 BackCatcher::Origin() const {
  auto* rt = rect();
  if (!rt) throw std::runtime_error("no rectangle");
  return Vec2::Scale(rt->pivot, rt->size());
}

Rect BackCatcher::RectInFrame(const SceneObject& o) const {
  Rect r = ToCatcher(o, gameObject()).ApplyBounds(o.rect()->rect());
  return {r.x + Origin().x, r.y + Origin().y, r.width, r.height};
}

Vec2 BackCatcher::PointInObject(const SceneObject& o, Vec2 point) const {
  auto* r = o.rect();
  // The reverse of RectInFrame: removes the catcher's origin, maps back into the object and adds
  // the object's own pivot offset.
  Vec2 local = ToCatcher(o, gameObject()).Inverse().Apply(point - Origin());
  return local + Vec2::Scale(r->pivot, r->size());
}

bool BackCatcher::CheckPointForRaycastMask(SceneObject* target, Vec2 point) {
  try {
    auto* r = target ? target->rect() : nullptr;
    if (!r) return false;
    Vec2 size = r->size();
    // A near miss lies outside the rectangle, so the mask is sampled at the closest point on its
    // edge: x = -3 becomes 0.
    Vec2 clamped{std::clamp(point.x, 0.f, size.x), std::clamp(point.y, 0.f, size.y)};
    auto* mask = target->GetComponent<RaycastMask>();
    return mask && mask->IsRaycastLocationValid(clamped, Camera::main(), true);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace hr
