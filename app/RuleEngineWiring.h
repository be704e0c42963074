#pragma once

namespace hr {

// Lets the application controller reach the rule engine, and the rule engine the story route.
void LinkRuleEngine();

}  // namespace hr
