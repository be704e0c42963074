#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/DrawScene.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicDifference.h"
#include "play/PickItem.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

struct AreaStats {
  double meanLuma = 0;
  double spread = 0;  // standard deviation of luma: a flat or empty area has none
};

AreaStats Measure(const Image& img, Rect area) {
  double sum = 0, sq = 0;
  int n = 0;
  for (int y = int(area.y); y < int(area.yMax()); ++y)
    for (int x = int(area.x); x < int(area.xMax()); ++x) {
      auto c = img.at(x, y);
      double l = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
      sum += l;
      sq += l * l;
      ++n;
    }
  double mean = sum / n;
  return {mean, std::sqrt(std::max(0.0, sq / n - mean * mean))};
}

Image Frame(test::GameHarness& h) {
  auto* r = h.game().renderer();
  Vec2 s = r->screenSize();
  r->BeginFrame(Color::Black());
  DrawScene(*r);
  return r->ReadPixels({0, 0, s.x, s.y});
}

// Each key area of the two first screens must show a picture, not a flat or black box.
TEST(DemoPictures, StartScreenAndMapAreDrawnWithTheirKeyAreas) {
  test::GameHarness h({}, {"--window", "1280x720"});
  ASSERT_TRUE(h.ok());
  // The start screen's story, its first page shown in full.
  h.Step(112);
  struct Check {
    const char* scene;
    const char* area;
    Rect rect;
    double minSpread;
  };
  const Check checks[] = {
      {"PreMenu", "logo", {380, 110, 520, 270}, 30},
      {"PreMenu", "story text", {300, 450, 680, 60}, 20},
      {"PreMenu", "landscape", {0, 560, 1280, 160}, 8},
      {"MainMenu", "map", {200, 200, 880, 320}, 15},
      {"MainMenu", "greeting menu's play button", {490, 252, 300, 76}, 10},
      {"MainMenu", "location carousel", {20, 540, 510, 160}, 15},
  };
  std::string current;
  Image frame;
  for (auto& c : checks) {
    if (current != c.scene) {
      ASSERT_TRUE(h.StepUntilScene(c.scene, 600)) << c.scene;
      h.Step(2);
      frame = Frame(h);
      current = c.scene;
      ASSERT_EQ(frame.width, 1280);
      ASSERT_EQ(frame.height, 720);
      Resources::SavePng(frame, h.dataDir() / (current + ".png"));
    }
    auto s = Measure(frame, c.rect);
    EXPECT_GT(s.spread, c.minSpread) << c.scene << " " << c.area;
    EXPECT_GT(s.meanLuma, 25) << c.scene << " " << c.area << " is dark";
  }
}

// The same frame in a real window (under Xvfb) and from the software backend.
TEST(DemoPictures, RealWindowMatchesTheSoftwareFrame) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir;
  auto args = [&](const std::string& name, bool headless) {
    std::vector<std::string> a = {test::ProgramPath().string(),
                                  "--content",
                                  test::GameHarness::DemoContent().string(),
                                  "--data-dir",
                                  (dir / name).string(),
                                  "--frames",
                                  "20",
                                  "--screenshot",
                                  (dir / (name + ".png")).string()};
    if (headless) a.push_back("--headless");
    return a;
  };
  auto soft = test::RunCommand(args("soft", true), {});
  ASSERT_EQ(soft.exitCode, 0) << soft.err;
  auto windowArgs = args("window", false);
  windowArgs.insert(windowArgs.begin(), {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"});
  // The X and GL libraries keep memory until exit, which is not the game's to free.
  auto win = test::RunCommand(windowArgs, {{"SDL_VIDEODRIVER", "x11"},
                                           {"SDL_AUDIODRIVER", "dummy"},
                                           {"ASAN_OPTIONS", "detect_leaks=0"}});
  ASSERT_EQ(win.exitCode, 0) << win.err;
  ASSERT_NE(test::LogFileText(dir / "window").find("drawing in a window"), std::string::npos)
      << win.err;
  auto a = Resources::LoadImageFile(dir / "soft.png");
  auto b = Resources::LoadImageFile(dir / "window.png");
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->width, b->width);
  ASSERT_EQ(a->height, b->height);
  int close = 0;
  for (size_t i = 0; i < a->pixels.size(); ++i) {
    auto p = a->pixels[i], q = b->pixels[i];
    int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    close += d <= 24;
  }
  EXPECT_GT(close, int(a->pixels.size() * 0.97)) << "pixels within 24 levels";
}

// Share of the area's pixels that differ from the reference frame by more than a filtering blur.
double Mismatch(const Image& a, const Image& b, Rect area) {
  int off = 0, n = 0;
  for (int y = std::max(0, int(area.y)); y < std::min(a.height, int(area.yMax())); ++y)
    for (int x = std::max(0, int(area.x)); x < std::min(a.width, int(area.xMax())); ++x) {
      auto p = a.at(x, y), q = b.at(x, y);
      off += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 24;
      ++n;
    }
  return n ? double(off) / n : 1;
}

// What a spot of the garden shows, against the plain garden and the garden with every difference.
enum class Look { Plain, Difference, Neither };
void PrintTo(Look l, std::ostream* os) {
  *os << (l == Look::Plain ? "plain" : l == Look::Difference ? "difference" : "neither");
}

Look LookAt(const Image& frame, const Image& plain, const Image& shown, Rect area) {
  if (Mismatch(frame, plain, area) < 0.02) return Look::Plain;
  if (Mismatch(frame, shown, area) < 0.02) return Look::Difference;
  return Look::Neither;
}

