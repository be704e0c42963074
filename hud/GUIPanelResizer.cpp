/*
 * Lays out the in-scene panel in one pass that runs in Start and again on screen-size changes.
 * InitGUIPanelResizer finds the screen parameters, ResizeGUI turns the screen's height in inches
 * into a share of the height and sizes the bottom row, and the row's height against its picture
 * gives sizeMultiplier, by which the buttons are scaled. The button widths and row height left in
 * the fields then feed ResizeRepository, so it has to come after ResizeGUI. The pass ends by
 * initialising the text panel and the find logic, which therefore start on a finished layout.
 */
#include "hud/GUIPanelResizer.h"

#include <algorithm>
#include <string>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/GUIParameters.h"
#include "core/HelpFunctions.h"
#include "core/LiveInstance.h"
#include "hud/ExtraHintPanelManager.h"
#include "hud/GameButtonsPanel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/GameLogicPuzzle.h"
#include "play/RepositoryCatcher.h"
#include "play/TextPanelWorker.h"

namespace hr {

REGISTER_COMPONENT(GUIPanelResizer);

namespace {

using Axis = RectTransform::Axis;

bool Shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

// Null for a missing object, a missing image or an invalid sprite alike, so callers need one test
// before they divide by the picture's height.
const Sprite* PictureOf(const SceneObject* o) {
  auto* image = o ? o->GetComponent<UIImage>() : nullptr;
  const Sprite* sprite = image ? image->sprite.get() : nullptr;
  return sprite && sprite->valid() ? sprite : nullptr;
}

void SetSize(RectTransform& r, Vec2 size) {
  r.SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
  r.SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

// The repository's cells until the repository itself can be asked: its shown children.
// The scene's repository counts its own cells; a bare panel without one, its shown children.
int ShownSlots(const SceneObject& repository) {
  int n = 0;
  if (auto* catcher = RepositoryCatcher::Instance.get()) {
    // A slot counts by its own active flag, so the number is the same while a parent of the slots
    // is hidden.
    for (const auto& slot : catcher->repoSlots)
      if (slot.get() && slot->activeSelf()) ++n;
    return n;
  }
  for (auto* slot : repository.children())
    if (slot->activeSelf()) ++n;
  return n;
}

// The catcher's own answer wins when there is one; a bare panel counts as active as soon as one
// child is shown.
bool RepositoryActive(int shownSlots) {
  auto* catcher = RepositoryCatcher::Instance.get();
  return catcher ? catcher->IsRepositoryActive() : shownSlots > 0;
}

// The logic to start after the layout. Pair and difference logics are returned through the
// GameLogicFind type; a scene with none of the three, such as one with just a puzzle, gives null
// and nothing is started.
GameLogicFind* FirstFindLogic() {
  if (auto* find = GameLogicFind::Instance.get()) return find;
  if (auto* pairs = GameLogicFindPair::Instance.get()) return pairs;
  return GameLogicDifference::Instance.get();
}

bool IsFindOrPairScene() {
  return GameLogicFind::Instance.get() || GameLogicFindPair::Instance.get();
}

bool IsDifferenceScene() { return GameLogicDifference::Instance.get() != nullptr; }

}  // namespace

// Visits the settings and links. What a fit works out, such as sizeMultiplier, the button widths
// and the start positions, is left out, since it is taken anew at run time.
void GUIPanelResizer::Fields(FieldVisitor& f) {
  f("MenuImage", MenuImage);
  f("BottomPanel", BottomPanel);
  f("TaskPanel", TaskPanel);
  f("LevelPanel", LevelPanel);
  f("SecondLevelPanel", SecondLevelPanel);
  f("FirstLevelPanel", FirstLevelPanel);
  f("MenuButton", MenuButton);
  f("HintButton", HintButton);
  f("ScopeButton", ScopeButton);
  f("ScopeBack", ScopeBack);
  f("SplitImage", SplitImage);
  f("ItemCountPanel", ItemCountPanel);
  f("RepositoryPanel", RepositoryPanel);
  f("TextPanel", TextPanel);
  f("ExtraHintPanel", ExtraHintPanel);
  f("minHeightInInch", minHeightInInch);
  f("maxHeightInInch", maxHeightInInch);
  f("minHeightInPercent", minHeightInPercent);
  f("maxHeightInPercent", maxHeightInPercent);
  f("panelSizeMultiplier", panelSizeMultiplier);
  f("panelVerticalOffset", panelVerticalOffset);
  f("panelHorizontalOffset", panelHorizontalOffset);
  f("menuSizeMultiplier", menuSizeMultiplier);
  f("hintSizeMultiplier", hintSizeMultiplier);
  f("scopeSizeMultiplier", scopeSizeMultiplier);
  f("counterSizeMultiplier", counterSizeMultiplier);
  f("ignorePanelSize", ignorePanelSize);
  f("ignoreRepositorySize", ignoreRepositorySize);
  f("levelPanelSize", levelPanelSize);
  f("repositorySizeMultiplier", repositorySizeMultiplier);
  f("repositoryCellSizeMultiplier", repositoryCellSizeMultiplier);
  f("repositorySpacingSizeMultiplier", repositorySpacingSizeMultiplier);
  f("repositoryVerticalOffset", repositoryVerticalOffset);
  f("repositoryHorizontalOffset", repositoryHorizontalOffset);
  f("taskPanelMultiplier", taskPanelMultiplier);
  f("taskPanelMenuMultiplier", taskPanelMenuMultiplier);
  f("taskPanelHintMultiplier", taskPanelHintMultiplier);
  f("taskPanelRepositoryMultiplier", taskPanelRepositoryMultiplier);
  f("taskPanelScopeMultiplier", taskPanelScopeMultiplier);
  f("taskPanelScopeLeft", taskPanelScopeLeft);
  f("taskPanelCounterMultiplier", taskPanelCounterMultiplier);
  f("taskPanelVerticalOffset", taskPanelVerticalOffset);
  f("taskPanelHorizontalOffset", taskPanelHorizontalOffset);
  f("extraHintModifier", extraHintModifier);
  f("menuButtonXBoxImage", menuButtonXBoxImage);
  f("scopeButtonXBoxImage", scopeButtonXBoxImage);
  f("emptyHintButtonXBoxImage", emptyHintButtonXBoxImage);
  f("fullHintButtonXBoxImage", fullHintButtonXBoxImage);
}

void GUIPanelResizer::Awake() { LiveInstance<panel::GUIPanelResizer>::Set(*this, *this); }

// The first fit has to precede the subscription, because it is what fills guiParams. If it finds
// no screen parameters there is no subscription either, and the layout is not refitted later. The
// parallax layers are gathered before the fit since FitLevelPanels places them; the list is not
// refreshed afterwards.
void GUIPanelResizer::Start() {
  parallax.clear();
  for (auto* o : SceneObject::FindObjectsWithTag("ParallaxPanel")) parallax.emplace_back(o);
  InitGUIPanelResizer(nullptr, {});
  if (auto* screen = guiParams.get())
    screenSizeChanged_ = screen->ScreenSizeChanged.Subscribe(
        [this](GUIParameters* source, const ScreenSizeEventArgs& args) {
          InitGUIPanelResizer(source, args);
        });
  startEnds = true;
}

// The subscribed lambda holds a bare `this`, so the subscription must end before the component
// goes.
void GUIPanelResizer::OnDestroy() {
  screenSizeChanged_.Reset();
  LiveInstance<panel::GUIPanelResizer>::Clear(*this);
}

// The event's arguments are ignored: the parameters are looked up again on every pass, from the
// controller first and then from the single instance, so the first call can pass null. Everything
// after the fit is repeated on a size change too, including InitGameLogic, which has to bear being
// called more than once.
void GUIPanelResizer::InitGUIPanelResizer(GUIParameters*, const ScreenSizeEventArgs&) {
  auto* app = AppController::Instance.get();
  GUIParameters* screen = app ? app->GUIParameters() : nullptr;
  if (!screen) screen = GUIParameters::Instance.get();
  guiParams = screen;
  if (screen) {
    screenDPI = screen->dpi;
    screenWidth = screen->screenWidth;
    screenHeight = screen->screenHeight;
    // ResizeGUI reads guiParams and the screen size stored just above, and leaves the button
    // widths that ResizeRepository subtracts. Swapping the two would lay out the task panel with
    // the widths of the previous fit, or with zeros on the first.
    ResizeGUI();
    ResizeRepository();
  } else {
    BrelUtils::BrelDebugError("GUIPanelResizer : no screen parameters; the panel keeps its layout");
  }
  // Cleared after ResizeRepository has run, because the first pass alone may hide an inactive
  // repository.
  firstTime = false;
  if (auto* scope = ScopeButton.get(); Shown(scope)) {
    if (GameLogicPuzzle::Instance.get() || IsDifferenceScene()) scope->SetActive(false);
    auto* text = scope->GetComponentInChildren<Text>(true);
    if (text && screen && screen->TextParams.ScopeSize > 0)
      text->fontSize = screen->TextParams.ScopeSize;
  }
  if (auto* split = SplitImage.get(); split && IsDifferenceScene()) split->SetActive(true);
  if (auto* panel = TextPanel.get())
    if (auto* list = panel->GetComponent<TextPanelWorker>()) list->InitTextPanelWorker();
  if (auto* logic = FirstFindLogic()) logic->InitGameLogic();
}

// Constant outside the two heights and a straight line between them, so the share has no jump at
// either end. Equal limits return the smaller screen's share, which also keeps the division below
// from dividing by zero.
float GUIPanelResizer::PanelShare(float h) const {
  if (h < minHeightInInch) return minHeightInPercent;
  if (h > maxHeightInInch) return maxHeightInPercent;
  if (maxHeightInInch == minHeightInInch) return minHeightInPercent;
  // With the default limits a screen 6.5 inches high gives (10 * 0.15 - 3 * 0.11 + 6.5 * (0.11 -
  // 0.15)) / (10 - 3) = 0.91 / 7 = 0.13, halfway between 0.15 and 0.11.
  return (maxHeightInInch * minHeightInPercent - minHeightInInch * maxHeightInPercent +
          h * (maxHeightInPercent - minHeightInPercent)) /
         (maxHeightInInch - minHeightInInch);
}

// Read from the rectangle rather than kept in a field, so it is the height last set. Without a row
// it is 0, and the repository and task panel then get no height.
float GUIPanelResizer::RowHeight() const {
  auto* row = BottomPanel.get();
  return row && row->rect() ? row->rect()->size().y : 0;
}

// Works in canvas units: a 1920 by 1080 screen is 1080 * 800 / 1920 = 450 units high, so a share
// of 0.13 makes the row 58.5 units high. A missing row is logged and the remaining steps still
// run, with the sizeMultiplier of the fit before.
void GUIPanelResizer::ResizeGUI() {
  auto* screen = guiParams.get();
  if (!screen) return;
  float s = PanelShare(screen->screenHeightInInchs);
  bottomPanelHeightInPercent = s;
  // Units of the panel's canvas, which is always kCanvasWidth wide.
  const float a = screenWidth > 0 ? screenHeight * kCanvasWidth / screenWidth : 0;
  auto* row = BottomPanel.get();
  if (auto* r = row ? row->rect() : nullptr) {
    const float h0 = r->size().y;
    // The horizontal offset holds two margins, x on the left and y on the right, and both come off
    // the width: 10 and 20 leave 770 of the 800 units.
    SetSize(*r, {kCanvasWidth - panelHorizontalOffset.x - panelHorizontalOffset.y, a * s});
    // Applied after the row has its size, so the multiplier changes the share reported and kept
    // free below the level panels, not the row's own height.
    s *= panelSizeMultiplier;
    bottomPanelHeightInPercent = s;
    screen->minZoom = ignorePanelSize ? 1 : (levelPanelSize != 0 ? 1 - levelPanelSize : 1 - s);
    const float height = r->size().y;
    if (const Sprite* picture = PictureOf(row))
      sizeMultiplier = height / picture->rect.height;
    else if (h0 > 0)
      sizeMultiplier = height / h0;
    r->anchoredPosition = {panelHorizontalOffset.x, panelVerticalOffset.x};
  } else {
    BrelUtils::BrelDebugError("BottomPanel is empty");
  }
  // The gamepad pictures go in before the buttons are fitted, because FitButton takes its
  // proportions from the picture shown. The tip panel comes last and gets the field instead of
  // `s`, since FitLevelPanels may have replaced the share.
  UseGamepadPictures();
  FitButtons();
  if (!ignorePanelSize) FitLevelPanels(s);
  FitExtraHintPanel(a, bottomPanelHeightInPercent);
}

// Sizes a button from its picture and moves it in proportion to its height. Both are worked out
// from the start values, not from the last fit, so repeated size changes do not add up. Without a
// picture it returns before recording a start, and a later fit can still take it.
bool GUIPanelResizer::FitButton(SceneObject& button, const ButtonFit& fit) {
  auto* r = button.rect();
  const Sprite* picture = PictureOf(&button);
  if (!r || !picture) return false;
  // A button hidden at the first fit takes its start from the first fit that shows it.
  if (!*fit.started) {
    *fit.startPosition = r->anchoredPosition;
    *fit.startSize = r->size();
    *fit.started = true;
  }
  const Vec2 size{fit.multiplier * sizeMultiplier * picture->rect.width,
                  fit.multiplier * sizeMultiplier * picture->rect.height};
  SetSize(*r, size);
  *fit.size = size.x;
  // A button that started at (40, 30) with height 60 and is now 90 high moves to (60, 45). A start
  // height of 0 gives no ratio, so the position stays.
  if (fit.startSize->y > 0) r->anchoredPosition = *fit.startPosition * (size.y / fit.startSize->y);
  return true;
}

// Menu and hint are fitted even while hidden, as the task panel's width depends on them; scope and
// counter are fitted only while shown. A skipped button keeps its last stored width, which is 0 if
// it was never fitted.
void GUIPanelResizer::FitButtons() {
  // A missing piece is logged and the rest of the row still fits.
  auto* menu = MenuImage.get();
  if (!menu || !FitButton(*menu, {menuSizeMultiplier, &menuButtonSize, &menuAnchoredPosition,
                                  &menuStartSize, &menuStarted_}))
    BrelUtils::BrelDebugError("MenuImage is empty");
  auto* hint = HintButton.get();
  if (!hint || !FitButton(*hint, {hintSizeMultiplier, &hintButtonSize, &hintAnchoredPosition,
                                  &hintStartSize, &hintStarted_}))
    BrelUtils::BrelDebugError("HintButton is empty");
  if (auto* scope = ScopeButton.get(); Shown(scope))
    if (!FitButton(*scope, {scopeSizeMultiplier, &scopeButtonSize, &scopeAnchoredPosition,
                            &scopeStartSize, &scopeStarted_}))
      BrelUtils::BrelDebugWarning("GUIPanelResizer : ScopeButton has no picture");
  auto* counter = ItemCountPanel.get();
  if (!Shown(counter)) return;
  if (GameLogicFindPair::Instance.get()) {
    counter->SetActive(false);
    return;
  }
  if (!FitButton(*counter, {counterSizeMultiplier, &counterSize, &counterAnchoredPosition,
                            &counterStartSize, &counterStarted_}))
    BrelUtils::BrelDebugWarning("GUIPanelResizer : ItemCountPanel has no picture");
}

// A picture that is not set leaves the button as it is. The GameButtonsPanel on the same object
// keeps its own full and empty hint pictures, so those are replaced along with the image on the
// button.
void GUIPanelResizer::UseGamepadPictures() {
  if (!HelpFunctions::JoystickPresent()) return;
  auto swap = [](SceneObject* o, const SpriteRef& picture) {
    auto* image = o ? o->GetComponent<UIImage>() : nullptr;
    if (image && picture) image->SetSprite(picture.sprite);
  };
  swap(MenuImage.get(), menuButtonXBoxImage);
  swap(HintButton.get(), fullHintButtonXBoxImage);
  swap(ScopeButton.get(), scopeButtonXBoxImage);
  if (auto* panel = GetComponent<GameButtonsPanel>()) {
    if (fullHintButtonXBoxImage) panel->hintButtonSprite = fullHintButtonXBoxImage;
    if (emptyHintButtonXBoxImage) panel->hintButtonEmptySprite = emptyHintButtonXBoxImage;
  }
}

// A non-zero levelPanelSize overrides the row's share: 0.8 leaves 0.2 below the level panels, and
// that is stored for the tip panel and for GetBottomPanelHeightInPercent.
void GUIPanelResizer::FitLevelPanels(float s) {
  if (levelPanelSize != 0) {
    s = 1 - levelPanelSize;
    bottomPanelHeightInPercent = s;
  }
  if (!LevelPanel.get() && !FirstLevelPanel.get() && !SecondLevelPanel.get())
    BrelUtils::BrelDebugError("LevelPanel is empty");
  auto missing = [](const std::string& what) {
    BrelUtils::BrelDebugError("LevelPanel is empty: " + what);
  };
  // Puts the panel's lower edge at the share `s` of its parent's height: with 0.13 the lowest 13
  // percent stays free for the row. The offset must be zeroed after the anchor moves, or the old
  // distance would shift the edge. The upper right corner is not touched.
  auto place = [s, &missing](SceneObject* panel, const char* what) {
    auto* r = panel ? panel->rect() : nullptr;
    if (!r) return missing(std::string(what) + " has no rectangle");
    r->anchorMin = {0, s};
    r->setOffsetMin({0, 0});
  };
  auto* level = LevelPanel.get();
  if (Shown(level)) {
    place(level, "LevelPanel");
    if (IsFindOrPairScene())
      if (auto* mask = level->GetComponentInParent<RectMask2D>()) mask->setEnabled(true);
  }
  if (auto* first = FirstLevelPanel.get(); Shown(first)) place(first, "FirstLevelPanel");
  if (auto* second = SecondLevelPanel.get(); Shown(second)) place(second, "SecondLevelPanel");
  for (const auto& layer : parallax) place(layer.get(), "a parallax layer");
  // The level canvas shrinks by the height it lost, so 0.13 gives a scale of 0.87. Panels under
  // one scaler write the same value, so their order does not matter.
  for (auto* panel : {level, FirstLevelPanel.get(), SecondLevelPanel.get()}) {
    if (!Shown(panel)) continue;
    if (auto* scaler = panel->GetComponentInParent<CanvasScaler>())
      scaler->scaleFactor = 1 - s;
    else
      missing(panel->name() + " has no canvas scaler");
  }
}

// The height is a share of the canvas and the width follows the picture's proportions: 450 units *
// 0.13 gives 58.5, and a 200 by 100 picture becomes 117 wide. The modifier's y scales both sides,
// its x the width alone.
void GUIPanelResizer::FitExtraHintPanel(float unitsHigh, float s) {
  auto* panel = ExtraHintPanel.get();
  if (!Shown(panel) || !panel->rect()) return;
  const Sprite* picture = PictureOf(panel);
  if (!picture) {
    BrelUtils::BrelDebugWarning("GUIPanelResizer : ExtraHintPanel has no picture");
    return;
  }
  const float height = unitsHigh * s * extraHintModifier.y;
  SetSize(*panel->rect(),
          {extraHintModifier.x * height / picture->rect.height * picture->rect.width, height});
  // A tip that is up stays up at the new height.
  if (auto* strip = panel->GetComponent<ExtraHintPanelManager>())
    strip->Refit();
  else
    panel->rect()->anchoredPosition = {0, 0};
}

// Places the repository right of the menu and scope buttons and gives the task panel what is left
// of the row. It relies on the widths and row height of an earlier ResizeGUI, also when it is
// called through the panel interface.
void GUIPanelResizer::ResizeRepository() {
  const float left = menuButtonSize * taskPanelMenuMultiplier +
                     scopeButtonSize * taskPanelScopeMultiplier * taskPanelScopeLeft;
  float width = 0;
  auto* repository = RepositoryPanel.get();
  if (Shown(repository) && repository->rect()) {
    const int n = ShownSlots(*repository);
    // In the first pass an inactive repository is hidden; in later ones a shown repository is
    // sized even when it is empty.
    if (!firstTime || RepositoryActive(n)) {
      const float c = RowHeight() * repositorySizeMultiplier;
      Vec2 cell{c * repositoryCellSizeMultiplier, c * repositoryCellSizeMultiplier};
      Vec2 spacing{c * repositorySpacingSizeMultiplier, 0};
      int padding = 0;
      if (auto* grid = repository->GetComponent<GridLayoutGroup>()) {
        grid->cellSize = cell;
        grid->spacing = spacing;
        padding = grid->padding.horizontal();
      }
      // With a row 100 high and default multipliers, c is 85 and the spacing 21.25, so four cells
      // take 340 + 63.75 plus the padding. The max matters for no cells, where n - 1 would
      // subtract a gap.
      width = cell.x * float(n) + std::max(spacing.x * float(n - 1), 0.f) + float(padding);
      SetSize(*repository->rect(), {width, c});
      repository->rect()->anchoredPosition = {repositoryHorizontalOffset.x + left,
                                              repositoryVerticalOffset.x * sizeMultiplier};
    } else {
      repository->SetActive(false);
    }
  }
  auto* task = TaskPanel.get();
  auto* r = task ? task->rect() : nullptr;
  if (!r) return;
  // Asked again here because the block above may just have hidden the repository; a hidden or
  // ignored one takes no room.
  const bool besideRepository = Shown(RepositoryPanel.get()) && !ignoreRepositorySize;
  const float repositoryShare = besideRepository ? width : 0;
  r->anchoredPosition = {taskPanelHorizontalOffset.x + repositoryShare + left,
                         taskPanelVerticalOffset.x * sizeMultiplier};
  // With default multipliers and no offsets, 60-unit menu and hint buttons and no repository leave
  // 800 - 60 - 60 = 680 units. Scope and counter have a multiplier of 0 by default and then take
  // nothing.
  SetSize(*r, {kCanvasWidth - taskPanelMenuMultiplier * menuButtonSize -
                   taskPanelHintMultiplier * hintButtonSize -
                   taskPanelScopeMultiplier * scopeButtonSize -
                   taskPanelRepositoryMultiplier * repositoryShare -
                   taskPanelCounterMultiplier * counterSize - taskPanelHorizontalOffset.x -
                   taskPanelHorizontalOffset.y,
               RowHeight() * taskPanelMultiplier});
}

}  // namespace hr
