/*
 * Builds an action from its XML element and describes it for the log. Names become enum values by
 * their position in the text tables, so the tables and enums must keep the same order. Attributes
 * that are missing or unreadable leave the defaults from the class, so a faulty action still
 * loads.
 */
#include "scripting/GPAction.h"

#include <pugixml.hpp>

#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "scripting/ScriptText.h"
#include "scripting/StepCount.h"

namespace hr {
namespace {

// Returns 0 both for the first entry and for a name not found, so an unknown name reads as "none".
// The callers lower the case of the name first, so table entries must be in lower case to be
// found.
template <size_t N>
int IndexOf(const std::array<std::string_view, N>& table, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == name) return int(i);
  return 0;
}

// A value that is no number is reported where it stands and left at its absent value, so that
// one typo costs one attribute and not the rest of the file.
void ReadNumber(const pugi::xml_node& element, const char* attribute, float& field,
                const GPAction::Origin& origin) {
  auto a = element.attribute(attribute);
  if (!a) return;
  if (auto number = HelpFunctions::ParseInvariantFloat(a.value())) {
    field = *number;
    return;
  }
  BrelUtils::BrelDebugError("GamePlayManager : " + origin.Place() + ", " + element.name() +
                            " attribute \"" + attribute + "\" is not a number: \"" + a.value() +
                            "\"");
}

}  // namespace

// Converts the step limit into seconds at 60 steps a second, so the duration check can compare
// seconds directly.
const float GPAction::kMaxDuration = static_cast<float>(kMaxSteps / 60);

std::string GPAction::Origin::Place() const {
  std::string where = "In: " + std::string(file) + ", rule " + std::to_string(ruleNumber);
  // Two tests are needed: the pointer may be null, and the rule it points to may have no name.
  if (ruleName && *ruleName) where += " \"" + **ruleName + "\"";
  if (!eventName.empty()) where += ", event \"" + std::string(eventName) + "\"";
  return where;
}

GPAction::GPAction(ActType t, std::optional<std::string> actor, SoundType s, float d)
    : type(t), actorId(std::move(actor)), sound(s), delay(d) {}

GPAction::GPAction(const pugi::xml_node& element, const Origin& origin) {
  if (auto a = element.attribute("type")) type = ActTypeOf(a.value());
  actorId = ScriptText::Text(element.attribute("actor"));
  if (auto a = element.attribute("sound"))
    sound = SoundType(IndexOf(soundsTextCodes, ScriptText::Lower(a.value())));
  ReadNumber(element, "delay", delay, origin);
  ReadNumber(element, "duration", actDuration, origin);
  // Only the upper end is cut, so -1, the mark of no duration given, passes through unchanged.
  if (actDuration > kMaxDuration) {
    // Past this the step count of a fade or a move would overflow.
    BrelUtils::BrelDebugError("GamePlayManager : " + origin.Place() + ", " + element.name() +
                              " duration " + ScriptText::Number(actDuration) +
                              " s is longer than " + ScriptText::Number(kMaxDuration) +
                              " s; cut to it");
    actDuration = kMaxDuration;
  }
  ReadNumber(element, "x", x, origin);
  ReadNumber(element, "y", y, origin);
  ReadNumber(element, "width", width, origin);
  ReadNumber(element, "height", height, origin);
  ReadNumber(element, "angle", angle, origin);
  ReadNumber(element, "alpha", alpha, origin);
  file = ScriptText::Text(element.attribute("file"));
  peKey = ScriptText::Text(element.attribute("key"));
  ReadNumber(element, "value", peValue, origin);
  message = ScriptText::Text(element.attribute("message"));
  // Only "yes", in either case, sets the mark; "true" or "1" leaves it false.
  if (auto a = element.attribute("marked")) marked = ScriptText::Lower(a.value()) == "yes";
  // The place is stored as finished text because Origin holds views and a pointer into data owned
  // by the caller, which need not live as long as the action.
  place = origin.Place();
}

GPAction::ActType GPAction::ActTypeOf(std::string_view name) {
  return ActType(IndexOf(actsTextCodes, ScriptText::Lower(name)));
}

std::string_view GPAction::ActName(ActType t) {
  // The cast turns a negative value into a very large one, so a single comparison guards both ends
  // of the table.
  return size_t(t) < actsTextCodes.size() ? actsTextCodes[size_t(t)] : "<no action name>";
}

GPAction::SoundType GPAction::SoundTypeOf(std::string_view name) {
  return SoundType(IndexOf(soundsTextCodes, ScriptText::Lower(name)));
}

// A type not listed here needs no item, so a new action that works on a scene object must be
// added. AT_None is listed, which means an action with an unknown name also counts as needing one.
bool GPAction::IsItemRequired(ActType t) {
  switch (t) {
    case AT_None:
    case AT_Hide:
    case AT_Show:
    case AT_SwitchOn:
    case AT_SwitchOff:
    case AT_Start:
    case AT_Start2:
    case AT_Stop:
    case AT_Activate:
    case AT_Deactivate:
    case AT_RemoveItem:
    case AT_SelectItemToHint:
    case AT_MoveBy:
    case AT_Rotate:
    case AT_ZoomToObject:
    case AT_ScrollToItem:
    case AT_Opacity:
    case AT_ModifyEmitter:
    case AT_MessageOnMap: return true;
    default: return false;
  }
}

std::string GPAction::Description() const {
  std::string d = "GPAction type: " + std::string(ActName(type)) + "\n";
  if (!ScriptText::IsEmpty(actorId)) d += " actor: " + *actorId + "\n";
  // The table is indexed without a range check, so sound must hold one of the enum's values, as
  // the name lookup ensures.
  if (sound != ST_None) d += " sound: " + std::string(soundsTextCodes[size_t(sound)]) + "\n";
  if (delay > 0) d += " after delay: " + ScriptText::Number(delay) + "\n";
  // Zero is a real duration and is printed, while the default of -1 is left out. A delay, by
  // contrast, is printed only above zero.
  if (actDuration >= 0) d += " duration: " + ScriptText::Number(actDuration) + "\n";
  if (!ScriptText::IsEmpty(peKey)) d += "\t peKey: " + *peKey + "\n";
  if (peValue != 0) d += "\t value: " + ScriptText::Number(peValue) + "\n";
  if (!ScriptText::IsEmpty(message)) d += "\t message: " + *message + "\n";
  return d;
}

}  // namespace hr
