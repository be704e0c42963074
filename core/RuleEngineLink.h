#pragma once
#include <functional>
#include <string_view>

namespace hr {

// The rule engine as the application core reaches it. The engine builds on the core, so the game
// links the two at start-up; while nothing is linked there is no rule engine and its steps are
// skipped.
struct RuleEngineLink {
  // The script events the core raises.
  static constexpr int ET_beforeSceneShow = 1;
  static constexpr int ET_didSceneLoad = 2;

  std::function<bool()> exists;
  std::function<void()> stopActions;
  std::function<void(std::string_view scene, std::string_view folder)> loadRulesForScene;
  // True when a rule took the event over.
  std::function<bool(int eventType, std::string_view scene)> riseEvent;

  bool live() const { return exists && exists(); }
  static RuleEngineLink& current() {
    static RuleEngineLink link;
    return link;
  }
};

}  // namespace hr
