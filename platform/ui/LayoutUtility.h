#pragma once

namespace hr {

class SceneObject;

// The sizes layouts read from an object (axis 0 horizontal, 1 vertical), in local units: a
// LayoutElement's value when it sets one, else the largest its graphics and layout group give.
class LayoutUtility {
 public:
  static float GetMinSize(const SceneObject& obj, int axis);
  static float GetPreferredSize(const SceneObject& obj, int axis);  // never below the minimum
  static float GetFlexibleSize(const SceneObject& obj, int axis);
  // Active children with a rect that a layout does not skip.
  static bool TakesPartInLayout(const SceneObject& obj);
};

}  // namespace hr
