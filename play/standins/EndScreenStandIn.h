#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

class Text;

// The end screen until the map-and-menus work brings the real one: says that the scene ended,
// counts the pass, and offers the next location or the map.
class EndScreenStandIn : public Component {
 public:
  static inline Handle<EndScreenStandIn> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;

  void ScoreAndStarsCalculation();
  void Next();
  void Map();

  Handle<Text> message;
  bool calculated = false;

 private:
  void Leave(bool toNext);
};

}  // namespace hr
