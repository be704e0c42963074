/*
 * Owns the running tweens and advances them in Update. Callbacks may add or kill tweens during
 * that pass, so updating_ sends new ones to added_ and holds back removal until the loop is over.
 * Then dead tweens are swept and the queued ones join tweens_, to be advanced from the next Update
 * on.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Time.h"

namespace hr {
namespace {
TweenManager* gCurrent = nullptr;

// An exception stops just the tween it came from, and the loop in Update goes on to the next. Kill
// without completing runs no callbacks.
void AdvanceGuarded(Tween& t, double dt) {
  try {
    t.Advance(dt);
  } catch (const std::exception& e) {
    t.Kill();
    Log::Error(std::string("Tween stopped, it threw: ") + e.what());
  } catch (...) {
    t.Kill();
    Log::Error("Tween stopped, it threw");
  }
}
}  // namespace

TweenManager& TweenManager::Current() {
  if (!gCurrent) {
    // Built on first use. Tweens added here stay here when SetCurrent later names another manager.
    static TweenManager fallback;
    return fallback;
  }
  return *gCurrent;
}

void TweenManager::SetCurrent(TweenManager* manager) { gCurrent = manager; }

TweenManager::~TweenManager() {
  // Destroying a manager that is not current leaves the current one in place.
  if (gCurrent == this) gCurrent = nullptr;
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return {};
  TweenHandle handle{tween};
  (updating_ ? added_ : tweens_).push_back(std::move(tween));
  return handle;
}

void TweenManager::Update() {
  // A callback that calls Update would advance tweens twice in one frame, so the nested call does
  // nothing.
  if (updating_) return;
  updating_ = true;
  // By index: callbacks only flag kills and queue new tweens in added_, so tweens_ stays put.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<Tween> t = tweens_[i];
    AdvanceGuarded(*t, t->unscaled() ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
  updating_ = false;
  Sweep();
  // Tweens killed while queued move over too; Advance ignores them and a later Sweep drops them.
  std::move(added_.begin(), added_.end(), std::back_inserter(tweens_));
  added_.clear();
}

void TweenManager::Sweep() {
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); });
}

std::vector<std::shared_ptr<Tween>> TweenManager::Of(const TweenTarget& target) const {
  std::vector<std::shared_ptr<Tween>> out;
  for (const auto* list : {&tweens_, &added_})
    for (const auto& t : *list)
      if (t->IsActive() && t->target().Is(target)) out.push_back(t);
  return out;
}

int TweenManager::Kill(const TweenTarget& target, bool complete) {
  // A snapshot: completion callbacks may start or kill tweens.
  auto matching = Of(target);
  for (auto& t : matching) t->Kill(complete);
  if (!updating_) Sweep();
  // Tweens that a completion callback starts on the same target are neither killed nor counted.
  return static_cast<int>(matching.size());
}

void TweenManager::KillAll() {
  for (const auto* list : {&tweens_, &added_})
    for (const auto& t : *list) t->Kill();
  if (!updating_) Sweep();
}

bool TweenManager::IsTweening(const TweenTarget& target) const { return !Of(target).empty(); }

int TweenManager::activeCount() const {
  auto live = [](const auto& list) {
    // Dead tweens stay listed until a Sweep, so the list sizes would count too many.
    return std::count_if(list.begin(), list.end(), [](const auto& t) { return t->IsActive(); });
  };
  return static_cast<int>(live(tweens_) + live(added_));
}

}  // namespace hr
