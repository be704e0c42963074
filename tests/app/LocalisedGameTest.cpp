/*
 * Runs the demo in several languages and compares what its labels say with fixed translations. The
 * map tests gather texts and a picture per language through one helper, and then compare the
 * pictures with each other. The task list test walks through a find scene and a pairs scene in
 * each language. The remaining tests cover the message box, a language code the game does not
 * know, and button settings read from the content folder. Most checks step a few frames first, so
 * that the scene has settled before its texts or pixels are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "meta/SelectLevel.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// A label that is not found leaves its string empty, so the comparison with the translation fails
// in the test that asked for it.
struct MapShot {
  std::string attic, play;
  Image image;
};

// The demo's map in a language, drawn headless; the picture is kept under the build folder.
MapShot MapIn(const std::string& code) {
  test::GameHarness h({}, {"--lang", code, "--window", "960x540"});
  // EXPECT and not ASSERT here, because a fatal assertion returns without a value and so cannot be
  // used in a function that returns one.
  EXPECT_TRUE(h.ok());
  EXPECT_TRUE(h.StepUntilScene("MainMenu"));
  h.Step(2);
  // Every location shown, so that all their names are drawn.
  auto* all = SceneObject::Find("SelectLevels");
  for (int n = 1; all && n <= 8; ++n) {
    auto* o = all->FindChild("Level" + std::to_string(n) + "Button");
    auto* button = o ? o->GetComponent<SelectLevel>() : nullptr;
    if (!button || button->currentLevelName.empty()) continue;
    // The preference alone does not change a button already on the map; the state update after it
    // makes the button take the new value into account.
    h.game().prefs().SetString("showOnMap" + button->currentLevelName, "true");
    button->UpdateLevelState();
  }
  h.Step(2);
  MapShot shot;
  if (auto* o = SceneObject::Find("SelectLevels/Level1Button/Name"))
    shot.attic = o->GetComponent<Text>()->text;
  if (auto* o = SceneObject::Find("MenuCanvas/PlayButton/Label"))
    shot.play = o->GetComponent<Text>()->text;
  EXPECT_EQ(Text::defaultLanguage, code);
  shot.image = h.game().renderer()->ReadPixels({0, 0, 960, 540});
  auto file = test::BinaryDir() / "screenshots" / ("map-" + code + ".png");
  std::filesystem::create_directories(file.parent_path());
  EXPECT_TRUE(Resources::SavePng(shot.image, file));
  return shot;
}

// Counts the pixels where red, green or blue differs at all; alpha is ignored. The loops follow
// the size of the first picture, so the second must be at least as large; here both are 960 by
// 540.
int DifferentPixels(const Image& a, const Image& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      auto p = a.at(x, y), q = b.at(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  return n;
}

TEST(LocalisedGame, TheMapSpeaksJapaneseAndRussianInTheirOwnLetters) {
  auto ja = MapIn("ja");
  EXPECT_EQ(ja.attic, "屋根裏部屋");
  EXPECT_EQ(ja.play, "プレイ");
  auto ru = MapIn("ru");
  EXPECT_EQ(ru.attic, "Чердак");
  EXPECT_EQ(ru.play, "Играть");
  auto en = MapIn("en");
  EXPECT_EQ(en.attic, "Attic");
  // Same map, other letters: the labels are drawn, not boxes of one missing glyph.
  EXPECT_GT(DifferentPixels(ja.image, en.image), 2000);
  EXPECT_GT(DifferentPixels(ru.image, en.image), 2000);
  EXPECT_GT(DifferentPixels(ja.image, ru.image), 2000);
}

// The bytes are taken as unsigned char because isalpha is undefined for negative values, which the
// bytes of UTF-8 Cyrillic or Japanese would be where char is signed. In the default C locale those
// bytes are not letters, so "コイン：1組" has none, while "Coin: 1 pair" does.
bool HasLatinLetter(const std::string& text) {
  return std::ranges::any_of(text, [](unsigned char c) { return std::isalpha(c) != 0; });
}

// A find list and a pairs list as they first show; each picture is kept under the build folder.
TEST(LocalisedGame, TaskListsNameAndCountTheObjectsInTheLanguage) {
  struct Visit {
    const char *location, *item, *text;
  };
  struct Case {
    const char* code;
    std::vector<Visit> visits;
  };
  // The Attic entries are a plain name, the Kitchen ones a name with a count of pairs, so the word
  // for "pair" and the punctuation are checked in each language as well.
  const Case cases[] = {
      {"ru", {{"Attic", "key", "Ключ"}, {"Kitchen", "coin", "Монета: 1 пара"}}},
      {"ja", {{"Attic", "key", "鍵"}, {"Kitchen", "coin", "コイン：1組"}}},
      {"en", {{"Attic", "key", "Key"}, {"Kitchen", "coin", "Coin: 1 pair"}}},
  };
  for (const auto& c : cases) {
    test::GameHarness h({}, {"--lang", c.code, "--window", "960x540"});
    ASSERT_TRUE(h.ok());
    h.Step(2);
    for (const auto& v : c.visits) {
      SCOPED_TRACE(std::string(c.code) + " " + v.location);
      AppController::Instance->MoveToLevel(HelpFunctions::GetSceneIndex(v.location), false, "",
                                           true);
      ASSERT_TRUE(h.StepUntilScene(v.location));
      h.Step(5);
      // A pairs scene registers only its own controller.
      GameLogicFind* logic = GameLogicFind::Instance.get();
      // Both kinds of scene are then handled through the same base pointer, so the list checks
      // below need no second version.
      if (!logic) logic = GameLogicFindPair::Instance.get();
      ASSERT_TRUE(logic);
      auto* list = logic->TextPanelList();
      ASSERT_TRUE(list);
      ASSERT_GE(list->WordsCount(), 4);
      std::map<std::string, std::string> shown;
      for (int i = 0; i < list->WordsCount(); ++i) {
        auto* entry = list->GetWordByIndex(i)->GetComponent<TaskObjectScript>();
        const std::string& text = entry->TextScript->text;
        shown[entry->ItemName] = text;
        // Holds in English as well, where the item "key" must read "Key": an entry that shows its
        // raw item name fails in every language.
        EXPECT_NE(text, entry->ItemName);
        if (std::string_view(c.code) != "en") EXPECT_FALSE(HasLatinLetter(text)) << text;
      }
      // If the item is not in the list, the lookup adds an empty text, and the check fails with a
      // readable difference instead of an exception.
      EXPECT_EQ(shown[v.item], v.text);
      auto file = test::BinaryDir() / "screenshots" /
                  ("tasks-" + std::string(v.location) + "-" + c.code + ".png");
      std::filesystem::create_directories(file.parent_path());
      EXPECT_TRUE(Resources::SavePng(h.game().renderer()->ReadPixels({0, 0, 960, 540}), file));
    }
  }
}

TEST(LocalisedGame, TheMessageBoxSpeaksTheLanguageAndBackClosesIt) {
  test::GameHarness h({}, {"--lang", "ja", "--window", "960x540"});
  ASSERT_TRUE(h.StepUntilScene("MainMenu"));
  AppController::Instance->DisplayDialog("level_locked", "");
  h.Step(20);
  auto* box = SceneObject::Find("DialogCanvas/Dialog");
  ASSERT_TRUE(box);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), box);
  EXPECT_EQ(box->FindChild("Panel/BigText")->GetComponent<Text>()->text,
            "この場所はまだロックされています");
  EXPECT_EQ(box->FindChild("Panel/OkButton/Label")->GetComponent<Text>()->text, "決定");
  auto file = test::BinaryDir() / "screenshots" / "message-box-ja.png";
  std::filesystem::create_directories(file.parent_path());
  EXPECT_TRUE(Resources::SavePng(h.game().renderer()->ReadPixels({0, 0, 960, 540}), file));

  // The press and the release are pushed with a step between them, so the game runs a frame with
  // the key down before it sees it go up. The 30 frames that follow give the box time to close and
  // be removed.
  h.game().input().Push(KeyEvent{Key::Escape, true});
  h.Step();
  h.game().input().Push(KeyEvent{Key::Escape, false});
  h.Step(30);
  EXPECT_FALSE(SceneObject::Find("DialogCanvas/Dialog"));
  EXPECT_FALSE(KeyInputManager::Instance->isDialogOpened());
}

TEST(LocalisedGame, AnUnknownLanguageOnTheCommandLineIsIgnored) {
  test::GameHarness h({}, {"--lang", "xx-YY"});
  ASSERT_TRUE(h.ok());
  h.Step(3);
  EXPECT_TRUE(h.log().Contains("--lang xx-YY is not a language of the game; ignored"));
  // The rejected code must not stay behind as the language for this run, yet the game must still
  // have settled on some language, as the last check shows.
  EXPECT_EQ(LanguageController::runLanguage, "");
  ASSERT_TRUE(LanguageController::Instance.get());
  EXPECT_FALSE(LanguageController::Instance->currentLanguage.empty());
}

TEST(LocalisedGame, TheNamedButtonsComeFromTheContentsInputFile) {
  test::TempDir content;
  std::filesystem::copy(test::GameHarness::DemoContent(), content.path(),
                        std::filesystem::copy_options::recursive);
  // Cancel is given the single key Backspace. The check below compares the whole key list, so it
  // also fails if other keys were kept beside the one from this file.
  content.Write("Resources/Input/InputConfig.json",
                R"({"buttons": {"Cancel": {"keys": ["Backspace"]}}, "axes": {}})");
  test::GameHarness h(content.path());
  ASSERT_TRUE(h.ok());
  const auto* cancel = h.game().input().config().button("Cancel");
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->keys, std::vector<Key>{Key::Backspace});
}

}  // namespace
}  // namespace hr
