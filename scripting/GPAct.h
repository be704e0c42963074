#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "scripting/GPAction.h"

namespace hr {

// One scheduled action: what to do and the actor of the event that triggered its rule.
class GPAct {
 public:
  GPAct(GPAction action, std::string_view sourceItemId);

  // The action's own actor, else the event's.
  std::string ActorId() const;

  GPAction targetAction;
  std::string sourceItemId;  // empty: the event named no actor
  // The calls between rules since the event that started the chain, shared along it, and how
  // many calls deep this action stands.
  std::shared_ptr<int> chainCalls;
  int callDepth = 0;
};

}  // namespace hr
