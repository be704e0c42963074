/*
 * Runs the real game in several languages and window sizes and measures what the player would see
 * of the popup bubbles and the pause dialog. For each screen it enters a location, creates bubbles
 * at fixed arrow positions, then at automatic ones near the edges, and finally opens the pause
 * dialog. Each round steps the game before measuring, because the bubbles grow in and layouts need
 * to settle.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/AppController.h"
#include "hud/GameButtonsPanel.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

struct Screen {
  const char* lang;
  const char* window;
};
const Screen kScreens[] = {{"en", "1280x720"}, {"ja", "800x600"}, {"de", "1024x768"}};

// Set HR_LOOK_DIR to keep every tenth frame of each screen there, for looking at.
std::vector<std::string> Args(const Screen& s) {
  std::vector<std::string> args{"--lang", s.lang, "--window", s.window};
  if (const char* dir = std::getenv("HR_LOOK_DIR")) {
    // Each screen has its own folder, such as "en_1280x720", so the runs don't overwrite each
    // other's pictures.
    const auto folder = std::filesystem::path(dir) / (std::string(s.lang) + "_" + s.window);
    std::filesystem::create_directories(folder);
    args.insert(args.end(), {"--screenshot-every", "10", folder.string()});
  }
  return args;
}

// A text fits when, at the size best fit chooses, its wrapped lines fit its rectangle.
void ExpectFits(Text& text) {
  SCOPED_TRACE(text.gameObject().path() + ": " + text.text);
  // The preferred height is measured at the current font size, so the chosen size is put in for
  // the measurement and the old one restored afterwards. Half a unit is allowed for rounding.
  const int chosen = text.BestFitFontSize();
  const int size = text.fontSize;
  text.fontSize = chosen;
  EXPECT_LE(text.preferredHeight(), text.rect()->size().y + 0.5f);
  text.fontSize = size;
  if (text.resizeTextForBestFit) EXPECT_GE(chosen, 10) << "too small to read";
}

// Both anchors sit in the parent's lower left corner, so the position is counted in canvas units
// from there, and the fixed 40 by 40 size doesn't stretch with the canvas.
SceneObject* Target(SceneObject& parent, const std::string& name, Vec2 at) {
  auto* t = SceneObject::Create(name, &parent, true);
  auto* r = t->rect();
  r->anchorMin = r->anchorMax = {0, 0};
  r->sizeDelta = {40, 40};
  r->anchoredPosition = at;
  t->AddComponent<UIImage>()->color = {0.8f, 0.2f, 0.2f, 1};
  return t;
}

// Every arrow position and the automatic choice near each edge, in three languages and windows:
// the balloons keep their pictures' aspect, stay on the screen and their texts fit.
TEST(BubbleLook, EveryArrowPositionKeepsItsAspectAndFitsItsText) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(testing::Message() << s.lang << " " << s.window);
    test::GameHarness h({}, Args(s));
    ASSERT_TRUE(h.ok() && h.EnterLocation("Attic"));
    h.Step(5);
    auto* app = AppController::Instance.get();
    auto* panel = GameButtonsPanel::Instance.get();
    ASSERT_TRUE(app && panel);
    auto& canvas = *panel->gameObject().parent();
    const Vec2 size = canvas.rect()->size();
    struct Place {
      Vec2 at;  // fractions of the canvas
      int position;
      const char* text;
    };
    // Each target leaves room on the side its bubble grows towards. Position 2 grows to the right
    // from 0.62 of the width; at 0.3 of the canvas height a bubble takes about 0.17 of a 1280x720
    // canvas's width, so it ends near 0.8.
    const Place places[] = {
        {{0.5f, 0.55f}, 0, "panel_skip"},       {{0.5f, 0.45f}, 1, "settings_fullscreen"},
        {{0.62f, 0.5f}, 2, "settings_music"},   {{0.38f, 0.5f}, 3, "settings_sound"},
        {{0.2f, 0.7f}, 4, "panel_map"},         {{0.8f, 0.7f}, 5, "panel_resume"},
        {{0.2f, 0.3f}, 6, "settings_language"}, {{0.8f, 0.3f}, 7, "panel_paused"},
    };
    std::vector<SceneObject*> bubbles;
    for (const Place& p : places) {
      auto* target =
          Target(canvas, "T" + std::to_string(p.position), {p.at.x * size.x, p.at.y * size.y});
      bubbles.push_back(app->CreatePopupBubble(target, p.text, "B" + std::to_string(p.position), 0,
                                               p.position, 0.3f, true));
    }
    // Bubbles start with no height and take half a second to grow. Thirty frames are about two
    // thirds of a second, so the screen rectangles below are the full ones.
    h.Step(30);
    for (auto* b : bubbles) {
      ASSERT_NE(b, nullptr);
      SCOPED_TRACE(b->name());
      auto* image = b->GetComponent<UIImage>();
      const Vec2 drawn = b->rect()->size();
      const Vec2 picture = image->sprite.get()->rect.size();
      EXPECT_NEAR(drawn.x / drawn.y, picture.x / picture.y, 1e-3);
      ExpectFits(*b->GetComponentInChildren<Text>());
      const Rect r = test::GameHarness::ScreenRect(*b);
      const Vec2 screen = Canvas::ScreenSize();
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.xMax(), screen.x);
      EXPECT_LE(r.yMax(), screen.y);
      // Removed before the next round, so that no fixed bubble is left among the automatic ones.
      b->Destroy();
    }

    // Automatic placement beside targets at the edges keeps the bubble on the screen; at the
    // template's size it holds a long text.
    bubbles.clear();
    const Vec2 edges[] = {{0.06f, 0.2f}, {0.5f, 0.2f}, {0.94f, 0.2f},
                          {0.06f, 0.9f}, {0.5f, 0.9f}, {0.94f, 0.9f}};
    int n = 0;
    for (Vec2 e : edges) {
      auto* target = Target(canvas, "E" + std::to_string(n), {e.x * size.x, e.y * size.y});
      // Position 8 lies outside the fixed 0 to 7 and so asks for automatic placement; scale -1
      // keeps the template's own size. The number rises only here, so target "E0" goes with bubble
      // "A0".
      bubbles.push_back(
          app->CreatePopupBubble(target, "map_marquee", "A" + std::to_string(n++), 0, 8, -1, true));
    }
    h.Step(30);
    for (auto* b : bubbles) {
      SCOPED_TRACE(b->name());
      ExpectFits(*b->GetComponentInChildren<Text>());
      const Rect r = test::GameHarness::ScreenRect(*b);
      const Vec2 screen = Canvas::ScreenSize();
      // Automatic placement is given one pixel of slack at each border, unlike the fixed positions
      // above.
      EXPECT_GE(r.x, -1);
      EXPECT_LE(r.xMax(), screen.x + 1);
      EXPECT_GE(r.y, -1);
      EXPECT_LE(r.yMax(), screen.y + 1);
      b->Destroy();
    }

    GameButtonsPanel::Instance->Menu();
    // Gives the pause dialog a second to open before its texts are measured.
    h.Step(45);
    auto* box = SceneObject::Find("GuiPanel/PausePanel/Box");
    ASSERT_NE(box, nullptr);
    for (auto* t : box->GetComponentsInChildren<Text>())
      if (t->gameObject().name() != "Off") ExpectFits(*t);
  }
}

}  // namespace
}  // namespace hr
