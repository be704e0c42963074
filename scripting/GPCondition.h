#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace hr {

// One condition of a rule, read from a "condition" element.
class GPCondition {
 public:
  enum ConditionType { CN_None, CN_InSlot, CN_InRepo, CN_Collected, CN_IsFlag };
  static constexpr std::array<std::string_view, 5> conditionTextCodes = {
      "none", "objInSlot", "objInRepo", "collected", "isFlag"};
  static constexpr int kMaxParams = 100;

  GPCondition() = default;
  explicit GPCondition(const pugi::xml_node& element);

  static ConditionType ConditionTypeOf(std::string_view name);  // without regard to case

  // The repository conditions are false while the scene has no repository, inverted or not.
  bool Check() const;
  std::string Description() const;

  ConditionType type = CN_None;
  std::vector<std::string> param;
  bool invers = false;
};

}  // namespace hr
