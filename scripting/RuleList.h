#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scripting/Rule.h"

namespace hr {

// An ordered list of rules with an index by event, filters and route step, so that finding the
// first rule that answers an event costs the same whether the list holds ten rules or ten
// thousand. The answers are those of testing Rule::CheckStrictEvent (or CheckSoftEvent) on every
// rule of one route step in list order.
class RuleList {
 public:
  void Add(Rule rule);
  void Clear();
  bool empty() const { return rules_.empty(); }
  size_t size() const { return rules_.size(); }
  const std::vector<Rule>& rules() const { return rules_; }

  // routeStep "": the rules without a route step.
  const Rule* FindStrict(std::string_view routeStep, Rule::EventType eventType,
                         std::string_view actorId, std::string_view sceneId) const;
  const Rule* FindSoft(std::string_view routeStep, Rule::EventType eventType,
                       std::string_view actorId, std::string_view sceneId) const;

 private:
  using Index = std::unordered_map<std::string, size_t>;
  static std::optional<size_t> First(const Index& index, const std::string& key);
  const Rule* Earliest(std::initializer_list<std::optional<size_t>> hits) const;

  std::vector<Rule> rules_;
  Index byItem_;        // route, event, scene, item
  Index byEventScene_;  // route, event, scene: for events without an actor
  Index byName_;        // route, name, scene: for rule calls
};

}  // namespace hr
