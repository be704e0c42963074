/*
 * Exercises the cross-promo gallery dialog on a scene built from JSON: opening and closing its
 * panel, filling the carousel from the controller's game list, the title that follows the chosen
 * item, and which entry buttons stay visible. The fixture starts the controller and replaces its
 * game list before a scene is loaded; Open then loads the scene and presses the opener. Components
 * and tests share state through AppController::Instance, so the list and the played level must be
 * set before the load. Frames are stepped after a press or a load so that its effects are in place
 * before the checks.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/GameLogicRegistry.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/PlayFlags.h"
#include "core/TAGsManager.h"
#include "meta/CoverFlowScroll.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"
#include "services/NewCrossPromoManager.h"
#include "services/SetupGalleryManager.h"
#include "tests/core/CoreFixture.h"

namespace hr {

// A recorder type with a name of its own, so that the JSON given to StartController can put it on
// the controller object, where Events reads it.
class DialogEvents : public test::EventRecorder {};
REGISTER_COMPONENT(DialogEvents);
// Stands for a running differences controller.
class DifferencesOwner : public Component {};

namespace {

// The opener, the dialog with its close button, a carousel filled by the gallery and its title,
// a canvas the dialog hides, and the main camera at depth 5. Slot 1 of the known titles (the
// mansion) has a prepared item; the lighthouse's slot 2 has none.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "depth": 5}]},
  {"name": "Gui", "rect": {}},
  {"name": "Opener", "rect": {}, "components": [{"type": "NewCrossPromoManager",
    "thisPanel": "Panel", "guiCanvas": "Gui"}]},
  {"name": "Panel", "active": false, "rect": {}, "children": [
    {"name": "CloseButton", "rect": {}, "components": [{"type": "NewCrossPromoManager",
      "thisPanel": "Panel", "guiCanvas": "Gui"}]},
    {"name": "SelectLevelScrollView", "rect": {"sizeDelta": [800, 300]}, "components": [
      {"type": "ScrollRect", "content": "Panel/SelectLevelScrollView/Row"},
      {"type": "CoverFlowScroll", "scrollPanel": "Panel/SelectLevelScrollView/Row",
       "center": "Panel/SelectLevelScrollView/Center"},
      {"type": "SetupGalleryManager", "crossPromoPrefab": "Item",
       "galleryGames": ["", "Panel/SelectLevelScrollView/Row/Mansion", ""]}],
     "children": [
      {"name": "Center", "rect": {}},
      {"name": "Row", "rect": {}, "children": [
        {"name": "Mansion", "active": false, "rect": {"sizeDelta": [100, 100]},
         "components": [{"type": "Image"}, {"type": "Button"}]}]}]},
    {"name": "TopText", "rect": {}, "components": [{"type": "Text"},
      {"type": "NewCrossPromoTopTextChanger"}]}]}]})";

// Stored as Templates/Item.json and named by the filler's crossPromoPrefab. Entries without a
// place in galleryGames, such as x.first, get their carousel item from it.
constexpr const char* kItem = R"({"name": "Item", "rect": {"sizeDelta": [100, 100]},
  "components": [{"type": "Image"}, {"type": "Button"}],
  "children": [{"name": "Promo", "components": [{"type": "NewCrossPromoManager"}]}]})";

class GalleryDialogTest : public ::testing::Test {
 protected:
  // The two x. entries frame the two known titles, so one list covers a created item, a known
  // title without an item, a prepared item and another created one. The template goes to disk
  // before a scene that needs it is loaded.
  GalleryDialogTest() : run(disk) {
    disk.WriteContent("Templates/Item.json", kItem);
    run.StartController({}, R"({"type": "KeyInputManager"}, {"type": "DialogEvents"})");
    Gallery({{"x.first", 3},
             {"com.hiddenroute.lighthouse", 2},
             {"com.hiddenroute.mansion", 2},
             {"x.last", 1}});
  }
  // Replaces the list instead of adding to it, so entries left by the start cannot shift the
  // expected indexes.
  void Gallery(const std::vector<std::pair<std::string, int>>& entries) {
    auto& games = AppController::Instance->galleryGames;
    games.clear();
    for (const auto& [id, priority] : entries)
      games.push_back(std::make_shared<GalleryGame>(GalleryGame{id, priority, "", nullptr}));
  }
  // Level 3 is the lowest at which the last test finds the entry buttons. The ten steps after the
  // press let the opening finish.
  void Open() {
    AppController::Instance->MaxPlayedLevel(3);
    run.fx.LoadJson(kScene, "MainMenu", 1);
    run.Step();
    Find("Opener")->GetComponent<NewCrossPromoManager>()->PressOpenButton();
    run.Step(10);
  }
  // The tests rely on a hidden object not being found: Gui gives null while the dialog is open and
  // is found again once it closes.
  static SceneObject* Find(const char* path) { return SceneObject::Find(path); }
  int Events(const char* name) {
    return Find("AppController")->GetComponent<DialogEvents>()->Count(name);
  }

  // Declared before run, which is constructed from it; members are destroyed in reverse order, so
  // the disk outlives the run.
  test::Disk disk;
  test::CoreRun run;
};

TEST_F(GalleryDialogTest, OpeningHidesTheOtherCanvasesAndClosingGivesTheDifferencesCameraItsDepth) {
  Open();
  EXPECT_EQ(Camera::main()->depth, 5) << "no differences scene: the camera is left alone";
  Find("Panel/CloseButton")->GetComponent<NewCrossPromoManager>()->PressCloseButton();
  run.Step(10);

  PlayFlags flags;
  // Registering a component in the Difference slot is what changes the outcome: the same opening
  // that left the depth at 5 above now moves it to -1.
  auto* logic = SceneObject::Create("Differences")->AddComponent<DifferencesOwner>();
  GameLogicRegistry::Register(GameLogicRegistry::Slot::Difference, *logic, flags);
  // Two taps before it has opened: one opening.
  auto* opener = Find("Opener")->GetComponent<NewCrossPromoManager>();
  opener->PressOpenButton();
  opener->PressOpenButton();
  run.Step(10);
  opener->PressOpenButton();  // and none on the dialog open already
  run.Step(10);
  // One event comes from Open at the top and one from the double tap; the press on the open dialog
  // adds nothing, so the total is 2.
  EXPECT_EQ(Events("OpenGallery"), 2);
  // The pointer is kept because the closed panel is inactive and could no longer be found by its
  // path.
  auto* panel = Find("Panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), panel);
  EXPECT_FALSE(Find("Gui"));
  EXPECT_EQ(Camera::main()->depth, -1);
  Find("Panel/CloseButton")->GetComponent<NewCrossPromoManager>()->PressCloseButton();
  run.Step(10);
  EXPECT_TRUE(Find("Gui"));
  EXPECT_FALSE(panel->activeInHierarchy());
  EXPECT_EQ(Camera::main()->depth, 5);
  // The registry outlives this test, so the entry is taken out before logic and flags go away.
  GameLogicRegistry::Unregister(GameLogicRegistry::Slot::Difference, *logic);
}

// A known title without a prepared item is skipped; the title above reads the ids shown.
TEST_F(GalleryDialogTest, TheCarouselShowsTheItemsItHasAndItsTitleReadsTheirIds) {
  Open();
  auto* view = Find("Panel/SelectLevelScrollView");
  auto* filler = view->GetComponent<SetupGalleryManager>();
  auto* carousel = view->GetComponent<CoverFlowScroll>();
  const std::vector<std::string> shown{"x.first", "com.hiddenroute.mansion", "x.last"};
  // Four entries go in and three come out: the lighthouse is dropped without leaving a gap, so the
  // mansion has index 1 here although it is third in the list.
  EXPECT_EQ(filler->galleryGameIDs, shown);
  ASSERT_EQ(carousel->buttonCount(), 3);
  EXPECT_EQ(carousel->buttonsArray[1].get(), Find("Panel/SelectLevelScrollView/Row/Mansion"));
  auto* title = Find("Panel/TopText")->GetComponent<Text>();
  // Index 1 comes just before -1 and 7, so a title that is kept must still read the mansion's name
  // at both.
  for (int index : {2, 1, -1, 7, 0}) {
    carousel->GoToButton(index);
    // The index is also written directly, so that out-of-range values reach the title on the next
    // step.
    carousel->minDistanceButtonIndex = index;
    run.Step();
    // An index outside the list keeps the last title.
    int expect = index == -1 || index == 7 ? 1 : index;
    EXPECT_EQ(title->text, HelpFunctions::GetCurrentGameName(shown[size_t(expect)])) << index;
  }

  // A tap on a created item opens its store page; one with no link opens nothing.
  auto& opener = static_cast<RecordingUrlOpener&>(*run.services->urlOpener);
  carousel->buttonsArray[2]->GetComponent<Button>()->onClick.Invoke();
  ASSERT_EQ(opener.opened().size(), 1u);
  EXPECT_EQ(opener.opened()[0], "market://details?id=x.last&listing=cross-promo");
  EXPECT_EQ(Events("OpenGalleryCrossPromo"), 1);
}

// Items go to the carousel in list order, each first among its siblings.
TEST_F(GalleryDialogTest, CarouselItemsAreInReverseSiblingOrder) {
  run.fx.LoadJson(kScene, "MainMenu", 1);
  run.Step();
  // The panel is switched on without the opener. This has to come before the lookup of the view,
  // which needs an active object, and the carousel must be disabled before the step that fills it.
  Find("Opener")->GetComponent<NewCrossPromoManager>()->thisPanel->SetActive(true);
  auto* view = Find("Panel/SelectLevelScrollView");
  // The carousel's own per-frame drawing order is left out: only the fill is looked at.
  view->GetComponent<CoverFlowScroll>()->setEnabled(false);
  run.Step();
  auto* row = Find("Panel/SelectLevelScrollView/Row");
  auto& items = view->GetComponent<CoverFlowScroll>()->buttonsArray;
  ASSERT_EQ(items.size(), 3u);
  // With three children in the row, item 0 has sibling index 2, item 1 has 1 and item 2 has 0. The
  // prepared mansion item is moved into this order too.
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(items[i]->siblingIndex(), int(row->children().size() - 1 - i)) << i;
}

TEST_F(GalleryDialogTest, EntryButtonsWaitForTheSecondLocationAndShowPromoHidesEveryOne) {
  struct Case {
    int maxPlayed;
    std::string showPromo;
    bool corner, item;
  };
  // At level 2 the corner and gallery buttons are gone while Item stays; at 3 all three are there;
  // at 9 a showPromo of "false" removes all three despite the high level.
  for (const auto& c : {Case{2, "true", false, true}, Case{3, "true", true, true},
                        Case{9, "false", false, false}}) {
    SCOPED_TRACE(c.maxPlayed);
    AppController::Instance->MaxPlayedLevel(c.maxPlayed);
    // The value goes both into the stored preference and into the defaults, so the result does not
    // depend on which of them is read.
    disk.prefs.SetString(TAGsManager::CacheKey(TAGsManager::showPromo), c.showPromo);
    AppController::Instance->TAGsManager()->defaultValues[std::string(TAGsManager::showPromo)] =
        c.showPromo;
    // The three objects carry the same component with the same fields, so the different outcomes
    // come from the object names alone.
    run.fx.LoadJson(R"({"objects": [
      {"name": "CornerButton", "components": [{"type": "NewCrossPromoManager"}]},
      {"name": "Gallery", "components": [{"type": "NewCrossPromoManager"}]},
      {"name": "Item", "components": [{"type": "NewCrossPromoManager"}]}]})",
                    "MainMenu", 1);
    run.Step();
    EXPECT_EQ(Find("CornerButton") != nullptr, c.corner);
    EXPECT_EQ(Find("Gallery") != nullptr, c.corner);
    EXPECT_EQ(Find("Item") != nullptr, c.item);
  }
}

}  // namespace
}  // namespace hr
