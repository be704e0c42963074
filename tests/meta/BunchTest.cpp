/*
 * Checks a map button that stands for several locations and opens a panel with their own buttons.
 * Two tests look at the panel geometry and at scene loading alone; the rest play the game through
 * BunchMap, which brings it to a freshly loaded map, then tap, press Escape and step frames.
 * Preferences decide which locations are shown and the current step decides whether the route is
 * inside the bunch. Changes take effect over frames, so a Step usually stands between an action
 * and its check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/AppController.h"
#include "core/KeyInputManager.h"
#include "meta/BunchButtonManager.h"
#include "meta/BunchPanelManager.h"
#include "meta/MapZoom.h"
#include "meta/MenuButtons.h"
#include "meta/SelectLevel.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIImage.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

constexpr const char* kBunchPath = "MapCanvas/MapScrollView/SelectLevels/KitchenMarketBunch";

// rect() is relative to the object itself, so adding the local position gives the box in the
// parent's space, where siblings can be compared. Scale and rotation are not applied.
Rect InParent(SceneObject& o) {
  auto* rt = o.rect();
  Rect r = rt->rect();
  Vec3 at = rt->localPosition();
  return {at.x + r.x, at.y + r.y, r.width, r.height};
}

// The object must have a child named Back with a UIImage.
float PictureAlpha(SceneObject& o) { return o.FindChild("Back")->GetComponent<UIImage>()->color.a; }

TEST(Bunch, PanelIsTheShownButtonsBoxWithAQuarterWidthMarginAtThePictureAspect) {
  const Rect one{-32, -7.5f, 64, 75};
  const Rect far{200, 100, 64, 75};
  struct Case {
    const char* what;
    std::vector<Rect> shown;
    bool keepAspect;
    float aspect;
    Vec2 size, centre;
  };
  // The margin of 16, a quarter of the width 64, goes on every side, so one button gives 96 by
  // 107. Keeping 4:3 enlarges the side that is too short: 96 grows to 107 * 4 / 3, about 142.7.
  // Two buttons reach from (0, 0) to (264, 175), giving 296 by 207, and the height grows to 296 *
  // 3 / 4 = 222. The centre does not move. An aspect of 0 turns the fitting off.
  const Case cases[] = {
      {"one button, heightened to 4:3", {one}, true, 4.f / 3, {107 * 4.f / 3, 107}, {0, 30}},
      {"two buttons, widened to 4:3",
       {{0, 0, 64, 75}, far},
       true,
       4.f / 3,
       {296, 222},
       {132, 87.5f}},
      {"two buttons, the box as it is",
       {{0, 0, 64, 75}, far},
       false,
       4.f / 3,
       {296, 207},
       {132, 87.5f}},
      {"no picture keeps the box", {one}, true, 0, {96, 107}, {0, 30}},
  };
  for (const auto& c : cases) {
    auto panel = BunchButtonManager::PanelFor(c.shown, 16, c.keepAspect, c.aspect);
    ASSERT_TRUE(panel) << c.what;
    EXPECT_NEAR(panel->size.x, c.size.x, 1e-3) << c.what;
    EXPECT_NEAR(panel->size.y, c.size.y, 1e-3) << c.what;
    EXPECT_NEAR(panel->centre.x, c.centre.x, 1e-3) << c.what;
    EXPECT_NEAR(panel->centre.y, c.centre.y, 1e-3) << c.what;
  }
  EXPECT_FALSE(BunchButtonManager::PanelFor({}, 16, true, 4.f / 3)) << "none shown";
}

TEST(Bunch, SetUpFindsTheListedButtonsWhereverTheBunchStandsInTheFile) {
  const char* bunch =
      R"({"name": "Bunch", "rect": {}, "components": [{"type": "BunchButtonManager",
          "itemsList": "A,Missing,B", "isBunchButton": false}]})";
  const char* a = R"({"name": "A", "rect": {}})";
  const char* b = R"({"name": "B", "rect": {}})";
  // Names can be resolved only once the whole scene exists: with the bunch first, A and B come
  // later in the file. Missing is skipped without leaving a gap, and the order is that of
  // itemsList.
  for (bool first : {true, false}) {
    test::SceneFixture fx;
    std::string objects =
        first ? std::string(bunch) + "," + a + "," + b : std::string(a) + "," + b + "," + bunch;
    fx.LoadJson(R"({"objects": [)" + objects + "]}");
    auto* m = SceneObject::Find("Bunch")->GetComponent<BunchButtonManager>();
    ASSERT_EQ(m->itemsButtonsList.size(), 2u) << (first ? "bunch first" : "bunch last");
    EXPECT_EQ(m->itemsButtonsList[0]->name(), "A");
    EXPECT_EQ(m->itemsButtonsList[1]->name(), "B");
  }
}

// Takes the game to the map and keeps pointers to the parts the tests touch. A constructor cannot
// use ASSERT macros, so a failed set-up leaves pointers null and a test has to check ready()
// first. The pointers go stale if the map is loaded again.
struct BunchMap {
  test::GameHarness h;
  BunchButtonManager* bunch = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* kitchen = nullptr;
  SceneObject* market = nullptr;
  SceneObject* map = nullptr;

  // The map as the route has it once Kitchen and Market are revealed, reloaded at `step`.
  explicit BunchMap(const std::string& step = "kitchen") {
    if (!h.ok() || !h.ToTheMap()) return;
    for (const char* shown :
         {"showOnMapKitchen", "showOnMapMarket", "showImageOnMapKitchenMarketBunch"})
      h.game().prefs().SetString(shown, "true");
    // The new bunch has the same path as the old one, so this handle tells them apart: it turns
    // null once the old object is destroyed.
    Handle<SceneObject> before(SceneObject::Find(kBunchPath));
    AppController::Instance->CurrentStep(step);
    AppController::Instance->MoveToLevel(1, false, "", true);
    // Gives up after 600 frames, so a reload that never ends is reported below instead of hanging.
    for (int i = 0; i < 600 && (before.get() || h.sceneName() != "MainMenu"); ++i) h.Step();
    if (before.get() || !SceneObject::Find(kBunchPath)) {
      ADD_FAILURE() << "no fresh map at " << step;
      return;
    }
    h.Step(3);
    Find();
  }
  void Find() {
    auto* o = SceneObject::Find(kBunchPath);
    bunch = o ? o->GetComponent<BunchButtonManager>() : nullptr;
    if (!bunch || bunch->itemsButtonsList.size() != 2) {
      ADD_FAILURE() << "no bunch of two on the map";
      return;
    }
    panel = bunch->bunchPanel.get();
    kitchen = bunch->itemsButtonsList[0].get();
    market = bunch->itemsButtonsList[1].get();
    map = o->parent();
  }
  bool ready() const { return panel && kitchen && market; }
  // The preference is written first because the update of both buttons depends on it.
  void Hide(const char* location) {
    h.game().prefs().SetString(std::string("showOnMap") + location, "false");
    for (auto* b : {kitchen, market}) b->GetComponent<SelectLevel>()->UpdateLevelState();
  }
  void Escape() {
    // Press and release go into separate frames, so the game sees the key held before it goes up.
    h.game().input().Push(KeyEvent{Key::Escape, true});
    h.Step();
    h.game().input().Push(KeyEvent{Key::Escape, false});
    h.Step(2);
  }
};

TEST(Bunch, ATapOpensThePanelOverTheShownMembersAndFadesThemInFrameByFrame) {
  BunchMap m;
  ASSERT_TRUE(m.ready());
  EXPECT_FALSE(m.kitchen->activeSelf()) << "members hide themselves on the map";
  EXPECT_FALSE(m.market->activeSelf());
  ASSERT_TRUE(m.h.Tap(kBunchPath));
  m.h.Step();
  ASSERT_TRUE(m.panel->activeInHierarchy());
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), m.panel);
  EXPECT_TRUE(m.kitchen->activeSelf());
  EXPECT_TRUE(m.market->activeSelf());

  auto expected = BunchButtonManager::PanelFor({InParent(*m.kitchen), InParent(*m.market)},
                                               InParent(*m.kitchen).width / 4, true, 4.f / 3);
  ASSERT_TRUE(expected);
  auto* back = m.panel->FindChild("Back")->rect();
  EXPECT_NEAR(back->sizeDelta.x, expected->size.x, 1e-3);
  EXPECT_NEAR(back->sizeDelta.y, expected->size.y, 1e-3);
  EXPECT_NEAR(back->anchoredPosition.x, expected->centre.x, 1e-3);
  // To centre a point, the map moves by the opposite of its scaled position: at scale 2, a centre
  // at x 100 puts the map at -200.
  float s = m.map->GetComponent<MapZoom>()->currentScale;
  EXPECT_NEAR(m.map->rect()->anchoredPosition.x, -s * expected->centre.x, 1e-3) << "map centred";
  EXPECT_NEAR(m.map->rect()->anchoredPosition.y, -s * expected->centre.y, 1e-3);

  // 60 steps of 1/60, one a frame at the fixed step.
  float before = PictureAlpha(*m.kitchen);
  // The fade has already begun, so the steps done so far are worked out from the alpha: 2/60 gives
  // 2. The loop counts on from there to 60 in total.
  int steps = static_cast<int>(std::lround(before * 60));
  EXPECT_LE(steps, 3);
  for (int frame = 0; frame < 100 && PictureAlpha(*m.kitchen) < 1; ++frame, ++steps) {
    m.h.Step();
    float now = PictureAlpha(*m.kitchen);
    EXPECT_NEAR(now - before, 1.f / 60, 1e-4) << "frame " << frame;
    before = now;
  }
  EXPECT_EQ(steps, 60);
  m.h.Step(3);
  EXPECT_FLOAT_EQ(PictureAlpha(*m.kitchen), 1.f);
  EXPECT_FLOAT_EQ(PictureAlpha(*m.market), 1.f);
}

TEST(Bunch, HiddenMembersAreLeftOutAndWithNoneShownNothingOpens) {
  BunchMap m;
  ASSERT_TRUE(m.ready());
  m.Hide("Market");
  ASSERT_TRUE(m.h.Tap(kBunchPath));
  m.h.Step();
  ASSERT_TRUE(m.panel->activeInHierarchy());
  EXPECT_TRUE(m.kitchen->activeSelf());
  EXPECT_FALSE(m.market->activeSelf());
  Rect k = InParent(*m.kitchen);
  auto* back = m.panel->FindChild("Back")->rect();
  // A quarter of the width above and below adds half the width to the height; the width then
  // follows from 4:3.
  EXPECT_NEAR(back->sizeDelta.y, k.height + k.width / 2, 1e-3) << "one button, widened";
  EXPECT_NEAR(back->sizeDelta.x, back->sizeDelta.y * 4 / 3, 1e-3);
  EXPECT_NEAR(back->anchoredPosition.x, k.center().x, 1e-3);
  // The panel has to be closed before the next tap, since a tap on an open bunch closes it.
  m.panel->GetComponent<BunchPanelManager>()->CloseBunch();
  m.h.Step(20);

  m.Hide("Kitchen");
  // Read just before the tap, so a difference can come from the tap alone.
  Vec2 mapAt = m.map->rect()->anchoredPosition;
  ASSERT_TRUE(m.h.Tap(kBunchPath));
  m.h.Step();
  EXPECT_FALSE(m.panel->activeInHierarchy());
  EXPECT_FALSE(KeyInputManager::Instance->isDialogOpened());
  EXPECT_EQ(m.map->rect()->anchoredPosition, mapAt) << "the map stays where it was";
}

TEST(Bunch, ASecondTapEscapeAndAPanelCopyEachCloseIt) {
  BunchMap m;
  ASSERT_TRUE(m.ready());
  // Opens the panel, closes it in the given way and checks that nothing is left behind. The panel
  // is read through the bunch because the last case swaps it. A failed ASSERT leaves just this
  // lambda, so the next case still runs.
  auto closedAfter = [&](const std::function<void()>& close, const char* what) {
    ASSERT_TRUE(m.h.Tap(kBunchPath)) << what;
    m.h.Step(3);
    ASSERT_TRUE(m.bunch->bunchPanel->activeInHierarchy()) << what;
    close();
    m.h.Step(20);
    EXPECT_FALSE(m.bunch->bunchPanel->activeInHierarchy()) << what;
    EXPECT_FALSE(m.kitchen->activeSelf()) << what;
    EXPECT_FALSE(m.market->activeSelf()) << what;
    EXPECT_FALSE(KeyInputManager::Instance->isDialogOpened()) << what;
    EXPECT_TRUE(m.bunch->bunchPanel->GetComponent<BunchPanelManager>()->items.empty()) << what;
  };
  closedAfter([&] { m.h.Tap(kBunchPath); }, "second tap");
  closedAfter([&] { m.Escape(); }, "Escape");
  // The copy has another name and identity, so closing must not depend on the original panel. It
  // is made inactive so that the tap is what opens it.
  auto* copy = SceneObject::Instantiate(*m.panel, m.panel->parent());
  ASSERT_EQ(copy->name(), "BunchPanel(Clone)");
  copy->SetActive(false);
  m.bunch->bunchPanel = Handle<SceneObject>(copy);
  closedAfter([&] { m.Escape(); }, "Escape on the copy");
}

TEST(Bunch, OnlyAWholeLocationNameMarksTheBunch) {
  BunchMap m;
  ASSERT_TRUE(m.ready());
  // Renames one member's location, so Kitchen must now be refused. Hall and Mark are beginnings of
  // held names and must not match.
  m.kitchen->GetComponent<SelectLevel>()->currentLevelName = "Hallway";
  const std::pair<const char*, bool> cases[] = {
      {"Hallway", true},  {"Hall", false},         {"Market", true}, {"Mark", false},
      {"Kitchen", false}, {"Level5Button", false}, {"", false},
  };
  for (const auto& [location, holds] : cases)
    EXPECT_EQ(m.bunch->HoldsLocation(location), holds) << location;
}

TEST(Bunch, TheRouteInsideTheBunchShowsItsPointerAndPictureCentresAndPulsesOnce) {
  {
    // This step lies outside the bunch, so its pointer and active picture stay off. The braces end
    // this game before the next one starts, as both are driven through the same static
    // AppController::Instance.
    BunchMap off("harbour");
    ASSERT_TRUE(off.ready());
    EXPECT_FALSE(off.bunch->currentLocationPointer->activeSelf());
    EXPECT_NE(off.bunch->gameObject().GetComponent<UIImage>()->sprite.get(),
              off.bunch->activeImageSprite.get());
  }

  BunchMap on("market");
  ASSERT_TRUE(on.ready());
  auto& button = on.bunch->gameObject();
  EXPECT_TRUE(on.bunch->currentLocationPointer->activeSelf());
  EXPECT_EQ(button.GetComponent<UIImage>()->sprite.get(), on.bunch->activeImageSprite.get());
  Vec2 at = button.rect()->anchoredPosition;
  float s = on.map->GetComponent<MapZoom>()->currentScale;
  EXPECT_NEAR(on.map->rect()->anchoredPosition.x, -s * at.x, 1e-3) << "s " << s;
  EXPECT_NEAR(on.map->rect()->anchoredPosition.y, -s * at.y, 1e-3);

  // Record the pulse from a fresh start, one frame at a time.
  on.bunch->StopSequences();
  // Sequences still running from the map load are stopped first, or two pulses could write the
  // same scale.
  on.bunch->StartSequence(on.bunch->PopupAnimation());
  std::vector<float> scale;
  // Wait, rise and fall take about 45 frames each, 135 together. Recording 200 also catches a
  // repeat, which would start to rise at about 180 and be off 1 at the end.
  for (int i = 0; i < 200; ++i) {
    on.h.Step();
    scale.push_back(button.transform().localScale().x);
  }
  int firstUp = 0;
  while (firstUp < 200 && scale[firstUp] == 1.f) ++firstUp;
  EXPECT_NEAR(firstUp, 45, 2) << "waits a second";
  int peak = static_cast<int>(std::max_element(scale.begin(), scale.end()) - scale.begin());
  EXPECT_NEAR(peak - firstUp, 45, 2) << "about a second up";
  // Each frame shows the value before its step, so the turn shows the first value past 1.2.
  EXPECT_GE(scale[peak], 1.2f);
  // A rise of 0.2 in 45 frames is about 0.0044 a frame, so the first value past 1.2 lies less than
  // that above it.
  EXPECT_LT(scale[peak], 1.2f + 1.f / 45 / 5);
  EXPECT_LT(scale[peak - 1], 1.2f);
  int back = peak;
  while (back < 200 && scale[back] != 1.f) ++back;
  EXPECT_NEAR(back - peak, 45, 2) << "about a second down";
  EXPECT_EQ(scale.back(), 1.f) << "ends at exactly 1";
}

TEST(Bunch, AfterTheMenuResetAMemberStaysHidden) {
  BunchMap m;
  ASSERT_TRUE(m.ready());
  ASSERT_TRUE(m.h.Tap(kBunchPath));
  m.h.Step(3);
  ASSERT_TRUE(m.kitchen->activeSelf()) << "shown by the open bunch";
  auto* menu = SceneObject::Create("Menu")->AddComponent<MenuButtons>();
  // Gives the new component a frame before it is called.
  m.h.Step();
  menu->ClearPlayerPrefs(nullptr);
  m.h.Step(3);
  // The open panel had made the members visible; after the reset they must be hidden even so.
  EXPECT_FALSE(m.kitchen->activeSelf());
  EXPECT_FALSE(m.market->activeSelf());
}

}  // namespace
}  // namespace hr
