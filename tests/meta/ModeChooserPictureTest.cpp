#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "core/AppController.h"
#include "core/GameSettings.h"
#include "core/LanguageController.h"
#include "meta/ChooseModePanel.h"
#include "meta/MainMenuObjectHolder.h"
#include "meta/ModeButtonController.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/DrawScene.h"
#include "platform/ui/Text.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

struct Screen {
  const char* lang;
  const char* window;
};
const Screen kScreens[] = {{"en", "1280x720"}, {"ru", "1024x768"}, {"ja", "800x600"}};

// A text fits when, at the size best fit chooses, its wrapped lines fit its rectangle.
void ExpectFits(Text& text) {
  SCOPED_TRACE(text.gameObject().path() + ": " + text.text);
  EXPECT_FALSE(text.text.empty());
  const int chosen = text.BestFitFontSize();
  const int size = text.fontSize;
  text.fontSize = chosen;
  EXPECT_LE(text.preferredHeight(), text.rect()->size().y + 0.5f);
  text.fontSize = size;
  EXPECT_GE(chosen, 12) << "too small to read";
}

// The chooser on the map as a player sees it with play modes on: the Library half done, its
// night mode chosen and never tried. Set HR_CHOOSER_PICTURES to a folder to keep each frame
// there; with HR_CHOOSER_WINDOW set as well it is drawn in a real window (on $DISPLAY).
struct Drawn {
  Image frame;
  Rect percent;  // where the percent text stands, window pixels
};

std::optional<Drawn> DrawChooser(const Screen& s, bool window) {
  test::TempDir data;
  std::vector<std::string> args = {
      "--content",    test::GameHarness::DemoContent().string(),
      "--data-dir",   data.path().string(),
      "--window",     s.window,
      "--lang",       s.lang,
      "--dev-config", (test::SourceDir() / "tests/support/game/consent-obtained.json").string()};
  if (!window) args.push_back("--headless");
  Game game(ParseOptions(args));
  if (!game.Init()) return std::nullopt;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      game.Step();
      // A window runs on the wall clock: let the fades play.
      if (window) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  frames(5);
  AppController::Instance->MoveToLevel(1, false, "", true);
  for (int i = 0; i < 900 && game.scenes().GetActiveScene().name != "MainMenu"; ++i) frames(1);
  frames(10);
  auto* holder = SceneObject::Find("DialogCanvas")->GetComponent<MainMenuObjectHolder>();
  if (!holder || !holder->modePanel.get()) return std::nullopt;
  if (auto* menu = holder->menuPanel.get()) menu->SetActive(false);
  auto& prefs = game.prefs();
  prefs.SetFloat("Stars_LAttic", 3);
  prefs.SetFloat("Stars_LLibrary", 2.5f);
  prefs.SetInt("Library_modeFindObject", 1);
  prefs.SetInt("Library_modeDarkMode", 0);
  AppController::Instance->CurrentStep("garden");
  auto* chooser = holder->modePanel->GetComponent<ChooseModePanel>();
  chooser->OpenPanelForLocation("Library", GameType::DarkMode);
  frames(45);
  EXPECT_EQ(chooser->locationNameText->text, LanguageController::TextOf("location_library"));
  EXPECT_EQ(chooser->modeDescriptionText->text, LanguageController::TextOf("Night"));
  EXPECT_EQ(chooser->percentText->text, "50%");
  for (auto* text : chooser->gameObject().GetComponentsInChildren<Text>()) ExpectFits(*text);
  std::optional<Drawn> shot;
  Game::drawScene = [&](Renderer& r) {
    DrawScene(r);
    Vec2 size = r.screenSize();
    shot = Drawn{r.ReadPixels({0, 0, size.x, size.y}),
                 test::GameHarness::ScreenRect(chooser->percentText->gameObject())};
  };
  frames(1);
  Game::drawScene = nullptr;
  return shot;
}

TEST(ModeChooserPicture, DrawnAtThreeSizesInThreeLanguagesWithItsTextsFitting) {
  GameSettings::haveModes = true;
  struct Restore {
    ~Restore() { GameSettings::haveModes = false; }
  } restore;
  const char* dir = std::getenv("HR_CHOOSER_PICTURES");
  const bool window = dir && std::getenv("HR_CHOOSER_WINDOW");
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(std::string(s.lang) + " " + s.window);
    auto shot = DrawChooser(s, window);
    ASSERT_TRUE(shot);
    // The percent stands on the box's paper, light behind the darkened map.
    const Image& frame = shot->frame;
    const Rect& at = shot->percent;
    int paper = 0, samples = 0;
    for (int y = std::max(0, int(at.y)); y < std::min(frame.height, int(at.yMax())); y += 3)
      for (int x = std::max(0, int(at.x)); x < std::min(frame.width, int(at.xMax())); x += 3) {
        auto p = frame.at(x, y);
        paper += p.r > 200 && p.g > 170 && p.b > 120;
        ++samples;
      }
    EXPECT_GT(samples, 20);
    EXPECT_GT(paper, samples / 2) << "no chooser drawn";
    if (dir)
      Resources::SavePng(frame, std::filesystem::path(dir) /
                                    (std::string("chooser_") + s.lang + "_" + s.window + ".png"));
  }
}

}  // namespace
}  // namespace hr
