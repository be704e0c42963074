#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/GPAction.h"
#include "scripting/GPCondition.h"

namespace pugi {
class xml_node;
}

namespace hr {

// One rule of a "gameplay.xml": the event it answers, its filters, conditions and actions.
class Rule {
 public:
  enum EventType {
    ET_None,
    ET_beforeSceneShow,
    ET_didSceneLoad,
    ET_isSceneCompleted,
    ET_tapped,
    ET_foundWillOut,
    ET_foundDidOut,
    ET_didPlay,
    ET_willSwitchOn,
    ET_willSwitchOff,
    ET_didSwitchOn,
    ET_didSwitchOff,
    ET_didFindLastItem,
    ET_didPlugIntoSlot,
    ET_didUnplugFromSlot,
    ET_callRule,
    ET_didPutOnPlace,
    ET_didLastHashPutOnPlace,
    ET_didScriptFinished,
    ET_didSceneCompleted
  };
  static constexpr int kEventCount = 20;
  static constexpr std::array<std::string_view, kEventCount> eventsTextCodes = {
      "none",
      "beforeSceneShow",
      "didSceneLoad",
      "isSceneCompleted",
      "tapped",
      "foundWillOut",
      "foundDidOut",
      "didPlay",
      "willSwitchOn",
      "willSwitchOff",
      "didSwitchOn",
      "didSwitchOff",
      "didFindLastItem",
      "didPlugIntoSlot",
      "didUnplugFromSlot",
      "callRule",
      "didPutOnPlace",
      "didLastHashPutOnPlace",
      "didScriptFinished",
      "didSceneCompleted"};

  Rule() = default;
  // Reads the attributes and every action, elseaction, else and condition element below it.
  Rule(const pugi::xml_node& element, const GPAction::Origin& origin);

  static EventType EventTypeOf(std::string_view name);  // exact case; "found" is foundDidOut
  static std::string_view EventDescription(int eventType);

  // Whether the rule answers the event; the strict test wants the rule written for the actor.
  bool CheckStrictEvent(EventType eventType, std::string_view actorId,
                        std::string_view sceneId) const;
  bool CheckSoftEvent(EventType eventType, std::string_view actorId,
                      std::string_view sceneId) const;
  // Checks the conditions, hands the actions (or else-actions) to the manager, and answers
  // whether the raiser skips its standard step.
  bool RunEvent(EventType eventType, std::string_view actorId, std::string_view sceneId) const;
  std::string Description() const;

  EventType eventType = ET_None;
  std::optional<std::string> name;
  std::optional<std::string> itemId;
  std::optional<std::string> sceneId;
  std::optional<std::string> routeStep;
  std::optional<std::vector<GPAction>> actions;
  std::optional<std::vector<GPAction>> elseActions;
  std::optional<std::vector<GPCondition>> conditions;
  bool cancelStd = false;
  bool retBool = false;
  int actionElementCount = 0;  // for the loader's log line

 private:
  bool RouteStepMatches() const;
};

}  // namespace hr
