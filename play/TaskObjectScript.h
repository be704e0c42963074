#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

class Button;
class Text;
class UIImage;

// One entry of the task list: a word (with a count) or an outline picture.
class TaskObjectScript : public Component {
 public:
  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;

  void UpdateText();
  void SetHighlighted(bool isHighlighted);
  void SetHidden(bool value);
  void TaskTextPressed();

  std::string ItemName;
  Handle<SceneObject> TextObject;
  Handle<SceneObject> ButtonObject;
  std::vector<Handle<SceneObject>> HighlightObject;
  Handle<UIImage> ImageScript;
  Handle<UIImage> SmallImageScript;
  Handle<UIImage> hiddenBackground;
  Handle<Text> TextScript;
  Handle<Button> ButtonScript;
  std::vector<Handle<UIImage>> HighlightImageScript;
  bool isImage = false;
  bool isHidden = false;
  bool IsPicked = false;
  int Count = 1;
  std::string BaseText;
  bool _isHighlighted = false;

  // The text of a pairs entry from its translated template; tokens are replaced by hand, never
  // through printf-style formatting.
  static std::string PairsText(const std::string& translated, const std::string& word, int count);
};

}  // namespace hr
