#include "app/Autoplay.h"

#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace hr {
namespace {
constexpr int kFinger = 9;
}

void Autoplay::Frame(float now) {
  if (fingerDown_) {
    input_.Push(TouchEvent{kFinger, TouchPhase::Ended, fingerAt_});
    fingerDown_ = false;
    return;
  }
  if (now < next_) return;
  next_ = now + interval_;
  std::vector<std::pair<SceneObject*, Rect>> targets;
  for (auto* b : SceneObject::FindObjectsOfType<Button>()) {
    Rect r;
    if (b->IsInteractable() && Canvas::ScreenRectOf(b->gameObject(), r) && r.width > 0 &&
        r.height > 0)
      targets.emplace_back(&b->gameObject(), r);
  }
  if (targets.empty()) return;
  auto& [obj, rect] = targets[size_t(Random::Range(0, static_cast<int>(targets.size())))];
  fingerAt_ = rect.center();
  input_.Push(TouchEvent{kFinger, TouchPhase::Began, fingerAt_});
  fingerDown_ = true;
  ++taps_;
  Log::Info("Autoplay: tap '" + obj->path() + "'");
}

}  // namespace hr
