#pragma once
#include <string>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiEvent.h"

namespace hr {

class Graphic;
class Text;

enum class InputContentType { Standard, IntegerNumber, Password };

// A one-line text box. Selecting or clicking it starts editing; while editing it takes the frame's
// typed text from hr::Input, Backspace removes the last character, and Return (or losing the
// selection) ends the edit. Typing is appended at the end.
class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  std::string text;
  Handle<Text> textComponent;   // shows the text (stars for a password)
  Handle<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;       // in characters; 0 is no limit
  InputContentType contentType = InputContentType::Standard;
  bool readOnly = false;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  std::vector<UiActionCall> onEndEditCalls;  // a call without an argument gets the text

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  // Replaces the text, cut to the limit and content type; SetText notifies onValueChanged.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  bool capturesKeyboard() const override { return focused_; }

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 private:
  void Type(const std::string& typed);
  void Backspace();
  bool Accepts(char32_t c, const std::u32string& current) const;
  std::string Filter(const std::string& value) const;
  void Changed(bool notify);
  void Show();

  bool focused_ = false;
  int64_t endedFrame_ = -1;
};

}  // namespace hr

HR_ENUM_NAMES(hr::InputContentType, "Standard", "IntegerNumber", "Password");
