#pragma once

namespace hr {

// What the end of a scene asks of the location's end screen (`EndScreenController`), which
// registers itself (`LiveInstance<EndScreen>`) while its scene runs.
class EndScreen {
 public:
  virtual ~EndScreen() = default;
  // Scores the finished play and grants its stars; called once the end screen is open.
  virtual void ScoreAndStarsCalculation() = 0;
};

}  // namespace hr
