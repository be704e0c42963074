/*
 * Runs the demo game with its pause dialog open, works the dialog's controls, and reads the
 * outcome from the app's volumes, the recorded audio calls, the screen mode and the current
 * language. Paused does the common set-up: it enters a location, sets known volumes and opens the
 * dialog, and a test goes on only once its ok is true. Tests set widgets directly or tap them,
 * step the harness where a result needs frames, then compare. Time is counted in frames, 45 to the
 * second. The last test checks the font choice alone, with no game running.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/LanguageController.h"
#include "hud/FontChanger.h"
#include "hud/GameButtonsPanel.h"
#include "hud/VolumeSetter.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/prefs/Preferences.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIImage.h"
#include "tests/support/TestScreen.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// The demo game in its first location with the pause dialog open.
struct Paused {
  // A screen passed in stands in for the renderer only while the dialog opens, so the dialog reads
  // its full-screen state; the game's own renderer is back before the constructor ends.
  explicit Paused(test::TestScreen* screen = nullptr) {
    ok = h.ok() && h.EnterLocation("Attic");
    h.Step(5);
    app = AppController::Instance.get();
    // The cast gives null unless the game runs on the recording audio, and ok then turns false
    // instead of a test counting calls that were not recorded.
    audio = dynamic_cast<RecordingAudio*>(&h.game().audio());
    ok = ok && app && audio && GameButtonsPanel::Instance;
    if (!ok) return;
    // Two different volumes, set before the dialog opens, so a slider showing a default or the
    // other volume is noticed.
    app->SoundVolume(0.3f);
    app->MusicVolume(0.6f);
    if (screen) Engine::renderer = screen;
    GameButtonsPanel::Instance->Menu();
    h.Step(3);
    if (screen) Engine::renderer = h.game().renderer();
    box = SceneObject::Find("GuiPanel/PausePanel/Box");
    ok = box != nullptr;
  }
  // Needs box and a child of that name with a Slider on it, so it is for use after ok was
  // asserted.
  Slider* slider(const char* name) const { return box->FindChild(name)->GetComponent<Slider>(); }
  // Counts over the whole recording, not since the last call, so a test compares running totals: 0
  // before the sample, 1 after it and still 1 later.
  int Samples() const {
    int n = 0;
    for (auto& c : audio->calls()) n += c.op == "play" && c.clip.find("found") != std::string::npos;
    return n;
  }

  test::GameHarness h;
  // False when any step of the set-up failed; the pointers below may then be null.
  bool ok = false;
  AppController* app = nullptr;
  RecordingAudio* audio = nullptr;
  SceneObject* box = nullptr;
};

TEST(SettingsControls, TheDialogShowsTheVolumesAndTheScreenModeWithoutPlayingASample) {
  test::TestScreen screen;
  // Set before Paused is built, because the toggle takes its state while the dialog opens.
  screen.full = true;
  Paused p(&screen);
  ASSERT_TRUE(p.ok);
  EXPECT_FLOAT_EQ(p.slider("SoundSlider")->value, 0.3f);
  EXPECT_FLOAT_EQ(p.slider("MusicSlider")->value, 0.6f);
  EXPECT_TRUE(p.box->FindChild("FullscreenToggle")->GetComponent<Toggle>()->isOn);
  // One second, longer than the half-second delay of the sample, so a sample started by filling in
  // the sliders would have been recorded by now.
  p.h.Step(45);
  EXPECT_EQ(p.Samples(), 0);
  EXPECT_FLOAT_EQ(p.app->SoundVolume(), 0.3f);

  // The constructor put the game's renderer back, so the test screen is swapped in again for just
  // the moment of the switch, with no frame drawn on it.
  Engine::renderer = &screen;
  p.box->FindChild("FullscreenToggle")->GetComponent<Toggle>()->SetIsOn(false);
  Engine::renderer = p.h.game().renderer();
  EXPECT_FALSE(screen.full);
}

// Dragged for two seconds, the sound slider sets the volume at every step and plays its sample
// once, half a second after the last change; the music slider sets the music.
TEST(SettingsControls, ADragOfTheSoundSliderPlaysOneSampleHalfASecondAfterItStops) {
  Paused p;
  ASSERT_TRUE(p.ok);
  auto* sound = p.slider("SoundSlider");
  // Climbs by 0.005 a frame from 0.3 to 0.75. The 90 frames far outlast the delay, so silence
  // throughout shows that each change starts the wait anew.
  for (int frame = 0; frame < 90; ++frame) {
    sound->SetValue(0.3f + 0.005f * float(frame + 1));
    p.h.Step();
    ASSERT_EQ(p.Samples(), 0) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(p.app->SoundVolume(), sound->value);
  EXPECT_FLOAT_EQ(p.app->AudioManager()->FoundSource->volume, sound->value);
  // With the step that followed the last change this makes 22 frames, 0.49 s, just short of the
  // delay; two more make 24, or 0.53 s.
  p.h.Step(21);
  EXPECT_EQ(p.Samples(), 0);
  p.h.Step(2);
  EXPECT_EQ(p.Samples(), 1);
  // Two further seconds show that the sample is not repeated.
  p.h.Step(90);
  EXPECT_EQ(p.Samples(), 1);

  p.slider("MusicSlider")->SetValue(0.1f);
  EXPECT_FLOAT_EQ(p.app->MusicVolume(), 0.1f);
  EXPECT_FLOAT_EQ(p.app->AudioManager()->BackgroundSource->volume, 0.1f);
  EXPECT_EQ(p.Samples(), 1);
}

// The pause dialog's sound and music buttons switch their volume as the map's options do.
TEST(SettingsControls, ThePauseDialogsVolumeButtonsMuteAndRestore) {
  Paused p;
  ASSERT_TRUE(p.ok);
  for (const char* name : {"SoundButton", "MusicButton"}) {
    SCOPED_TRACE(name);
    const bool sound = std::string(name) == "SoundButton";
    auto volume = [&] { return sound ? p.app->SoundVolume() : p.app->MusicVolume(); };
    // Taken before the taps, since each button must leave the other volume alone. The second tap
    // restores to 1, not to the earlier 0.3, so in the second round the sound volume held here is
    // 1.
    const float other = sound ? p.app->MusicVolume() : p.app->SoundVolume();
    auto* off = p.box->FindChild(name)->FindChild("Off");
    ASSERT_TRUE(p.h.Tap(std::string("PausePanel/Box/") + name));
    p.h.Step(2);
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_TRUE(off->activeSelf());
    ASSERT_TRUE(p.h.Tap(std::string("PausePanel/Box/") + name));
    p.h.Step(2);
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_FLOAT_EQ(sound ? p.app->MusicVolume() : p.app->SoundVolume(), other);
  }
}

// SetOffGO has three outcomes: 0.99 and above give a plain white image, 0.01 and below a
// transparent one with Off shown, and values between, such as 0.02 or 0.985, leave the look as it
// was. The two volumes differ in every row, so reading the wrong one would show.
TEST(SettingsControls, VolumeButtonsLookPlainAtFullVolumeAndMutedAtNone) {
  Paused p;
  ASSERT_TRUE(p.ok);
  struct Case {
    const char* button;
    float music, sound;
    float alpha;  // of the button's image; 0.4 is the look before
    bool off;
  };
  const Case cases[] = {
      {"MusicButton", 0.5f, 1, 0.4f, false},   {"MusicButton", 1, 0, 1, false},
      {"MusicButton", 0.99f, 0, 1, false},     {"MusicButton", 0, 1, 0, true},
      {"MusicButton", 0.01f, 1, 0, true},      {"MusicButton", 0.02f, 1, 0.4f, false},
      {"SoundButton", 0, 1, 1, false},         {"SoundButton", 1, 0, 0, true},
      {"SoundButton", 1, 0.985f, 0.4f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << " music " << c.music << " sound " << c.sound);
    auto* button = p.box->FindChild(c.button);
    auto* image = button->GetComponent<UIImage>();
    // A grey that neither outcome produces, with Off hidden, so an untouched button can be told
    // from a changed one.
    image->color = {0.5f, 0.5f, 0.5f, 0.4f};
    button->FindChild("Off")->SetActive(false);
    p.app->MusicVolume(c.music);
    p.app->SoundVolume(c.sound);
    button->GetComponent<VolumeSetter>()->SetOffGO();
    EXPECT_FLOAT_EQ(image->color.a, c.alpha);
    if (c.alpha == 1) EXPECT_EQ(image->color, Color::White());
    EXPECT_EQ(button->FindChild("Off")->activeSelf(), c.off);
  }
  // On an object of any other name it changes nothing.
  auto* other = p.box->FindChild("ResumeButton");
  auto* image = other->GetComponent<UIImage>();
  const Color before = image->color;
  // With both volumes at zero, taking this object for either button would make its image
  // transparent.
  p.app->MusicVolume(0);
  p.app->SoundVolume(0);
  other->AddComponent<VolumeSetter>()->SetOffGO();
  EXPECT_EQ(image->color, before);
}

// The language buttons switch the game; the title's font follows between the face for Chinese,
// Japanese and Korean and the other, while a self-localising text keeps its first text.
TEST(SettingsControls, LanguageButtonsSwitchTheGameAndTheTitleFontFollows) {
  Paused p;
  ASSERT_TRUE(p.ok);
  auto* title = p.box->FindChild("Languages/Title")->GetComponent<Text>();
  auto* pausedTitle = p.box->FindChild("Title")->GetComponent<Text>();
  const std::string paused = pausedTitle->text;
  EXPECT_EQ(title->font.path, "");  // started in English: its own font
  struct Case {
    const char* button;
    const char* code;
    std::string_view font;
  };
  // The rows alternate between the two faces, so the font has to change at every click; a title
  // that stopped following would fail on the next row.
  const Case cases[] = {{"japanese", "ja", Resources::kSystemFontCjk},
                        {"english", "en", Resources::kSystemFontBold},
                        {"schinese", "zh-CHS", Resources::kSystemFontCjk},
                        {"german", "de", Resources::kSystemFontBold}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto* button = p.box->FindChild(std::string("Languages/") + c.button)->GetComponent<Button>();
    button->InvokeOnClick();
    p.h.Step();
    EXPECT_EQ(LanguageController::Instance->currentLanguage, c.code);
    EXPECT_EQ(title->font.path, c.font);
    // The path must also lead to a font that can be found, not merely match the constant.
    EXPECT_TRUE(Resources::Current()->FindFont(title->font.path).has_value());
  }
  EXPECT_EQ(pausedTitle->text, paused);
  // The preference keeps the button's word, "german", while currentLanguage holds the code, "de".
  EXPECT_EQ(p.h.game().prefs().GetString("choosenLanguage"), "german");
}

// Codes are matched whole and by case: "zh" without its suffix and "JA" in capitals do not get the
// face.
TEST(SettingsControls, TheFaceForChineseJapaneseAndKoreanIsChosenByLanguageCode) {
  const std::pair<const char*, bool> cases[] = {{"ja", true},     {"ko", true},  {"zh-CHT", true},
                                                {"zh-CHS", true}, {"en", false}, {"ru", false},
                                                {"zh", false},    {"JA", false}, {"", false}};
  for (auto [code, base] : cases) EXPECT_EQ(FontChanger::WantsBaseFont(code), base) << code;
}

}  // namespace
}  // namespace hr
