/*
 * Builds the entries of the task list, decides whether they fit on one line or two, and positions
 * them. InitTextPanelWorker comes first, as it measures the panel and the gaps. TryAddWord creates
 * an entry, measures it and keeps it only if there is room; it does not position it, so
 * ArrangeWords has to follow, as it does after RemoveComponent. RecalculateParams derives the line
 * count and the break index from the present widths. A free text or a picture hides the entries
 * without dropping them from wordsList.
 */
#include "play/TextPanelWorker.h"

#include <algorithm>

#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicFind.h"
#include "play/PickItem.h"
#include "play/TaskObjectScript.h"

namespace hr {

REGISTER_COMPONENT(TextPanelWorker);

namespace {

TaskObjectScript* Task(const SceneObject* o) {
  return o ? o->GetComponent<TaskObjectScript>() : nullptr;
}

bool Active(const Handle<SceneObject>& h) {
  auto* o = h.get();
  return o && !o->destroyed() && o->activeInHierarchy();
}

// The task picture of an object in picture mode: its drawn outline, else the one named after the
// object, else (with play modes on) a silhouette cut from the object's own picture.
std::shared_ptr<Sprite> TaskPicture(const std::string& folder, const std::string& sprite,
                                    const std::string& itemName) {
  for (const std::string& path :
       {folder + sprite + "_contour.png", folder + itemName + "_contour.png"})
    if (HelpFunctions::CheckForExist(path)) return HelpFunctions::LoadAsset<Sprite>(path);
  if (!GameSettings::haveModes) return nullptr;
  auto picture = HelpFunctions::LoadAsset<Sprite>(folder + sprite + ".png");
  if (!picture || !picture->valid()) return nullptr;
  return HelpFunctions::GenerateContour(*picture->texture, 0.9f,
                                        Color{1, 235.f / 255, 4.f / 255, 1});
}

float TextWidth(TaskObjectScript* task) {
  auto* text = task ? task->TextScript.get() : nullptr;
  return text ? text->preferredWidth() : 0;
}

}  // namespace

void TextPanelWorker::Fields(FieldVisitor& f) {
  f("textPrefab", textPrefab);
  f("imagePrefab", imagePrefab);
  f("delimiterPrefab", delimiterPrefab);
  f("hintImage", hintImage);
}

// Without screen parameters (tests of the list alone) the phone values serve.
int TextPanelWorker::LinesAllowed() const {
  auto* gui = GUIParameters::Instance.get();
  return gui ? gui->StringsCount() : 2;
}

int TextPanelWorker::TaskPanelTextSize() const {
  auto* gui = GUIParameters::Instance.get();
  return gui && gui->TextParams.TaskPanelTextSize > 0 ? gui->TextParams.TaskPanelTextSize : 30;
}

int TextPanelWorker::WordsTextSize() const {
  auto* gui = GUIParameters::Instance.get();
  return gui && gui->TextParams.WordsTextSize > 0 ? gui->TextParams.WordsTextSize : 28;
}

bool TextPanelWorker::PictureModeUnderFind() const {
  auto* logic = GameLogicFind::Instance.get();
  return logic && logic->isFindImage;
}

// Asks about one entry, where PictureModeUnderFind asks about the whole panel: in picture mode an
// object without a picture still gets a text entry.
bool TextPanelWorker::PictureUnderFind(const TaskObjectScript* script) const {
  return script && script->isImage && GameLogicFind::Instance.get();
}

SceneObject* TextPanelWorker::MakeEntry(const TemplateRef& ref) {
  auto* scenes = SceneManager::Current();
  if (ref.empty() || !scenes) return nullptr;
  return scenes->loader().Instantiate(ref, &gameObject());
}

// The usable size is the parent's rect less its layout padding: a width of 800 with 20 on either
// side leaves 760. Without a parent rect the last measured size stays.
void TextPanelWorker::MeasurePanel() {
  auto* parent = gameObject().parent();
  if (!parent || !parent->rect()) return;
  Vec2 size = parent->rect()->size();
  if (auto* layout = parent->GetComponent<HorizontalLayoutGroup>()) {
    size.x -= static_cast<float>(layout->padding.left + layout->padding.right);
    size.y -= static_cast<float>(layout->padding.top + layout->padding.bottom);
  }
  textPanelSize = size;
}

void TextPanelWorker::InitTextPanelWorker() {
  if (auto* own = GetComponent<Text>()) {
    own->fontSize = TaskPanelTextSize();
    own->resizeTextForBestFit = true;
    own->resizeTextMinSize = 10;
    own->resizeTextMaxSize = TaskPanelTextSize();
    own->horizontalOverflow = HorizontalOverflow::Wrap;
    own->verticalOverflow = VerticalOverflow::Truncate;
  }
  // A throwaway entry, there only to measure text made from the prefab; it is destroyed below once
  // the gaps are known.
  auto* sample = MakeEntry(textPrefab);
  auto* sampleTask = Task(sample);
  Text* sampleText = sampleTask ? sampleTask->TextScript.get() : nullptr;
  if (sampleText) {
    sampleText->fontSize = WordsTextSize();
    sampleText->setText("WMW");
  }
  MeasurePanel();
  const float h = textPanelSize.y;
  // Under GameLogicFind the gap follows the panel height, so a height of 100 gives 70 between
  // pictures or 75 between words; otherwise it is as wide as the sample text.
  if (auto* logic = GameLogicFind::Instance.get())
    textMinHorizontalSpacing = h * (logic->isFindImage ? 0.7f : 0.75f);
  else
    textMinHorizontalSpacing = sampleText ? sampleText->preferredWidth() : 0;
  textMinVerticalSpacing = sampleText ? sampleText->preferredHeight() * 0.5f : 0;
  if (auto* gui = GUIParameters::Instance.get()) {
    gui->SetTextMinHorizontalSpacing(textMinHorizontalSpacing);
    gui->SetTextMinVerticalSpacing(textMinVerticalSpacing);
  }
  // Line centres are measured up from the panel's bottom edge, as Place anchors there: a height of
  // 100 gives 50 for a single line, and 75 and 25 for two.
  ySingleLine = h * 0.5f;
  yFirstLine = h * 0.75f;
  ySecondLine = h * 0.25f;
  if (PictureModeUnderFind())
    levelFolderName = AppController::GetFolderNameForLevel(HelpFunctions::GetSceneName(-1));
  if (sample) sample->Destroy();
  for (const auto& e : wordsList)
    if (auto* o = e.get()) ResizeText(o, Task(o));
}

// A picture gets a square as high as the panel; a word gets its text width plus 4 and half the
// height, which leaves room for two lines.
void TextPanelWorker::ResizeText(SceneObject* entry, TaskObjectScript* script) {
  if (!entry || !entry->rect()) return;
  const float h = textPanelSize.y;
  if (PictureUnderFind(script)) {
    if (auto* text = script->TextScript.get()) text->setEnabled(false);
    entry->rect()->sizeDelta = {h, h};
    return;
  }
  auto* text = script ? script->TextScript.get() : nullptr;
  if (text) text->fontSize = WordsTextSize();
  entry->rect()->sizeDelta = {(text ? text->preferredWidth() : 0) + 4, h * 0.5f};
}

// Zero for an index out of range, an inactive entry or one without a rect, so sums need no checks
// of their own.
float TextPanelWorker::Width(int index) const {
  if (index < 0 || index >= WordsCount() || !Active(wordsList[size_t(index)])) return 0;
  auto* r = wordsList[size_t(index)]->rect();
  return r ? r->size().x : 0;
}

// Sums the range from index1 up to but not including index2, clamped to the list. Gaps are not
// included; callers add them.
float TextPanelWorker::GetWordsLength(int index1, int index2) const {
  float sum = 0;
  for (int i = std::max(0, index1); i < std::min(index2, WordsCount()); ++i) sum += Width(i);
  return sum;
}

float TextPanelWorker::GetWordsLengthInList(const std::vector<Handle<SceneObject>>& list) const {
  float sum = 0;
  for (const auto& e : list)
    if (Active(e) && e->rect()) sum += e->rect()->size().x;
  return sum;
}

// The width a candidate is judged by before it joins the list: 0.7 of the panel height for a
// picture, else the bare text width without the 4 that ResizeText adds.
float TextPanelWorker::NewEntryWidth(SceneObject*, TaskObjectScript* script) const {
  return PictureUnderFind(script) ? textPanelSize.y * 0.7f : TextWidth(script);
}

TextPanelWorker::AddWordResult TextPanelWorker::TryAddWord(const std::string& itemName,
                                                           const std::string& word, int count) {
  RecalculateParams();
  // Brings the entries back if a free text or picture had replaced them, since inactive ones would
  // measure as zero in the fit test below.
  DisplayText(false, "");
  // One entry per item name: a repeated name is turned away before anything is created, and its
  // count is not merged.
  for (const auto& e : wordsList)
    if (auto* t = Task(e.get()); t && t->ItemName == itemName) return AddWordResult::Ignored;

  SceneObject* entry = nullptr;
  bool hidden = false;
  auto* logic = GameLogicFind::Instance.get();
  auto* object = logic && logic->isFindImage ? SceneObject::Find(itemName) : nullptr;
  if (object) {
    if (auto* pick = object->GetComponent<PickItem>()) hidden = pick->isHidden;
    auto picture = TaskPicture("Images/" + levelFolderName + "/",
                               HelpFunctions::GetSpriteName(object), itemName);
    if (picture) {
      entry = MakeEntry(imagePrefab);
      if (auto* t = Task(entry)) {
        t->isImage = true;
        if (auto* i = t->ImageScript.get()) i->SetSprite(picture);
        if (auto* i = t->SmallImageScript.get()) i->SetSprite(picture);
      }
    }
  }
  if (!entry) entry = MakeEntry(textPrefab);
  auto* task = Task(entry);
  // A prefab that is missing or has no TaskObjectScript is reported as lack of space too.
  if (!task) {
    if (entry) entry->Destroy();
    return AddWordResult::NoFreeSpace;
  }
  entry->setName(itemName);
  // UpdateText reads Count and BaseText, and ResizeText measures the text it sets, so this order
  // matters.
  task->Count = count;
  task->BaseText = word;
  task->UpdateText();
  task->ItemName = itemName;
  task->isHidden = hidden;
  task->SetHighlighted(wordsIsHighlighted);
  ResizeText(entry, task);

  const float w = textPanelSize.x;
  const float gap = textMinHorizontalSpacing;
  const int n = WordsCount();
  // The first entry is taken whatever its width. After that each present entry brings a gap: with
  // w 600, gap 50 and words of 200 and 150, a new one must be under 150 wide.
  if (n == 0 || GetWordsLength(0, n) + gap * n + NewEntryWidth(entry, task) < w) {
    wordsList.push_back(entry);
    actualStringsCount = 1;
    return AddWordResult::WasAdded;
  }
  if (LinesAllowed() == 2 && !PictureUnderFind(task)) {
    // The first word to overflow opens the second line without a width test of its own.
    if (indexOfFirstWordOnSecondString < 0) {
      indexOfFirstWordOnSecondString = n;
      wordsList.push_back(entry);
      actualStringsCount = 2;
      return AddWordResult::WasAdded;
    }
    int k = indexOfFirstWordOnSecondString;
    // Only the second line's words count here: with k 3 and n 5 there are two words and two gaps
    // before the new one.
    if (GetWordsLength(k, n) + gap * (n - k) + TextWidth(task) < w) {
      wordsList.push_back(entry);
      return AddWordResult::WasAdded;
    }
  }
  entry->Destroy();
  return AddWordResult::NoFreeSpace;
}

// Walks the entries in order and breaks the line at the first one that would reach the panel
// width. With width 500, gap 50 and entries of 200, 200 and 100, the sum comes to 450, then 600,
// so index 2 starts the second line.
void TextPanelWorker::RecalculateParams() {
  std::erase_if(wordsList, [](const auto& e) { return !e.get() || e->destroyed(); });
  if (wordsList.empty()) {
    actualStringsCount = 0;
    indexOfFirstWordOnSecondString = -1;
    return;
  }
  MeasurePanel();
  const float gap = textMinHorizontalSpacing;
  float running = Width(0);
  for (int i = 1; i < WordsCount(); ++i) {
    if (!Active(wordsList[size_t(i)])) continue;
    float candidate = running + gap + Width(i);
    if (candidate >= textPanelSize.x) {
      actualStringsCount = 2;
      indexOfFirstWordOnSecondString = i;
      break;
    }
    actualStringsCount = 1;
    indexOfFirstWordOnSecondString = -1;
    running = candidate;
  }
  if (running == 0) {
    actualStringsCount = 0;
    indexOfFirstWordOnSecondString = -1;
  }
}

// Anchored to the parent's bottom left corner with the pivot at the middle of the left side, so x
// is the entry's left edge and y its centre line.
void TextPanelWorker::Place(SceneObject* entry, float x, float y) {
  auto* r = entry ? entry->rect() : nullptr;
  if (!r) return;
  r->anchorMin = r->anchorMax = {0, 0};
  r->pivot = {0, 0.5f};
  r->anchoredPosition = {x, y};
}

void TextPanelWorker::ArrangeWords() {
  RecalculateParams();
  RemoveAllDelimiters();
  if (actualStringsCount == 0) return;
  const float w = textPanelSize.x;
  const float gap = textMinHorizontalSpacing;
  const bool pictures = PictureModeUnderFind();
  // How many of the entries from `first` fit on one line, and the width they take; when not even
  // two fit, only the first is placed but centred by the width of the two.
  auto fit = [&](int first, int count, float& width) {
    // Drops entries from the end until the rest fits: with w 500, gap 50 and three entries of 200,
    // 700 is too wide and 450 fits, so it returns 2. A single entry is not tested.
    int n = count;
    width = GetWordsLength(first, first + n) + gap * static_cast<float>(n - 1);
    while (n >= 2 && GetWordsLength(first, first + n) + gap * static_cast<float>(n - 1) >= w) {
      if (n == 2) {
        width = GetWordsLength(first, first + 2) + gap;
        return 1;
      }
      --n;
      width = GetWordsLength(first, first + n) + gap * static_cast<float>(n - 1);
    }
    return n;
  };
  auto placeLine = [&](int first, int n, float x, float y, bool separators, int lastIndex) {
    for (int i = first; i < first + n; ++i) {
      if (!Active(wordsList[size_t(i)])) continue;
      Place(wordsList[size_t(i)].get(), x, y);
      // Halfway into the gap: an entry at 100 that is 80 wide, with a gap of 40, puts the
      // separator at 200.
      if (separators && i != lastIndex) AddDelimiter(x + Width(i) + gap / 2, y);
      x += Width(i) + gap;
    }
  };
  if (actualStringsCount == 1 || pictures) {
    float width = 0;
    int n = fit(0, WordsCount(), width);
    float x = pictures ? (w - width + gap) / 2 : (w - width) / 2;
    placeLine(0, n, x, ySingleLine, !pictures, WordsCount() - 1);
    HideExtraWords(n);
    return;
  }
  const int k = indexOfFirstWordOnSecondString;
  if (k > 0) {
    float x = (w - (GetWordsLength(0, k) + gap * static_cast<float>(k - 1))) / 2;
    placeLine(0, k, x, yFirstLine, true, k - 1);
  }
  float width = 0;
  // There is no third line to spill into, so what does not fit here is left to HideExtraWords.
  int m = fit(k, WordsCount() - k, width);
  placeLine(k, m, (w - width) / 2, ySecondLine, true, k + m - 1);
  HideExtraWords(k + m);
}

void TextPanelWorker::AddDelimiter(float x, float y) {
  auto* d = MakeEntry(delimiterPrefab);
  if (!d) return;
  auto* text = d->GetComponentInChildren<Text>(true);
  if (auto* r = d->rect()) {
    r->sizeDelta = {(text ? text->preferredWidth() : 0) + 2, textPanelSize.y * 0.5f};
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = {x, y};
  }
  delimitersList.push_back(d);
}

void TextPanelWorker::RemoveAllDelimiters() {
  for (const auto& d : delimitersList)
    if (auto* o = d.get()) o->Destroy();
  delimitersList.clear();
}

// Moves entries to one panel height below zero instead of deactivating them, so they keep their
// width and a later ArrangeWords can bring them back.
void TextPanelWorker::HideExtraWords(int startIndex) {
  for (int i = std::max(0, startIndex); i < WordsCount(); ++i)
    if (Active(wordsList[size_t(i)]))
      if (auto* r = wordsList[size_t(i)]->rect()) r->anchoredPosition = {0, -textPanelSize.y};
}

void TextPanelWorker::RemoveComponent(SceneObject* entry) {
  if (!entry) return;
  // Taken out of the list before Destroy, so no later pass counts it; the remaining entries stay
  // where they are until ArrangeWords.
  std::erase_if(wordsList, [entry](const auto& e) { return e.get() == entry; });
  entry->Destroy();
}

SceneObject* TextPanelWorker::GetElementWithName(std::string_view itemName,
                                                 bool ignorePickedItems) const {
  for (const auto& e : wordsList) {
    auto* o = e.get();
    auto* t = Task(o);
    if (!t || o->destroyed() || t->ItemName != itemName) continue;
    if (ignorePickedItems && t->IsPicked) continue;
    return o;
  }
  return nullptr;
}

SceneObject* TextPanelWorker::GetWordByIndex(int index) const {
  return index >= 0 && index < WordsCount() ? wordsList[size_t(index)].get() : nullptr;
}

void TextPanelWorker::ShowEntries(bool shown) {
  for (const auto& e : wordsList)
    if (auto* o = e.get()) o->SetActive(shown);
  for (const auto& d : delimitersList)
    if (auto* o = d.get()) o->SetActive(shown);
}

// Entries and free text exclude each other: enabling the text deactivates the entries and their
// separators, disabling it brings them back. The hint picture goes off either way.
void TextPanelWorker::DisplayText(bool enable, std::string_view text) {
  if (auto* image = hintImage.get()) image->setEnabled(false);
  if (auto* own = GetComponent<Text>()) {
    own->setEnabled(enable);
    own->setText(
        HelpFunctions::GetText(text, HelpFunctions::GetVarFromGamemap("#markedTextColor")));
  }
  ShowEntries(!enable);
}

void TextPanelWorker::DisplayImage(bool enable, std::string_view path) {
  if (auto* own = GetComponent<Text>()) own->setEnabled(false);
  if (auto* image = hintImage.get()) {
    image->setEnabled(enable);
    if (enable && !path.empty()) image->SetSprite(HelpFunctions::LoadAsset<Sprite>(path));
  }
  ShowEntries(!enable);
}

void TextPanelWorker::HighlightWords(bool isHighlighted) {
  // Remembered so that TryAddWord can give later entries the same state.
  wordsIsHighlighted = isHighlighted;
  for (const auto& e : wordsList)
    if (Active(e))
      if (auto* t = Task(e.get())) t->SetHighlighted(isHighlighted);
}

}  // namespace hr
