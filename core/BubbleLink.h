#pragma once
#include <string_view>

namespace hr {

class SceneObject;

// The information bubble's own component as the application core reaches it: the controller
// copies and places the template, the component sizes, fills and shows the copy.
class BubbleLink {
 public:
  virtual ~BubbleLink() = default;
  virtual void CreatePopupBubble(SceneObject* targetObject, std::string_view popupText,
                                 float hideTimeInSecond, int position, float scale,
                                 bool setParentToCanvas) = 0;
  virtual void CloseBubble() = 0;
};

}  // namespace hr
