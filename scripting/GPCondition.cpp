/*
 * Reads a rule's condition and tests it against the scene's repository or the GamePlayManager's
 * flags. Check looks up the current state at each call and stores nothing, so the answer can
 * change between calls. Inversion comes last, after the early returns.
 */
#include "scripting/GPCondition.h"

#include <pugixml.hpp>

#include "scripting/GamePlayManager.h"
#include "scripting/RepositoryQueries.h"
#include "scripting/ScriptText.h"

namespace hr {

GPCondition::GPCondition(const pugi::xml_node& element) {
  if (auto a = element.attribute("type")) type = ConditionTypeOf(a.value());
  // "paramN" is preferred to "pN" for the same number. Gaps close up: with only param1 and param3
  // given, they become param[0] and param[1].
  for (int n = 1; n <= kMaxParams; ++n) {
    auto a = element.attribute(("param" + std::to_string(n)).c_str());
    if (!a) a = element.attribute(("p" + std::to_string(n)).c_str());
    if (a) param.emplace_back(a.value());
  }
  if (auto a = element.attribute("inverse")) invers = ScriptText::Lower(a.value()) == "yes";
}

GPCondition::ConditionType GPCondition::ConditionTypeOf(std::string_view name) {
  // The table holds mixed case, so both sides are lowered. An unknown name gives CN_None, which
  // Check passes unless inverted.
  auto lower = ScriptText::Lower(name);
  for (size_t i = 0; i < conditionTextCodes.size(); ++i)
    if (ScriptText::Lower(conditionTextCodes[i]) == lower) return ConditionType(i);
  return CN_None;
}

bool GPCondition::Check() const {
  bool result = true;
  switch (type) {
    case CN_InSlot:
    case CN_InRepo:
    case CN_Collected: {
      auto* repo = RepositoryQueries::Current();
      if (!repo) return false;
      // Too few parameters is false, as a missing repository is, whatever "inverse" says.
      if (type == CN_InSlot) {
        if (param.size() < 2) return false;
        result = repo->GetObjectInSlotName(param[1]) == param[0];
      } else if (type == CN_InRepo) {
        if (param.empty()) return false;
        result = repo->IsObjectInRepo(param[0]);
      }
      break;
    }
    case CN_IsFlag: {
      auto* manager = GamePlayManager::Instance.get();
      // The tags must all be set; empty ones are skipped, and with none left the result is true.
      // If "a" is set and "b" is not, the result is false, and "inverse" makes it true.
      for (const auto& tag : param) {
        if (tag.empty()) continue;
        if (!manager || !manager->isFlag(tag)) {
          result = false;
          break;
        }
      }
      break;
    }
    default: break;
  }
  return invers ? !result : result;
}

std::string GPCondition::Description() const {
  std::string d = "GPCondition ";
  if (invers) d += "NOT ";
  d += "\"" + std::string(conditionTextCodes[size_t(type)]) + "\"";
  for (const auto& p : param)
    if (!p.empty()) d += ", param: \"" + p + "\"";
  return d;
}

}  // namespace hr
