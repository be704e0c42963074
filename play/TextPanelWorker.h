/*
 * Declares the panel that holds the task list: wordsList and delimitersList keep handles to its
 * child objects, and the line fields cache the layout that RecalculateParams derives from them.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class Text;
class UIImage;
class TaskObjectScript;

// The task list: one entry per kind of object still to find, centred on one line or two, with
// separators; or a free text or a picture in place of the entries.
class TextPanelWorker : public Component {
 public:
  // Ignored means the item name already has an entry; NoFreeSpace is also the answer when no entry
  // could be created.
  enum class AddWordResult { Ignored = 0, WasAdded = 1, NoFreeSpace = -1 };

  void Fields(FieldVisitor& f) override;

  void InitTextPanelWorker();
  AddWordResult TryAddWord(const std::string& itemName, const std::string& word, int count);
  // Needed after TryAddWord or RemoveComponent, which do not reposition the list.
  void ArrangeWords();
  void RemoveComponent(SceneObject* entry);
  SceneObject* GetElementWithName(std::string_view itemName, bool ignorePickedItems) const;
  SceneObject* GetWordByIndex(int index) const;
  int WordsCount() const { return static_cast<int>(wordsList.size()); }
  void DisplayText(bool enable, std::string_view text);
  void DisplayImage(bool enable, std::string_view path);
  void HighlightWords(bool isHighlighted);
  void ResizeText(SceneObject* entry, TaskObjectScript* script);
  void RecalculateParams();
  float GetWordsLength(int index1, int index2) const;
  float GetWordsLengthInList(const std::vector<Handle<SceneObject>>& list) const;
  void AddDelimiter(float x, float y);
  void RemoveAllDelimiters();
  void HideExtraWords(int startIndex);

  TemplateRef textPrefab;
  TemplateRef imagePrefab;
  TemplateRef delimiterPrefab;
  Handle<UIImage> hintImage;
  // In display order, filling the first line and then the second.
  std::vector<Handle<SceneObject>> wordsList;
  std::vector<Handle<SceneObject>> delimitersList;
  // The parent's inner size, padding taken off, at the last measurement.
  Vec2 textPanelSize;
  // 0 with nothing to arrange, else 1 or 2.
  int actualStringsCount = 0;
  // Index into wordsList, or -1 while no second line has been started.
  int indexOfFirstWordOnSecondString = -1;
  bool wordsIsHighlighted = false;
  float ySingleLine = 0, yFirstLine = 0, ySecondLine = 0;
  // Set by InitTextPanelWorker in picture mode, for the paths TryAddWord builds.
  std::string levelFolderName;
  // The gaps this list writes for the screen's parameters.
  float textMinHorizontalSpacing = 0;
  float textMinVerticalSpacing = 0;

 private:
  void MeasurePanel();
  float Width(int index) const;
  bool PictureUnderFind(const TaskObjectScript* script) const;
  bool PictureModeUnderFind() const;
  float NewEntryWidth(SceneObject* entry, TaskObjectScript* script) const;
  void Place(SceneObject* entry, float x, float y);
  void ShowEntries(bool shown);
  int LinesAllowed() const;
  int TaskPanelTextSize() const;
  int WordsTextSize() const;
  SceneObject* MakeEntry(const TemplateRef& ref);
};

}  // namespace hr
