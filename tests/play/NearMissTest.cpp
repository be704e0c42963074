#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIImage.h"
#include "play/BackCatcher.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/PickItem.h"
#include "play/RaycastMask.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

std::shared_ptr<Sprite> Picture(int w, int h, bool opaque) {
  auto img = std::make_shared<Image>(w, h, Color32{200, 80, 40, uint8_t(opaque ? 255 : 0)});
  return Sprite::FromImage(img, "Images/Objects/test");
}

void Fill(RectTransform& r) {
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
}

// A screen-sized overlay background whose objects sit at pixel positions (1 unit = 1 pixel).
struct Background {
  Background() {
    Log::SetDevelopmentBuild(true);
    Canvas::SetScreenSize({1280, 720});
    auto* canvas = SceneObject::Create("LevelCanvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    panel = SceneObject::Create("LevelPanel", canvas, true);
    Fill(*panel->rect());
    art = SceneObject::Create("Art", panel, true);
    Fill(*art->rect());
    art->setTag("Items");
    art->AddComponent<UIImage>();
    p.fx.Step();
    catcher = panel->GetComponent<BackCatcher>();
  }
  ~Background() { Canvas::SetScreenSize({0, 0}); }

  // An object whose rectangle's lower-left corner is at `corner`, listed for the find.
  SceneObject* Add(const std::string& name, Vec2 corner, Vec2 size, std::shared_ptr<Sprite> pic) {
    auto* o = SceneObject::Create(name, art, true);
    auto* r = o->rect();
    r->anchorMin = r->anchorMax = {0, 0};
    r->sizeDelta = size;
    r->anchoredPosition = corner + size * 0.5f;
    o->AddComponent<UIImage>()->sprite.sprite = std::move(pic);
    o->AddComponent<Button>()->onClick.AddListener([this, name] { clicked += name + ";"; });
    o->AddComponent<PickItem>()->itemName = name;
    o->AddComponent<RaycastMask>();
    p.logic->activeItems.push_back(o);
    return o;
  }

  test::PlayFixture p;
  SceneObject* panel = nullptr;
  SceneObject* art = nullptr;
  BackCatcher* catcher = nullptr;
  std::string clicked;
};

TEST(NearMiss, TheCatcherGoesOnTheParentOfEachItemsContainerOnce) {
  Background b;
  ASSERT_NE(b.catcher, nullptr);
  auto* button = b.panel->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->transition, SelectableTransition::None);
  EXPECT_EQ(b.panel->GetComponents<BackCatcher>().size(), 1u);
}

TEST(NearMiss, ATapWithinFiveMillimetresPicksAndBeyondCountsAMiss) {
  struct Case {
    float mm;
    bool panorama;
    bool picked;
  };
  const Case cases[] = {{0, false, true},     {4, false, true},   {4.9f, false, true},
                        {5.1f, false, false}, {6, false, false},  {6, true, true},
                        {6.5f, true, true},   {6.8f, true, false}};
  const float dpi = DeviceInfo::kDefaultDpi;
  const float perMm = dpi / 25.4f;
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.mm) + (k.panorama ? " mm, panorama" : " mm"));
    Background b;
    b.catcher->isPanorama = k.panorama;
    b.Add("key", {400, 300}, {60, 60}, Picture(60, 60, true));
    // To the right of the object, halfway up: the gap is along x only.
    Vec2 tap{460 + k.mm * perMm, 330};
    b.catcher->ProcessForFindScene(tap, BackCatcher::CriticalDistance(100, dpi, k.panorama));
    EXPECT_EQ(b.clicked, k.picked ? "key;" : "");
    EXPECT_EQ(b.p.logic->countPress, k.picked ? 0 : 1);
  }
}

TEST(NearMiss, TransparentPicturesPassiveObjectsAndTiesAreHandledAsAPlayerExpects) {
  {
    SCOPED_TRACE("only transparent pixels near the tap: nothing, and no miss");
    Background b;
    auto pic = Picture(300, 300, false);
    pic->texture->at(0, 0).a = 255;  // one opaque pixel in the top-left corner
    b.Add("veil", {100, 100}, {300, 300}, pic);
    b.catcher->ProcessForFindScene({380, 120}, 40);
    EXPECT_EQ(b.clicked, "");
    EXPECT_EQ(b.p.logic->countPress, 0);
    // Near the opaque corner the same object is picked.
    b.catcher->ProcessForFindScene({105, 395}, 40);
    EXPECT_EQ(b.clicked, "veil;");
  }
  {
    SCOPED_TRACE("a passive object is never clicked");
    Background b;
    b.Add("decoy", {400, 300}, {60, 60}, Picture(60, 60, true))->GetComponent<PickItem>()->type =
        GameSettings::ItemType::passive;
    b.catcher->ProcessForFindScene({470, 330}, 40);
    EXPECT_EQ(b.clicked, "");
    EXPECT_EQ(b.p.logic->countPress, 0);
  }
  {
    SCOPED_TRACE("two at the same distance: the one listed first");
    Background b;
    b.Add("left", {300, 300}, {50, 50}, Picture(50, 50, true));
    b.Add("right", {400, 300}, {50, 50}, Picture(50, 50, true));
    b.catcher->ProcessForFindScene({375, 325}, 40);
    EXPECT_EQ(b.clicked, "left;");
  }
  {
    SCOPED_TRACE("nothing listed: a miss");
    Background b;
    b.catcher->ProcessForFindScene({375, 325}, 40);
    EXPECT_EQ(b.p.logic->countPress, 1);
    b.p.logic->ignoreClickCounting = true;
    b.catcher->ProcessForFindScene({375, 325}, 40);
    EXPECT_EQ(b.p.logic->countPress, 1);
  }
}

