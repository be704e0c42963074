/*
 * Checks how the language panel picks, stores and steps through languages, and how localized
 * pictures choose their sprite. The constructor only prepares the disk; a test then sets its
 * prefs, creates the run and opens the panel, in that order, because the stored values are read at
 * start. Results are read from the panel, from the prefs and from LanguageController.
 */
#include <gtest/gtest.h>

#include "core/LanguageController.h"
#include "core/LanguagePanelManager.h"
#include "core/LocalizeImagesScript.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "tests/core/LanguageFixture.h"

namespace hr {
namespace {

class LanguagePanelTest : public ::testing::Test {
 protected:
  LanguagePanelTest() {
    disk.WriteCatalogue({"Attic"});
    test::LanguageRun::WriteTexts(disk);
    // Comes after WriteTexts because it replaces the ru.json written there; the "hello" text is
    // gone for Russian in these tests.
    disk.WriteContent("Resources/Localization/ru.json", R"({"Big size": "Крупный размер"})");
  }
  // Needs start to be set. The extra frame lets the panel initialize, and the scene object keeps
  // ownership of it.
  LanguagePanelManager& OpenPanel() {
    auto* object = SceneObject::Create("LanguagePanel");
    auto* panel = object->AddComponent<LanguagePanelManager>();
    start->run.Step();
    return *panel;
  }
  static std::string Current() { return LanguageController::Instance->currentLanguage; }

  test::Disk disk;
  // Declared after disk so that the run, which uses the disk, is destroyed first.
  std::unique_ptr<test::LanguageRun> start;
};

TEST_F(LanguagePanelTest, TheFirstOpeningTakesTheCurrentLanguageAsTheChoice) {
  start = std::make_unique<test::LanguageRun>(disk, "pl_PL");
  auto& panel = OpenPanel();
  // An ASSERT, since the lines below index up to 17 and must not run on a shorter list.
  ASSERT_EQ(panel.LanguageList.size(), 18u);
  // Mapped by name: polish is 14 in the game's list and 15 in the carousel's own enum.
  EXPECT_EQ(panel.LanguageList[14], LanguagePanelManager::Language::polish);
  EXPECT_EQ(panel.LanguageList[17], LanguagePanelManager::Language::danish);
  EXPECT_EQ(panel.currentLanguageIndex, 14);
  EXPECT_EQ(disk.prefs.GetInt("CurrentLanguageIndex"), 14);
  EXPECT_EQ(disk.prefs.GetString("choosenLanguage"), "polish");
  // One step from 14 gives 15, which is Hungarian, and the new position is stored right away.
  panel.NextLanguageButton();
  EXPECT_EQ(Current(), "hu");
  EXPECT_EQ(disk.prefs.GetInt("CurrentLanguageIndex"), 15);
}

// The list has positions 0 to 17: next from 17 gives 0, and previous from 0 gives 17.
TEST_F(LanguagePanelTest, TheArrowsWrapAroundBothEnds) {
  // With this flag set the stored position decides, so the panel opens on 17, Danish, although the
  // system locale is English. Without it, the first test shows the current language being taken
  // instead.
  disk.prefs.SetInt("FirstTutorial", 1);
  disk.prefs.SetInt("CurrentLanguageIndex", 17);
  disk.prefs.SetString("UISize", "Big");
  start = std::make_unique<test::LanguageRun>(disk);
  // The label must exist before the panel opens, and is given a name the panel can find.
  auto* sizeText = SceneObject::Create("SizeText", nullptr, true)->AddComponent<Text>();
  auto& panel = OpenPanel();
  EXPECT_EQ(Current(), "da");
  panel.NextLanguageButton();
  EXPECT_EQ(panel.currentLanguageIndex, 0);
  EXPECT_EQ(Current(), "ru");
  EXPECT_EQ(sizeText->text, "Крупный размер");
  panel.PreviousLanguageButton();
  EXPECT_EQ(panel.currentLanguageIndex, 17);
  EXPECT_EQ(Current(), "da");
  EXPECT_EQ(disk.prefs.GetInt("CurrentLanguageIndex"), 17);
  EXPECT_EQ(sizeText->text, "Big size");  // Danish has no text for it
}

// Position 40 is past the last one, 17. The result is 1, English, and not the device's Russian,
// which sits at 0.
TEST_F(LanguagePanelTest, AStoredPositionOutsideTheCarouselFallsBackToEnglish) {
  disk.prefs.SetInt("FirstTutorial", 1);
  disk.prefs.SetInt("CurrentLanguageIndex", 40);
  start = std::make_unique<test::LanguageRun>(disk, "ru_RU");
  auto& panel = OpenPanel();
  EXPECT_EQ(panel.currentLanguageIndex, 1);
  EXPECT_EQ(Current(), "en");
}

TEST_F(LanguagePanelTest, PicturesFollowTheLanguageCurrentWhenTheyStart) {
  auto picture = [](const char* name) {
    auto image = std::make_shared<Image>(2, 2);
    return Sprite::FromImage(image, name);
  };
  // The stored choice wins over the default English locale of the run.
  disk.prefs.SetString("choosenLanguage", "tchinese");
  start = std::make_unique<test::LanguageRun>(disk);
  auto own = picture("own");
  auto make = [&](bool withTraditional) {
    auto* object = SceneObject::Create("Sign", nullptr, true);
    object->AddComponent<UIImage>()->SetSprite(own);
    auto* script = object->AddComponent<LocalizeImagesScript>();
    // Without this sprite the picture keeps its own image. It does not borrow the simplified one,
    // which both signs have.
    if (withTraditional) script->translatedSprite_zh_t.sprite = picture("zh_t");
    script->translatedSprite_zh_s.sprite = picture("zh_s");
    return object->GetComponent<UIImage>();
  };
  auto* translated = make(true);
  auto* plain = make(false);
  start->run.Step();
  EXPECT_EQ(translated->sprite.sprite->name, "zh_t");
  EXPECT_EQ(plain->sprite.sprite->name, "own");
  // Both signs have a simplified sprite, so a script that followed later changes would show "zh_s"
  // after this.
  LanguageController::Instance->CheckLanguage("schinese");
  start->run.Step();
  EXPECT_EQ(translated->sprite.sprite->name, "zh_t") << "set once, on the first frame";
}

}  // namespace
}  // namespace hr
