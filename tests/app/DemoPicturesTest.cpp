#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/DrawScene.h"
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
      {"MainMenu", "play button", {530, 615, 220, 65}, 10},
      {"MainMenu", "star counter", {1050, 25, 200, 70}, 20},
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
  ASSERT_NE(win.err.find("drawing in a window"), std::string::npos) << win.err;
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

}  // namespace
}  // namespace hr