TEST(NearMiss, TheDensityAndTheRadiiStayFiniteForEveryScreen) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float dpi, density;
  };
  for (auto k : {Case{0, 240}, Case{1000, 640}, Case{20, 40}, Case{160, 160}, Case{nan, 240},
                 Case{inf, 240}})
    EXPECT_EQ(BackCatcher::ScreenDensity(k.dpi), k.density) << k.dpi;
  // 5 mm at 254 dots per inch is 50 pixels; a panorama reaches 6.6 mm, here at 2 units a pixel.
  EXPECT_FLOAT_EQ(BackCatcher::CriticalDistance(100, 254, false), 50);
  EXPECT_FLOAT_EQ(BackCatcher::CriticalDistance(200, 254, true), 132);
  for (float u : {0.f, nan, inf, -5.f})
    for (float dpi : {0.f, nan, 96.f}) {
      float d = BackCatcher::CriticalDistance(u, dpi, false);
      EXPECT_TRUE(std::isfinite(d) && d >= 0) << u << " " << dpi;
    }
  EXPECT_EQ(RaycastMask::SearchRadius(240, 0), 48);
  EXPECT_EQ(RaycastMask::SearchRadius(0, nan), 48);
  EXPECT_EQ(RaycastMask::SearchRadius(160, 2), 16);
}

TEST(NearMiss, TheMaskMapsSlicedPicturesByTheirBordersAndThresholdZeroTakesEverything) {
  Sprite s = *Picture(30, 30, true);
  s.borderLeft = s.borderBottom = s.borderRight = s.borderTop = 10;
  struct Case {
    Vec2 p;
    bool sliced;
    Vec2 texel;
  };
  for (auto k : {Case{{2, 2}, true, {2, 2}}, Case{{298, 297}, true, {28, 27}},
                 Case{{150, 150}, true, {15, 15}}, Case{{5, 295}, true, {5, 25}},
                 Case{{5, 295}, false, {0, 29}}, Case{{150, 150}, false, {15, 15}}}) {
    Vec2 t = RaycastMask::TexelAt(s, {300, 300}, k.p, k.sliced);
    EXPECT_EQ(t.x, k.texel.x) << k.p.x << "," << k.p.y << (k.sliced ? " sliced" : "");
    EXPECT_EQ(t.y, k.texel.y) << k.p.x << "," << k.p.y << (k.sliced ? " sliced" : "");
  }

  Background b;
  auto* o = b.Add("glass", {100, 100}, {50, 50}, Picture(50, 50, false));
  auto* mask = o->GetComponent<RaycastMask>();
  EXPECT_FALSE(mask->IsRaycastLocationValid({25, 25}, nullptr, true));
  mask->alphaThreshhold = 0;
  EXPECT_TRUE(mask->IsRaycastLocationValid({25, 25}, nullptr, true));
}

float Gap(Vec2 p, const Rect& r) {
  float dx = std::max({r.xMin() - p.x, 0.f, p.x - r.xMax()});
  float dy = std::max({r.yMin() - p.y, 0.f, p.y - r.yMax()});
  return std::sqrt(dx * dx + dy * dy);
}

// A point `gap` window pixels beside the object's rectangle on one side, at its middle.
Vec2 Beside(const Rect& r, char side, float gap) {
  switch (side) {
    case 'A': return {r.center().x, r.yMin() - gap};  // window y grows downward
    case 'B': return {r.center().x, r.yMax() + gap};
    case 'L': return {r.xMin() - gap, r.center().y};
    default: return {r.xMax() + gap, r.center().y};
  }
}

// The middle of one side in the object's own units, where a tap beside it is tested on its picture.
bool OpaqueAtSide(SceneObject& o, char side) {
  Vec2 s = o.rect()->size();
  Vec2 p = side == 'A'   ? Vec2{s.x / 2, s.y}
           : side == 'B' ? Vec2{s.x / 2, 0}
           : side == 'L' ? Vec2{0, s.y / 2}
                         : Vec2{s.x, s.y / 2};
  auto* mask = o.GetComponent<RaycastMask>();
  return mask && mask->IsRaycastLocationValid(p, nullptr, true);
}

