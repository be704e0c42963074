/*
 * Keeps rules in list order and files each one's position under string keys in three hash maps, so
 * a search takes a few lookups. Add builds the keys; the Find methods build matching keys from the
 * event and take the lowest position among the hits, so list order decides. The pointers they
 * return lead into the vector and hold only until the next Add or Clear.
 */
#include "scripting/RuleList.h"

#include <initializer_list>

namespace hr {
namespace {

// Texts from XML never hold a NUL, so it separates the parts of a key.
std::string Key(std::string_view route, int event, std::string_view scene,
                std::string_view item = {}) {
  std::string k;
  k.reserve(route.size() + scene.size() + item.size() + 8);
  k.append(route).push_back('\0');
  k.append(std::to_string(event)).push_back('\0');
  k.append(scene).push_back('\0');
  k.append(item);
  return k;
}

std::string_view OrEmpty(const std::optional<std::string>& text) {
  return text ? std::string_view(*text) : std::string_view();
}

// Rule calls compare names and scenes exactly, where absent and empty differ.
std::string Exact(const std::optional<std::string>& text) {
  return text ? "+" + *text : std::string("-");
}

}  // namespace

void RuleList::Add(Rule rule) {
  size_t at = rules_.size();
  std::string_view route = OrEmpty(rule.routeStep);
  std::string_view scene = OrEmpty(rule.sceneId);
  // try_emplace leaves an existing entry alone, so of several rules with equal keys the first
  // added stays the answer. The keys must be built before the move below, because route and scene
  // are views into rule.
  byItem_.try_emplace(Key(route, rule.eventType, scene, OrEmpty(rule.itemId)), at);
  byEventScene_.try_emplace(Key(route, rule.eventType, scene), at);
  byName_.try_emplace(Key(route, 0, Exact(rule.sceneId), Exact(rule.name)), at);
  rules_.push_back(std::move(rule));
}

void RuleList::Clear() {
  rules_.clear();
  byItem_.clear();
  byEventScene_.clear();
  byName_.clear();
}

std::optional<size_t> RuleList::First(const Index& index, const std::string& key) {
  auto it = index.find(key);
  if (it == index.end()) return std::nullopt;
  return it->second;
}

const Rule* RuleList::Earliest(std::initializer_list<std::optional<size_t>> hits) const {
  std::optional<size_t> best;
  for (auto h : hits)
    if (h && (!best || *h < *best)) best = h;
  return best ? &rules_[*best] : nullptr;
}

const Rule* RuleList::FindStrict(std::string_view route, Rule::EventType e,
                                 std::string_view actorId, std::string_view scene) const {
  // A call finds a rule by name whatever event the rule has, since byName_ files them all under
  // event 0. A rule without a scene is filed as "-" while a call asks for "+" and its scene, so
  // the two never meet.
  if (e == Rule::ET_callRule) {
    if (actorId.empty()) return nullptr;
    return Earliest(
        {First(byName_, Key(route, 0, "+" + std::string(scene), "+" + std::string(actorId)))});
  }
  if (actorId.empty())
    return Earliest(
        {First(byEventScene_, Key(route, e, "")), First(byEventScene_, Key(route, e, scene))});
  return Earliest(
      {First(byItem_, Key(route, e, "", actorId)), First(byItem_, Key(route, e, scene, actorId))});
}

const Rule* RuleList::FindSoft(std::string_view route, Rule::EventType e, std::string_view actorId,
                               std::string_view scene) const {
  if (actorId.empty())
    return Earliest(
        {First(byEventScene_, Key(route, e, "")), First(byEventScene_, Key(route, e, scene))});
  // An empty scene or item in a key stands for a rule without that filter. It competes by position
  // alone: a general rule at 2 wins over one for this actor at 5.
  return Earliest(
      {First(byItem_, Key(route, e, "", "")), First(byItem_, Key(route, e, "", actorId)),
       First(byItem_, Key(route, e, scene, "")), First(byItem_, Key(route, e, scene, actorId))});
}

}  // namespace hr
