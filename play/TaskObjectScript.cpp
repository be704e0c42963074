/*
 * Shows one entry of the task list and passes taps on it to the buttons panel by ItemName. Awake
 * resolves the scene objects into components; the owner then sets Count and BaseText before
 * calling UpdateText, which composes the label from them. SetHighlighted and SetHidden keep their
 * value in a flag as well as applying it, so that Awake and Start can apply it again. The button
 * takes taps only while the entry is highlighted.
 */
#include "play/TaskObjectScript.h"

#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "core/LiveInstance.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"
#include "play/GameLogicFindPair.h"
#include "play/PanelLinks.h"

namespace hr {

REGISTER_COMPONENT(TaskObjectScript);

namespace {
// The initializer runs for its side effect: it registers the tap handler by name during static
// initialization.
const bool kTaskWired [[maybe_unused]] = [] {
  UiActions::Register<TaskObjectScript>("TaskObjectScript", "TaskTextPressed",
                                        &TaskObjectScript::TaskTextPressed);
  return true;
}();

constexpr std::string_view kPairsFallback = "%d pairs of %@";

void Show(const Handle<UIImage>& image, bool shown) {
  if (auto* i = image.get()) i->setEnabled(shown);
}
}  // namespace

void TaskObjectScript::Fields(FieldVisitor& f) {
  f("ItemName", ItemName);
  f("TextObject", TextObject);
  f("ButtonObject", ButtonObject);
  f("HighlightObject", HighlightObject);
  f("ImageScript", ImageScript);
  f("SmallImageScript", SmallImageScript);
  f("hiddenBackground", hiddenBackground);
  f("isImage", isImage);
  f("Count", Count);
}

void TaskObjectScript::Awake() {
  if (auto* t = TextObject.get()) TextScript = t->GetComponent<Text>();
  if (auto* b = ButtonObject.get()) ButtonScript = b->GetComponent<Button>();
  HighlightImageScript.clear();
  for (const auto& h : HighlightObject)
    if (auto* o = h.get())
      if (auto* image = o->GetComponent<UIImage>()) HighlightImageScript.push_back(image);
  for (const auto& image : HighlightImageScript) Show(image, _isHighlighted);
  if (auto* b = ButtonScript.get()) {
    // The button is enabled but refuses taps until SetHighlighted(true).
    b->setEnabled(true);
    b->interactable = false;
  }
}

void TaskObjectScript::Start() {
  if (isImage) Show(SmallImageScript, _isHighlighted);
  if (isHidden) Show(hiddenBackground, true);
}

std::string TaskObjectScript::PairsText(const std::string& translated, const std::string& word,
                                        int count) {
  std::string pattern = translated;
  bool hasWord = pattern.find("%@") != std::string::npos;
  bool hasNumber = pattern.find("%d") != std::string::npos;
  // A template without a place for the word cannot serve, so the English fallback replaces it.
  // With count 12 and the word "cups" the fallback gives "6 pairs of cups".
  if (!hasWord || (!hasNumber && count > 11)) pattern = kPairsFallback;
  std::string pairs = std::to_string(count / 2);
  // One pass over the pattern, so a word that itself holds "%d" stays as written.
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // The bound on i + 1 lets a lone % at the end be copied as it is.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '@') {
      out += word;
      ++i;
    } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
      out += pairs;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

void TaskObjectScript::UpdateText() {
  auto* text = TextScript.get();
  if (!text) return;
  if (!GameLogicFindPair::Instance.get()) {
    text->setText(Count > 1 ? BaseText + " x " + std::to_string(Count) : BaseText);
    return;
  }
  // Up to 9 the number is part of the key, so a translation can use the right form for it: Count 6
  // looks up "3 pairs of %@". From 10 on, one key with %d serves every number.
  std::string key =
      Count <= 9 ? std::to_string(Count / 2) + " pairs of %@" : std::string(kPairsFallback);
  text->setText(PairsText(LanguageController::TextOf(key), BaseText, Count));
}

void TaskObjectScript::SetHighlighted(bool isHighlighted) {
  _isHighlighted = isHighlighted;
  for (const auto& image : HighlightImageScript) Show(image, isHighlighted);
  if (auto* b = ButtonScript.get()) b->interactable = isHighlighted;
  // In a picture entry ImageScript and SmallImageScript take turns: one is shown when the other is
  // not.
  if (isImage) {
    Show(ImageScript, !isHighlighted);
    Show(SmallImageScript, isHighlighted);
  }
}

void TaskObjectScript::SetHidden(bool value) {
  isHidden = value;
  Show(hiddenBackground, value);
}

void TaskObjectScript::TaskTextPressed() {
  BrelUtils::BrelDebugOut("TaskObjectScript : TaskTextPressed - " + ItemName);
  if (auto* panel = LiveInstance<panel::GameButtonsPanel>::Get()) panel->textItemClick(ItemName);
}

}  // namespace hr
