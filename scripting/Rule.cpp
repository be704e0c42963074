/*
 * Builds a rule from its XML element, tests whether an event concerns it, and runs it. The two
 * Check methods only compare, and RunEvent does not repeat their tests, so a caller has to match
 * the event first. RunEvent lets the conditions choose between the actions and the else actions,
 * then hands the chosen ones to GamePlayManager in order. A list stays unset until its first entry
 * is read.
 */
#include "scripting/Rule.h"

#include <pugixml.hpp>

#include "core/BrelUtils.h"
#include "scripting/GPAct.h"
#include "scripting/GamePlayManager.h"
#include "scripting/ScriptText.h"

namespace hr {
namespace {

template <class T>
void Append(std::optional<std::vector<T>>& list, T item) {
  if (!list) list.emplace();
  list->push_back(std::move(item));
}

// An unset value equals nothing, not even an empty text.
bool Equal(const std::optional<std::string>& a, std::string_view b) { return a && *a == b; }

}  // namespace

Rule::Rule(const pugi::xml_node& element, const GPAction::Origin& origin) {
  if (auto a = element.attribute("event")) eventType = EventTypeOf(a.value());
  name = ScriptText::Text(element.attribute("name"));
  itemId = ScriptText::Text(element.attribute("item"));
  sceneId = ScriptText::Text(element.attribute("scene"));
  routeStep = ScriptText::Text(element.attribute("routeStep"));
  // Only the exact text "yes" counts; a missing attribute reads as empty and gives false.
  cancelStd = std::string_view(element.attribute("cancelstd").value()) == "yes";
  retBool = std::string_view(element.attribute("retbool").value()) == "yes";

  GPAction::Origin here = origin;
  // The actions built below receive a pointer to this member, so the name has to be read before
  // them.
  here.ruleName = &name;
  here.eventName = element.attribute("event").value();  // as written, to find it in the file
  ScriptText::ForEachDescendant(element, "action", [&](const pugi::xml_node& n) {
    ++actionElementCount;
    Append(actions, GPAction(n, here));
  });
  // All "elseaction" entries go in before any "else" entry, so these two kinds do not keep their
  // mutual order from the file.
  ScriptText::ForEachDescendant(element, "elseaction", [&](const pugi::xml_node& n) {
    Append(elseActions, GPAction(n, here));
  });
  ScriptText::ForEachDescendant(
      element, "else", [&](const pugi::xml_node& n) { Append(elseActions, GPAction(n, here)); });
  ScriptText::ForEachDescendant(
      element, "condition", [&](const pugi::xml_node& n) { Append(conditions, GPCondition(n)); });
}

Rule::EventType Rule::EventTypeOf(std::string_view value) {
  if (value == "found") value = "foundDidOut";
  // The variant written with a Cyrillic "es" (U+0441) before the last letter.
  if (value ==
      "didLastHashPutOnPla\xD1\x81"
      "e")
    value = "didLastHashPutOnPlace";
  // The position in eventsTextCodes is the enum value, so the table and EventType must keep the
  // same order.
  for (size_t i = 0; i < eventsTextCodes.size(); ++i)
    if (eventsTextCodes[i] == value) return EventType(i);
  return ET_None;
}

std::string_view Rule::EventDescription(int t) {
  return t >= 0 && t < kEventCount ? eventsTextCodes[size_t(t)] : "<no event name>";
}

bool Rule::RouteStepMatches() const {
  // A rule without a route step fits every step.
  return ScriptText::IsEmpty(routeStep) || *routeStep == GamePlayManager::CurrentStep();
}

// A given actor must equal the rule's item, so actor "key" is refused by a rule that names no
// item. CheckSoftEvent accepts that rule.
bool Rule::CheckStrictEvent(EventType e, std::string_view actorId, std::string_view scene) const {
  if (!RouteStepMatches()) return false;
  // A call without a rule name calls no rule by name: every unnamed rule would answer it,
  // the calling rule among them, and call itself again every frame.
  if (e == ET_callRule) return !actorId.empty() && Equal(name, actorId) && Equal(sceneId, scene);
  if (e != eventType) return false;
  if (!actorId.empty() && !Equal(itemId, actorId)) return false;
  return ScriptText::IsEmpty(sceneId) || *sceneId == scene;
}

// An item is compared only when both sides name one; the event type, route step and scene still
// have to fit.
bool Rule::CheckSoftEvent(EventType e, std::string_view actorId, std::string_view scene) const {
  if (!RouteStepMatches()) return false;
  if (e != eventType) return false;
  if (!actorId.empty() && !ScriptText::IsEmpty(itemId) && *itemId != actorId) return false;
  return ScriptText::IsEmpty(sceneId) || *sceneId == scene;
}

bool Rule::RunEvent(EventType e, std::string_view actorId, std::string_view scene) const {
  BrelUtils::BrelDebugOut(Description());
  // Stays with the main actions when there are no conditions or all of them hold. The first that
  // fails switches to the else actions as a whole, and the remaining conditions are not checked.
  const auto* list = &actions;
  if (conditions) {
    for (const auto& c : *conditions) {
      if (c.Check()) {
        BrelUtils::BrelDebugOut("Condition is OK\n" + c.Description());
        continue;
      }
      BrelUtils::BrelDebugOut("Condition is FALSE, switch to 'else' block\n" + c.Description());
      list = &elseActions;
      break;
    }
  }
  if (*list) {
    for (const auto& action : **list) {
      GPAct act(action, actorId);
      // Looked up for each action, so if the manager goes away during one, the rest are passed
      // over.
      if (auto* manager = GamePlayManager::Instance.get()) manager->DoAction(act, scene);
    }
  }
  // The answer does not depend on which list ran, or on whether it held anything.
  return e == ET_isSceneCompleted ? retBool : cancelStd;
}

std::string Rule::Description() const {
  std::string d = "Rule for event type: \"" + std::string(EventDescription(eventType)) + "\"\n";
  if (!ScriptText::IsEmpty(name)) d += "\t name: " + *name + "\n";
  if (!ScriptText::IsEmpty(itemId)) d += "\t item: " + *itemId + "\n";
  if (!ScriptText::IsEmpty(sceneId)) d += "\t scene: " + *sceneId + "\n";
  if (!ScriptText::IsEmpty(routeStep)) d += "\t route step: " + *routeStep + "\n";
  if (cancelStd) d += "\t +cancel standart processing\n";
  // Leaves out the title and closing line of a list that is unset or empty.
  auto block = [&d](std::string_view title, const auto& list, auto describe) {
    if (!list || list->empty()) return;
    d += title;
    for (const auto& entry : *list) d += describe(entry);
    d += " -------------------\n";
  };
  block(" ----- Conditions -----\n", conditions,
        [](const GPCondition& c) { return c.Description() + "\n"; });
  block(" ----- Actions -----\n", actions, [](const GPAction& a) { return a.Description(); });
  block(" ----- Else Actions -----\n", elseActions,
        [](const GPAction& a) { return a.Description(); });
  return d;
}

}  // namespace hr
