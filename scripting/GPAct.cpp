/*
 * Logs an action with its source when the two are first joined; later copies are not logged. An
 * empty actor name counts as none given.
 */
#include "scripting/GPAct.h"

#include "core/BrelUtils.h"
#include "scripting/ScriptText.h"

namespace hr {

GPAct::GPAct(GPAction action, std::string_view source)
    : targetAction(std::move(action)), sourceItemId(source) {
  BrelUtils::BrelDebugOut("GPAct: source: " + sourceItemId +
                          ", action: " + targetAction.Description());
}

std::string GPAct::ActorId() const {
  return ScriptText::IsEmpty(targetAction.actorId) ? sourceItemId : *targetAction.actorId;
}

}  // namespace hr
