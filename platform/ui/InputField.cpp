/*
 * Runs a text box that is edited at the end of its text. A click, a selection or a submit sets the
 * focus, after which Update feeds in typed text and keys each frame until DeactivateInputField
 * ends the edit. Loaded, assigned and typed characters are screened one by one in Accepts, and
 * later edits finish in Changed, which refreshes the display before it notifies listeners.
 */
#include "platform/ui/InputField.h"

#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Utf8.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Text.h"

namespace hr {

void InputField::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("text", text);
  f("textComponent", textComponent);
  f("placeholder", placeholder);
  f("characterLimit", characterLimit);
  f("contentType", contentType);
  f("readOnly", readOnly);
  f("onEndEdit", onEndEditCalls);
}

void InputField::Start() {
  // Brings the loaded text within the limit and content type without raising onValueChanged.
  text = Filter(text);
  Show();
}

// Judges c as the next character after current, so the limit counts code points, not UTF-8 bytes,
// and a minus passes only in first place. For an IntegerNumber field Filter turns "-1-2" into
// "-12".
bool InputField::Accepts(char32_t c, const std::u32string& current) const {
  if (c < 0x20 || c == 0x7F) return false;  // control keys arrive as key events, not text
  if (characterLimit > 0 && static_cast<int>(current.size()) >= characterLimit) return false;
  if (contentType != InputContentType::IntegerNumber) return true;
  if (c >= U'0' && c <= U'9') return true;
  return c == U'-' && current.empty();
}

std::string InputField::Filter(const std::string& value) const {
  std::u32string out;
  for (char32_t c : Utf8::Decode(value))
    if (Accepts(c, out)) out.push_back(c);
  return Utf8::Encode(out);
}

void InputField::SetText(std::string value) {
  std::string filtered = Filter(value);
  // Compares after filtering, so input that is cut back to the present text raises no event.
  if (filtered == text) return;
  text = std::move(filtered);
  Changed(true);
}

void InputField::SetTextWithoutNotify(std::string value) {
  text = Filter(value);
  Changed(false);
}

void InputField::Changed(bool notify) {
  Show();
  if (notify) onValueChanged.Invoke(text);
}

void InputField::Show() {
  if (auto* t = textComponent.get()) {
    // Decoding first gives one star per code point; the byte length would show two for a two-byte
    // letter.
    if (contentType == InputContentType::Password)
      t->setText(std::string(Utf8::Decode(text).size(), '*'));
    else
      t->setText(text);
  }
  if (auto* p = placeholder.get()) p->setEnabled(text.empty());
}

void InputField::ActivateInputField() {
  if (focused_ || readOnly || !isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Focus is cleared before the callbacks run, so one that calls this method again returns at once
  // and the edit ends a single time.
  focused_ = false;
  endedFrame_ = Time::frameCount();
  onEndEdit.Invoke(text);
  UiActions::InvokeAll(onEndEditCalls, gameObject().path() + " onEndEdit", text);
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  if (!IsInteractable()) return DeactivateInputField();
  const Input& in = Input::Current();
  // Typed text is taken before the keys, so characters arriving in the same frame as Return are
  // part of what onEndEdit receives.
  if (!in.inputString().empty()) Type(in.inputString());
  if (in.GetKeyDown(Key::Backspace)) Backspace();
  if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter)) DeactivateInputField();
}

void InputField::Type(const std::string& typed) {
  std::u32string current = Utf8::Decode(text);
  size_t before = current.size();
  for (char32_t c : Utf8::Decode(typed))
    if (Accepts(c, current)) current.push_back(c);
  // Characters are only appended here, so an equal length means that all were refused and nothing
  // changed.
  if (current.size() == before) return;
  text = Utf8::Encode(current);
  Changed(true);
}

void InputField::Backspace() {
  std::u32string current = Utf8::Decode(text);
  if (current.empty()) return;
  current.pop_back();
  text = Utf8::Encode(current);
  Changed(true);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left) ActivateInputField();
}

// Return both ends an edit and submits; the submit of the frame that ended it must not reopen it.
void InputField::OnSubmit(BaseEventData&) {
  if (Time::frameCount() != endedFrame_) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

REGISTER_COMPONENT(InputField);

}  // namespace hr