// A difference shows on one picture only and, where it is not shown, leaves no trace; a pair not
// in play (a replay plays fewer) shows alike on both pictures, its object drawn or not at all.
TEST(DemoPictures, GardenDifferencesShowOnOnePictureAndLeaveNothingBehind) {
  for (int passes : {0, 1}) {
    SCOPED_TRACE(passes ? "a replay" : "the first play");
    test::GameHarness h({}, {"--window", "640x360"});
    ASSERT_TRUE(h.ok());
    if (passes) h.game().prefs().SetInt("FindGameGarden", passes);
    ASSERT_TRUE(h.JumpToLocation("Garden", "garden"));
    h.Step(5);
    auto* diff = GameLogicDifference::Instance.get();
    ASSERT_NE(diff, nullptr);
    ASSERT_TRUE(diff->logicInitialized);
    ASSERT_EQ(diff->selectedItemsCount, passes ? 4 : 5);
    Image frame = Frame(h);

    auto* leftArt = SceneObject::Find("LevelCanvasLeft/Frame/LevelPanel/BackgroundArt");
    auto* rightArt = SceneObject::Find("LevelCanvasRight/Frame/LevelPanel/BackgroundArt");
    ASSERT_TRUE(leftArt && rightArt);
    std::vector<bool> active;
    for (auto* art : {leftArt, rightArt})
      for (auto* t : art->children()) active.push_back(t->activeSelf()), t->SetActive(false);
    Image plain = Frame(h);
    for (auto* art : {leftArt, rightArt})
      art->GetComponent<UIImage>()->SetSprite(
          HelpFunctions::LoadAsset<Sprite>("Images/Levels/Garden/background_differences"));
    Image shown = Frame(h);
    size_t i = 0;
    for (auto* art : {leftArt, rightArt})
      for (auto* t : art->children()) t->SetActive(active[i++]);

    int inPlay = 0;
    ASSERT_EQ(leftArt->children().size(), 5u);
    for (auto* left : leftArt->children()) {
      auto* right = rightArt->FindChild(left->name());
      ASSERT_NE(right, nullptr) << left->name();
      Look l = LookAt(frame, plain, shown, test::GameHarness::ScreenRect(*left));
      Look r = LookAt(frame, plain, shown, test::GameHarness::ScreenRect(*right));
      // A twin that is shown draws its difference, a hidden or see-through one nothing at all.
      auto expected = [](const SceneObject* twin) {
        bool drawn = twin->activeSelf() && twin->GetComponent<UIImage>()->color.a > 0;
        return drawn ? Look::Difference : Look::Plain;
      };
      EXPECT_EQ(l, expected(left)) << left->name() << " on the left";
      EXPECT_EQ(r, expected(right)) << right->name() << " on the right";
      bool played = std::ranges::count(diff->selectedItemsRight, right,
                                       [](const auto& h) { return h.get(); }) > 0;
      inPlay += played;
      if (played)
        EXPECT_NE(l, r) << left->name();
      else
        EXPECT_EQ(l, r) << left->name();
    }
    EXPECT_EQ(inPlay, passes ? 4 : 5);
  }
}

// The share of an object a player can see: its pixels that change the frame when it is shown,
// over the pixels its picture covers.
double VisibleShare(test::GameHarness& h, SceneObject& object, const Image& withIt) {
  auto* image = object.GetComponent<UIImage>();
  const Sprite* sprite = image && image->sprite ? image->sprite.sprite.get() : nullptr;
  if (!sprite || !sprite->valid()) return 0;
  int solid = 0;
  for (const auto& p : sprite->texture->pixels) solid += p.a > 128;
  Rect r = test::GameHarness::ScreenRect(object);
  double covers = double(solid) / double(sprite->texture->pixels.size()) * r.width * r.height;
  object.SetActive(false);
  Image without = Frame(h);
  object.SetActive(true);
  int seen = 0;
  for (int y = std::max(0, int(r.y)); y < std::min(withIt.height, int(r.yMax()) + 1); ++y)
    for (int x = std::max(0, int(r.x)); x < std::min(withIt.width, int(r.xMax()) + 1); ++x) {
      auto p = withIt.at(x, y), q = without.at(x, y);
      seen += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 12;
    }
  return covers > 0 ? seen / covers : 0;
}

// Every object a location can list is in the play area, clear of the panel and the window's
// edges, and at most two thirds of it behind the clutter drawn in front of it.
TEST(DemoPictures, EveryListableObjectIsAtLeastAThirdInSight) {
  struct Where {
    const char* location;
    const char* step;
  };
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.ToTheMap());
  for (const Where& w : {Where{"Attic", "attic"}, Where{"Library", "library"},
                         Where{"Kitchen", "kitchen"}, Where{"Cellar", "cellar"}}) {
    SCOPED_TRACE(w.location);
    AppController::Instance->CurrentStep(w.step);
    AppController::Instance->MoveToLevel(HelpFunctions::GetSceneIndex(w.location), false, "", true);
    ASSERT_TRUE(h.StepUntilScene(w.location, 600));
    ASSERT_TRUE(h.PassIntroScript());
    h.Step(5);
    std::vector<SceneObject*> listable;
    for (auto* pick : SceneObject::FindObjectsOfType<PickItem>(true))
      listable.push_back(&pick->gameObject());
    ASSERT_GE(listable.size(), 6u);
    for (auto* o : listable) o->SetActive(true);
    Image all = Frame(h);
    for (auto* o : listable) EXPECT_GE(VisibleShare(h, *o, all), 1.0 / 3) << o->name();
  }
}

}  // namespace
}  // namespace hr
