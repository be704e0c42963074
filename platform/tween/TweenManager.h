#pragma once
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace hr {

// Runs every tween, once per frame, on the game thread. One per engine.
class TweenManager {
 public:
  TweenManager() = default;
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The one set by SetCurrent, or a fallback that nothing updates when none is.
  static TweenManager& Current();
  static void SetCurrent(TweenManager* manager);

  // Starts running at the next Update; during Update, at the one of the next frame.
  TweenHandle Add(std::shared_ptr<Tween> tween);

  // The frame loop calls this right after the sequence update pass.
  void Update();

  // Returns how many tweens of the target were running.
  int Kill(const TweenTarget& target, bool complete = false);
  void KillAll();
  bool IsTweening(const TweenTarget& target) const;
  int activeCount() const;

 private:
  void Sweep();
  std::vector<std::shared_ptr<Tween>> Of(const TweenTarget& target) const;

  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<Tween>> added_;  // while updating
  bool updating_ = false;
};

// For the frame loop hook.
inline void UpdateTweens() { TweenManager::Current().Update(); }

}  // namespace hr