// Of the listed objects, one whose point beside it lies on the level view, whose picture is opaque
// at that side and which is nearer to it than to any other listed object, so that a tap there can
// only mean that object.
// The tap at `p` reaches the level view, not a part of the HUD drawn over it.
bool OnView(Vec2 p, const SceneObject& panel) {
  auto* events = EventSystem::current();
  if (!events) return false;
  auto hits = events->RaycastAll(p);
  for (auto* o = hits.empty() ? nullptr : hits.front().gameObject.get(); o; o = o->parent())
    if (o == &panel) return true;
  return false;
}

SceneObject* Reachable(const std::vector<SceneObject*>& listed, const SceneObject& panel,
                       const Rect& view, char side, float gap, Vec2& at) {
  for (auto* o : listed) {
    if (!OpaqueAtSide(*o, side)) continue;
    Vec2 p = Beside(test::GameHarness::ScreenRect(*o), side, gap);
    Rect inner{view.x + 4, view.y + 4, view.width - 8, view.height - 8};
    if (!inner.Contains(p) || !OnView(p, panel)) continue;
    bool alone = std::ranges::all_of(listed, [&](SceneObject* other) {
      return other == o || Gap(p, test::GameHarness::ScreenRect(*other)) > gap + 30;
    });
    if (alone) return at = p, o;
  }
  return nullptr;
}

struct View {
  const char* location;
  const char* panel;  // the level view the objects are seen in
  const char* above;  // a view drawn over this one, or ""
  std::string sides;  // a tap 20 px beside an object on each of these sides finds it
};

// Near misses are judged where the player tapped, whatever the window and however the level view
// sits under the panel: 20 px beside an object finds it, 45 px beside it is a miss.
TEST(NearMiss, ATapBesideAnObjectFindsItInEveryViewAtEveryWindowSize) {
  const View views[] = {
      {"Attic", "LevelCanvas/LevelPanel", "", "ABLR"},
      {"Garden", "LevelCanvasLeft/Frame/LevelPanel", "LevelCanvasRight/Frame/LevelPanel", "AL"},
      {"Garden", "LevelCanvasRight/Frame/LevelPanel", "", "BR"}};
  for (const char* window : {"1280x720", "800x600"}) {
    test::GameHarness h({}, {"--window", window});
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(h.ToTheMap());
    for (const auto& v : views) {
      if (h.sceneName() != v.location) {
        h.Step(10);
        AppController::Instance->MoveToLevel(HelpFunctions::GetSceneIndex(v.location), false, "",
                                             true);
        ASSERT_TRUE(h.StepUntilScene(v.location, 600));
        h.Step(5);
        ASSERT_TRUE(h.PassTutorials());
      }
      auto* panel = SceneObject::Find(v.panel);
      ASSERT_NE(panel, nullptr) << v.panel;
      Rect view = test::GameHarness::ScreenRect(*panel);
      if (auto* over = SceneObject::Find(v.above))  // side by side: it ends where that one starts
        view.width = std::min(view.xMax(), test::GameHarness::ScreenRect(*over).xMin()) - view.x;
      auto listed = [&] {
        std::vector<SceneObject*> out;
        if (auto* diff = GameLogicDifference::Instance.get())
          out = objects::Raw(panel->name() == "LevelPanel" && panel->tag() == "LeftBackground"
                                 ? diff->selectedItemsLeft
                                 : diff->selectedItemsRight);
        else
          out = objects::Raw(GameLogicFind::Instance->activeItems);
        return out;
      };
      // The view shows part of its art; what it does not show the player pans to.
      auto* scroll = panel->GetComponent<ScrollRect>();
      ASSERT_NE(scroll, nullptr) << v.panel;
      auto panToReach = [&](char side, float gap, Vec2& at) -> SceneObject* {
        for (Vec2 pan :
             {Vec2{0.5f, 0.5f}, Vec2{0, 0.5f}, Vec2{1, 0.5f}, Vec2{0.5f, 0}, Vec2{0.5f, 1}}) {
          scroll->setNormalizedPosition(pan);
          h.Step(2);
          if (auto* o = Reachable(listed(), *panel, view, side, gap, at)) return o;
        }
        return nullptr;
      };
      for (char side : v.sides) {
        SCOPED_TRACE(std::string(window) + " " + v.panel + " side " + side);
        Vec2 at;
        auto* target = panToReach(side, 20, at);
        ASSERT_NE(target, nullptr);
        auto* pick = target->GetComponent<PickItem>();
        const int misses = h.log().Count("countPress = ");
        h.Tap(at);
        h.Step(2);
        EXPECT_TRUE(pick->isPick) << target->name();
        EXPECT_EQ(h.log().Count("countPress = "), misses);
      }
      SCOPED_TRACE(std::string(window) + " " + v.panel + " 45 px away");
      Vec2 at;
      auto* target = panToReach('R', 45, at);
      if (!target) target = panToReach('L', 45, at);
      ASSERT_NE(target, nullptr);
      const int misses = h.log().Count("countPress = ");
      h.Tap(at);
      h.Step(2);
      EXPECT_FALSE(target->GetComponent<PickItem>()->isPick) << target->name();
      EXPECT_EQ(h.log().Count("countPress = "), misses + 1);
    }
  }
}

}  // namespace
}  // namespace hr
