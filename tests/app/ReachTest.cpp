#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// The middle of the object lies in its view and a tap there reaches the view, not the HUD.
bool Seen(const SceneObject& object, const SceneObject& view) {
  const Rect shown = test::GameHarness::ScreenRect(view);
  const Vec2 at = test::GameHarness::ScreenRect(object).center();
  if (!shown.Contains(at)) return false;
  auto hits = EventSystem::current()->RaycastAll(at);
  for (auto* o = hits.empty() ? nullptr : hits.front().gameObject.get(); o; o = o->parent())
    if (o == &view) return true;
  return false;
}

std::vector<SceneObject*> Listed() {
  std::vector<SceneObject*> out;
  std::set<SceneObject*> seen;
  auto take = [&](const ObjectList& list) {
    for (const auto& h : list)
      if (auto* o = h.get(); o && seen.insert(o).second) out.push_back(o);
  };
  if (auto* diff = GameLogicDifference::Instance.get()) {
    for (const auto* l :
         {&diff->levelRight, &diff->levelLeft, &diff->selectedItemsRight, &diff->selectedItemsLeft})
      take(*l);
  } else if (auto* pairs = GameLogicFindPair::Instance.get()) {
    take(pairs->allActiveItems);
  } else if (auto* find = GameLogicFind::Instance.get()) {
    take(find->allActiveItems);
  }
  return out;
}

// However wide or narrow the window, the smallest zoom may leave part of a location's art out of
// view, never out of reach: every object of its lists is seen at once or once its view is
// dragged.
TEST(Reach, EveryListedObjectIsSeenOrReachedByPanningInWideAndNarrowWindows) {
  for (const char* window : {"1557x725", "600x800"}) {
    test::GameHarness h({}, {"--window", window});
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(h.StepUntilScene("MainMenu", 1500));
    for (const char* location : {"Attic", "Library", "Garden", "Kitchen", "Cellar"}) {
      SCOPED_TRACE(std::string(window) + " " + location);
      h.Step(10);
      AppController::Instance->MoveToLevel(HelpFunctions::GetSceneIndex(location), false, "", true);
      ASSERT_TRUE(h.StepUntilScene(location, 600));
      ASSERT_TRUE(h.PassIntroScript());
      h.Step(5);
      const auto objects = Listed();
      ASSERT_FALSE(objects.empty());
      std::set<const SceneObject*> reached;
      auto look = [&](const SceneObject& view) {
        for (auto* o : objects)
          if (o->activeInHierarchy() && Seen(*o, view)) reached.insert(o);
      };
      // A player sweeps a finger across each view, again and again each way, looking as it
      // goes; the finger rests before it lifts, so the view stops where it was let go.
      for (auto* scroll : SceneObject::FindObjectsOfType<ScrollRect>()) {
        const SceneObject& view = scroll->gameObject();
        if (view.name() != "LevelPanel") continue;
        const Rect shown = test::GameHarness::ScreenRect(view);
        const Vec2 c = shown.center();
        const Vec2 half{0.45f * shown.width, 0.45f * shown.height};
        for (Vec2 way : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
          for (int sweep = 0; sweep < 3; ++sweep) {
            const Vec2 from = c - Vec2::Scale(way, half), to = c + Vec2::Scale(way, half);
            h.Drag(from, to, 12, [&] { h.Step(10); });
            h.Step(5);
            look(view);
          }
          scroll->setNormalizedPosition({0.5f, 0.5f});
          h.Step(2);
          look(view);
        }
      }
      for (auto* o : objects)
        if (o->activeInHierarchy()) EXPECT_TRUE(reached.count(o)) << o->path();
    }
  }
}

}  // namespace
}  // namespace hr
