#pragma once

namespace hr {

// Lets the application controller reach the rule engine, and the rule engine and its actions the
// controller.
void LinkRuleEngine();

}  // namespace hr
