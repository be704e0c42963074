/*
 * Drives a find scene while it is being played. SetupClock loads the minutes and seconds that
 * Update counts down, next to a separate score bar that resets the multiplier when it runs out.
 * Update also counts quick presses, and enough of them within the time window trigger PlayPenalty,
 * which raises the black overlay. While the overlay is up, Update returns before its click
 * handling.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/BrelPlayer.h"
#include "core/BrelUtils.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/BackCatcher.h"
#include "play/EndGame.h"
#include "play/GameLogicFind.h"
#include "play/PickItem.h"

namespace hr {
namespace {

// Seconds round to the nearest whole and negative ones show as 00, so 1 minute and 4.4 seconds
// reads "01:04".
std::string Clock(int minutes, float seconds) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02ld", minutes, std::lround(std::max(0.f, seconds)));
  return buf;
}

bool Shown(const Handle<SceneObject>& h) {
  auto* o = h.get();
  return o && o->activeInHierarchy();
}

}  // namespace

// Gives each parent of tagged items one invisible button for taps on the background. A parent that
// already has a button keeps it and gets no catcher.
void GameLogicFind::InitCatcher() {
  std::set<SceneObject*> done;
  for (auto* item : SceneObject::FindObjectsWithTag("Items")) {
    auto* back = item->parent();
    if (!back || !done.insert(back).second || back->GetComponent<Button>()) continue;
    auto* button = back->AddComponent<Button>();
    button->transition = SelectableTransition::None;
    auto* catcher = back->AddComponent<BackCatcher>();
    // The listener holds a handle instead of a pointer, so a tap after the catcher is gone does
    // nothing.
    Handle<BackCatcher> target(catcher);
    button->onClick.AddListener([target] {
      if (auto* c = target.get()) c->OnBackgroundTap();
    });
  }
}

void GameLogicFind::SetupClock() {
  auto timeouts = AppController::GetTimeoutForLevel(HelpFunctions::GetSceneName(-1));
  auto setTime = [this](int seconds) {
    time = seconds;
    min = time / 60;
    sec = static_cast<float>(time - 60 * min);
  };
  // The longest timeout sets the clock: 135 seconds becomes 2 minutes and 15 seconds. A stored
  // timer overrides it below.
  if (!timeouts.empty()) setTime(*std::max_element(timeouts.begin(), timeouts.end()));
  auto* prefs = Engine::prefs;
  int timer = prefs ? prefs->GetInt("timer", 0) : 0;
  if (timer == 0) return;
  isTimer = true;
  setTime(timer);
  // The stored timer is used up by one scene; left in place, it would make the next scene timed as
  // well.
  prefs->SetInt("timer", 0);
  if (auto* text = score.get()) {
    text->gameObject().SetActive(true);
    if (auto* holder = text->gameObject().parent()) holder->SetActive(true);
    text->setText(Clock(min, sec));
  }
  if (auto* m = multi.get()) m->gameObject().SetActive(false);
  if (auto* bar = timerBar.get()) bar->gameObject().SetActive(false);
  if (auto* back = SceneObject::Find("TimerTextBack")) back->SetActive(false);
}

void GameLogicFind::CheckItemsOnScreen() {
  // Walks a copy, so the loop stays valid if UpdateText leads to a change in activeItems.
  for (const auto& h : ObjectList(activeItems))
    if (auto* o = objects::Present(h))
      if (auto* p = o->GetComponent<PickItem>()) p->UpdateText();
}

void GameLogicFind::ResetMultiplier() {
  countClick = 0.8f;
  if (auto* app = AppController::Instance.get()) app->ScoreMultiplierValue(1);
}

// The order matters: timers run first, then the overlay may end the frame early, and only after
// that are clicks looked at.
void GameLogicFind::Update() {
  const float dt = Time::deltaTime();
  if (dimming) CheckItemsOnScreen();
  auto* app = AppController::Instance.get();
  if (auto* player = app ? app->BrelPlayer() : nullptr) {
    int hints = player->FeaturePreviewHint();
    // The label is rewritten only when the number of hints changes, not on every frame.
    if (hints != keepPreviewHintCount) {
      keepPreviewHintCount = hints;
      if (auto* counter = scope.get()) counter->setText(HelpFunctions::GetScopeString(-1));
    }
  }

  // Play time counts only between the end of the opening script and the end of the game, and not
  // during a pause. A count of 0 marks the game as ended.
  if (selectedItemsCount != 0) {
    if (!isEndGame && isPrescriptEnds && !pauseScoreTimer) timeSpend += dt;
  } else {
    isEndGame = true;
  }

  if (auto* bar = timerBar.get(); bar && !pauseScoreTimer && isStartTimer) {
    // The bar shows the share left, so 3 of 12 gives 0.25. The test on timeScoreFull prevents a
    // division by zero.
    if (!isTimer && timeScoreFull > 0) bar->fillAmount = timeScore / timeScoreFull;
    // A panorama drains at half speed, so its bar lasts twice as long.
    timeScore -= isPanorama ? dt / 2 : dt;
    if (timeScore <= 0) {
      isStartTimer = false;
      if (!isTimer) {
        bar->fillAmount = 0;
        if (auto* m = multi.get()) m->setText("");
        StartSequence(DisableScoreHolder(), "scoreHolder");
      }
      ResetMultiplier();
    }
  }

  if (isPrescriptEnds && !pauseScoreTimer && !stopTimer) {
    sec -= dt;
    bool ended = false;
    // At zero a minute is borrowed and the seconds restart at 59. With no minutes left the clock
    // stops for good, red in a timed game.
    if (sec <= 0) {
      if (min == 0) {
        if (isTimer)
          if (auto* text = score.get()) text->color = {1, 0, 0, 1};
        stopTimer = true;
        ended = true;
      } else {
        sec = 59;
        --min;
      }
    }
    if (!ended) {
      if (isTimer)
        if (auto* text = score.get()) text->setText(Clock(min, sec));
      if (isNullItems) {
        std::string scene = HelpFunctions::GetSceneName(-1);
        // Marks each limit that was beaten: 50 seconds of play against 30, 60 and 90 sets the
        // marks for 60 and 90. Setting stopTimer afterwards keeps this from repeating.
        for (int limit : AppController::GetTimeoutForLevel(scene))
          if (timeSpend < static_cast<float>(limit) && Engine::prefs)
            Engine::prefs->SetInt("FindInTime" + scene + std::to_string(limit), 1);
        isTimer = false;
        stopTimer = true;
      }
    }
  }

  if (Shown(black)) {
    countBlack += dt;
    if (countBlack > maxCountBlack) {
      BrelUtils::BrelDebugOut("GameLogicFind : Update - black ends");
      black->SetActive(false);
      // Presses from before the overlay are forgotten, otherwise the full count would start the
      // next penalty at once.
      countPress = 0;
      timeClick = 0;
    }
    if (Shown(black)) return;
  }

  auto& input = Input::Current();
  if (input.GetButtonUp("Fire1") && !ignoreClickCounting) {
    Vec2 pointer = input.mousePosition();
    if (HelpFunctions::IsPlayArea(pointer) && !HelpFunctions::IsActiveItem(pointer) &&
        input.mousePresent() && app) {
      Vec2 down{app->mouseDownPosition.x, app->mouseDownPosition.y};
      // Records how far the pointer travelled between press and release. The threshold of 10 only
      // decides whether it is logged.
      app->summaryTouchMoving = (pointer - down).length();
      if (app->summaryTouchMoving > 10)
        BrelUtils::BrelDebugOut("GameLogicFind : summaryTouchMoving = " +
                                std::to_string(app->summaryTouchMoving));
    }
  }

  if (countPress > 0) timeClick += dt;
  // Presses count towards a penalty only if enough come within maxTimeClick; a slower series
  // starts again from zero.
  if (timeClick > maxTimeClick && countPress < maxCountPress) {
    BrelUtils::BrelDebugOut("GameLogicFind : Update - timer ends && not enought clicks");
    countPress = 0;
    timeClick = 0;
  }

  if (GameSettings::showBlackScreen && countPress >= maxCountPress) PlayPenalty();
}

// Open end dialogs suppress the penalty and discard the presses. Otherwise it raises the overlay,
// plays the sound, and empties the score bar if there is one.
void GameLogicFind::PlayPenalty() {
  auto* end = GetComponent<EndGame>();
  if (end && (Shown(end->dialog) || Shown(end->steamDialog))) {
    BrelUtils::BrelDebugOut("Skip bonus - score dialog is opened");
    countPress = 0;
    return;
  }
  BrelUtils::BrelDebugOut("GameLogicFind : Update - PlayPenalty");
  if (auto* overlay = black.get()) {
    overlay->SetActive(true);
  } else {
    // Without an overlay nothing would close the window, and the penalty would repeat every frame.
    countPress = 0;
    timeClick = 0;
  }
  countBlack = 0;
  ++countBlackScreen;
  auto* app = AppController::Instance.get();
  if (auto* audio = app ? app->AudioManager() : nullptr) audio->PlayPenalty();
  if (auto* text = score.get(); text && app) text->setText(std::to_string(app->ScoreValue()));
  if (auto* bar = timerBar.get()) {
    if (auto* m = multi.get()) m->setText("");
    bar->fillAmount = 0;
    ResetMultiplier();
  }
}

// Fades or hides the score holder after the bar runs out. It suspends between steps, so objects
// are held by handles and looked up again after each wait.
Sequence GameLogicFind::DisableScoreHolder() {
  auto* text = score.get();
  auto* holder = text ? text->gameObject().parent() : nullptr;
  if (!holder) co_return;
  Handle<SceneObject> keep(holder);
  if (auto* group = holder->GetComponent<CanvasGroup>()) {
    Handle<CanvasGroup> fade(group);
    // Ten steps of 0.1 take alpha from 1 to about 0 in one second. If the score timer starts again
    // meanwhile, full opacity returns and the fade ends.
    for (int round = 0; round < 10; ++round) {
      auto* g = fade.get();
      if (!g) co_return;
      if (isStartTimer) {
        g->alpha = 1;
        co_return;
      }
      g->alpha -= 0.1f;
      co_await Wait::Seconds(0.1f);
    }
    co_return;
  }
  // The holder may be invisible only because a parent is. Switching it off itself keeps it hidden
  // when that parent returns.
  if (!holder->activeInHierarchy()) {
    if (!isStartTimer) holder->SetActive(false);
    co_return;
  }
  co_await Wait::Seconds(1);
  // Tested again after the wait, since the score timer may have restarted during that second.
  if (auto* h = keep.get(); h && !isStartTimer) h->SetActive(false);
}

}  // namespace hr
