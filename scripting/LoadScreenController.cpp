/*
 * Shows a story text and then opens the level held in AppController's levelToLoad, on a tap or by
 * itself. Awake starts two timers side by side: OpenLevelCoroutine, which loads after its wait,
 * and ReadyToSkip, which lets SkipStory through. SkipStory stops both before it loads, so the
 * timed load cannot follow a skip.
 */
#include "scripting/LoadScreenController.h"

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Text.h"

namespace hr {

REGISTER_COMPONENT(LoadScreenController);

namespace {

// Read anew at each use, so a target changed during the wait is honoured; 0 without an
// AppController.
int LevelToLoad() {
  auto* app = AppController::Instance.get();
  return app ? app->levelToLoad : 0;
}

bool TargetIsThisScene() { return LevelToLoad() == HelpFunctions::GetSceneIndex(""); }

}  // namespace

void LoadScreenController::Fields(FieldVisitor& f) {
  f("image", image);
  f("storyText", storyText);
  f("activityIndicator", activityIndicator);
  f("textScript", textScript);
  f("press", press);
  f("readyToSkip", readyToSkip);
}

void LoadScreenController::Awake() {
  StartSequence(OpenLevelCoroutine());
  StartSequence(ReadyToSkip());
  SetStoryText();
}

void LoadScreenController::SetStoryText() {
  auto* text = storyText.get() ? storyText->GetComponent<Text>() : nullptr;
  if (!text) return;
  const int level = LevelToLoad();
  // With 10 scenes, level 5 gives "Level3text", since 6 < 10. Level 9, the last index, gives
  // "common_message_end".
  const std::string key = level + 1 < HelpFunctions::GetSceneCountInGame()
                              ? "Level" + std::to_string(level - 2) + "text"
                              : "common_message_end";
  textScript = LanguageController::TextOf(key);
  text->text = textScript;
}

void LoadScreenController::PlayClick() {
  auto* source = GetComponent<AudioSource>();
  auto* app = AppController::Instance.get();
  if (!source) return;
  if (app) source->volume = app->SoundVolume();
  source->Play();
}

void LoadScreenController::ShowSpinner() {
  if (auto* spinner = activityIndicator.get()) spinner->SetActive(true);
}

void LoadScreenController::SkipStory() {
  if (!readyToSkip) return;
  press = true;
  // Lowered at once, so a second tap does nothing.
  readyToSkip = false;
  PlayClick();
  // Without this the automatic opening would still be pending and could load a scene a second
  // time.
  StopSequences();
  ShowSpinner();
  // Loading this scene again would only repeat the wait, so the player goes to level 1 instead.
  if (TargetIsThisScene()) {
    if (auto* app = AppController::Instance.get()) app->MoveToLevel(1, false, "", false);
  } else if (auto* scenes = SceneManager::Current()) {
    scenes->LoadScene(LevelToLoad());
  }
}

Sequence LoadScreenController::OpenLevelCoroutine() {
  co_await Wait::Seconds(kOpenLevelSeconds);
  ShowSpinner();
  // A short pause that gives the spinner time to appear before the load.
  co_await Wait::Seconds(0.1f);
  auto* scenes = SceneManager::Current();
  if (!scenes) co_return;
  if (!TargetIsThisScene())
    scenes->LoadScene(LevelToLoad());
  else
    scenes->LoadScene("MainMenu");
}

Sequence LoadScreenController::ReadyToSkip() {
  co_await Wait::Seconds(kSkipGuardSeconds);
  readyToSkip = true;
}

}  // namespace hr
