#include "tests/support/game/GameHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "hud/GameButtonsPanel.h"
#include "hud/HintInfoManager.h"
#include "hud/ZoomInfoManager.h"
#include "meta/MainMenuObjectHolder.h"
#include "meta/MapZoom.h"
#include "meta/SelectLevel.h"
#include "platform/base/FileText.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "services/LaunchCrossPromoManager.h"

namespace hr::test {
namespace {

// One finger serves every tap and drag: the game sees a single player's hand.
constexpr int kFinger = 3;

}  // namespace

std::filesystem::path GameHarness::DemoContent() { return SourceDir() / "content"; }

std::vector<std::string> GameHarness::CrashBreadcrumbs(
    const std::function<bool(const std::vector<std::string>&)>& holds) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::vector<std::string> crumbs;
  for (;;) {
    // The file is replaced whole, so a read sees one write or the one before.
    auto text = ReadFileText(dataDir() / "crash_report.json");
    auto report = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (report.is_object() && report["breadcrumbs"].is_array())
      crumbs = report["breadcrumbs"].get<std::vector<std::string>>();
    if (holds(crumbs) || std::chrono::steady_clock::now() >= deadline) return crumbs;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

GameHarness::GameHarness(std::filesystem::path content, std::vector<std::string> extraArgs) {
  if (content.empty()) content = DemoContent();
  // A small screen keeps software drawing cheap; tests that look at pictures ask for a bigger one.
  // The consent form would cover every scene until answered; a test that plays it passes
  // AskForConsent(), whose developer config comes later and wins.
  std::vector<std::string> args = {
      "--headless",
      "--content",
      content.string(),
      "--data-dir",
      data_.path().string(),
      "--window",
      "320x180",
      "--dev-config",
      (SourceDir() / "tests/support/game/consent-obtained.json").string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  game_ = std::make_unique<Game>(ParseOptions(args));
  ok_ = game_->Init();
}

GameHarness::~GameHarness() { game_.reset(); }

std::vector<std::string> GameHarness::AskForConsent() {
  return {"--dev-config", (SourceDir() / "tests/support/game/no-developer-config.json").string()};
}

void GameHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

void GameHarness::Frame() { game_->Step(); }

std::string GameHarness::sceneName() { return game_->scenes().GetActiveScene().name; }

bool GameHarness::StepUntilScene(const std::string& name, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (sceneName() == name) return true;
    Frame();
  }
  return sceneName() == name;
}

bool GameHarness::Tap(const std::string& path) {
  auto* o = SceneObject::Find(path);
  return o && Tap(*o);
}

bool GameHarness::Tap(const SceneObject& object) {
  PrepareMapFor(object);
  Rect r;
  if (!Canvas::ScreenRectOf(object, r)) return false;
  Tap(r.center());
  return true;
}

bool GameHarness::ToTheMap(int maxFrames) {
  // A start story takes taps once its guard is over; those before are let pass, as a player's.
  // The launch promotion holds the start until its Continue.
  for (int i = 0; i < maxFrames && sceneName() == "PreMenu"; i += 20) {
    auto* promo = SceneObject::FindObjectOfType<LaunchCrossPromoManager>();
    auto* next = promo ? promo->continueButton.get() : nullptr;
    if (next && next->activeInHierarchy())
      Tap(*next);
    else
      TapScreenCentre();
    // Not a frame more once the map is there: a bot on it would move before the test does.
    for (int f = 0; f < 18 && sceneName() == "PreMenu"; ++f) Step();
  }
  return StepUntilScene("MainMenu", maxFrames);
}

void GameHarness::PrepareMapFor(const SceneObject& object) {
  auto* canvas = SceneObject::Find("DialogCanvas");
  auto* holder = canvas ? canvas->GetComponent<MainMenuObjectHolder>() : nullptr;
  auto* menu = holder ? holder->menuPanel.get() : nullptr;
  if (menu && menu->activeInHierarchy() && !object.IsChildOf(menu) && &object != menu) {
    if (auto* close = menu->FindChild("Panel/CloseButton")) Tap(*close);
    for (int i = 0; i < 45 * 2 && menu->activeInHierarchy(); ++i) Step();
    for (int i = 0; i < 45 * 60 && AppController::Instance.get() &&
                    AppController::Instance->prescriptInProgress;
         ++i)
      Step();
  }
  auto* zoom = object.GetComponentInParent<MapZoom>();
  auto* content = zoom ? zoom->gameObject().rect() : nullptr;
  auto* view = zoom ? zoom->gameObject().parent() : nullptr;
  if (!content || !view || !view->rect()) return;
  Step();  // the scroll view puts a map just moved back within its bounds
  Rect r;
  if (!Canvas::ScreenRectOf(object, r)) return;
  auto* events = EventSystem::current();
  auto hits = events ? events->RaycastAll(r.center()) : std::vector<RaycastResult>{};
  auto* hit = hits.empty() ? nullptr : hits.front().gameObject.get();
  if (hit && (hit == &object || hit->IsChildOf(&object))) return;
  Vec2 at = view->transform().InverseTransformPoint(object.transform().position());
  content->anchoredPosition += view->rect()->rect().center() - at;
  Step(2);
}

bool GameHarness::EnterLocation(const std::string& name, int maxFrames) {
  if (!ToTheMap(maxFrames)) return false;
  Step(2);
  // A map story holds the map until it has been told.
  for (int i = 0; i < maxFrames && AppController::Instance.get() &&
                  AppController::Instance->prescriptInProgress;
       ++i)
    Step();
  Step(2);
  for (auto* button : SceneObject::FindObjectsOfType<SelectLevel>())
    if (button->currentLevelName == name)
      return Tap(button->gameObject().path()) && StepUntilScene(name, maxFrames) && PassTutorials();
  return false;
}

bool GameHarness::JumpToLocation(const std::string& name, const std::string& step) {
  if (!ToTheMap(1500)) return false;
  auto* app = AppController::Instance.get();
  app->CurrentStep(step);
  app->MoveToLevel(HelpFunctions::GetSceneIndex(name), false, "", true);
  return StepUntilScene(name, 600) && PassTutorials();
}

bool GameHarness::PassIntroScript(int maxFrames) {
  for (int i = 0; i < maxFrames && !HelpFunctions::isPrescriptEnd(); i += 20) {
    TapScreenCentre();
    Step(19);
  }
  return HelpFunctions::isPrescriptEnd() && PassTutorials();
}

bool GameHarness::PassZoomTutorial() {
  if (!closesZoomTutorial) return true;
  auto* panel = SceneObject::Find("ZoomInfoPanel");
  // Held by handle: the scene may move on (and take the dialog with it) while this waits.
  Handle<ZoomInfoManager> zoom(panel ? panel->GetComponent<ZoomInfoManager>() : nullptr);
  if (!zoom.get()) return true;
  // It opens a frame after the location's intro ends; under a running intro it waits.
  Step(2);
  auto* dialogs = KeyInputManager::Instance.get();
  if (!zoom.get() || !dialogs || dialogs->currentActiveDialog.get() != panel) return true;
  auto ready = [&] {
    auto* close = zoom.get() ? zoom->closeButton.get() : nullptr;
    auto* button = close ? close->GetComponent<Button>() : nullptr;
    return button && button->interactable;
  };
  for (int i = 0; i < 300 && zoom.get() && !ready(); ++i) Step();
  if (!zoom.get()) return true;
  if (!ready() || !Tap(*zoom->closeButton.get())) return false;
  for (int i = 0; i < 60 && zoom.get(); ++i) Step();
  return !zoom.get();
}

bool GameHarness::PassHintTutorials() {
  if (!passesHintTutorials) return true;
  auto* panel = SceneObject::Find("HintInfoPanel");
  Handle<HintInfoManager> tutorials(panel ? panel->GetComponent<HintInfoManager>() : nullptr);
  // Under a running intro or an open zoom tutorial they have not begun to wait.
  if (!tutorials.get() || tutorials == passedHints_ || !HelpFunctions::isPrescriptEnd() ||
      SceneObject::Find("ZoomInfoPanel"))
    return true;
  auto stepUntil = [&](const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < int(seconds * 45) && tutorials.get() && !done(); ++i) Step();
    return tutorials.get() && done();
  };
  auto dismiss = [&](const HintInfoManager::Objects& blockers, const bool& ready) {
    const Handle<SceneObject> blocker = blockers.size() > 1 ? blockers[1] : nullptr;
    if (!stepUntil([&] { return ready; }, 3) || !blocker.get() || !Tap(*blocker.get()))
      return false;
    Step();
    return true;
  };
  auto* t = tutorials.get();
  // The photo step comes 5 s after the room opens, unless a photo hint was used already.
  if (!stepUntil([&] { return t->isPhotoHintFirstInfoEnabled || t->isHintInfoEnabled; }, 8))
    return !tutorials.get();
  if (t->isPhotoHintFirstInfoEnabled && !dismiss(t->PhotoHintInfoBlockers, t->readyToSkipPhotoHint))
    return false;
  auto* buttons = GameButtonsPanel::Instance.get();
  if (buttons && buttons->countHint == 0 &&
      (!stepUntil([&] { return t->isHintInfoEnabled; }, 8) ||
       !dismiss(t->HintInfoBlockers, t->readyToSkipHint)))
    return false;
  Step(2);  // a step's close lets the room count again a frame later
  passedHints_ = tutorials;
  return true;
}

std::filesystem::path ProgramPath() { return BinaryDir() / "bin" / "hidden-route"; }

std::string LogFileText(const std::filesystem::path& dataDir) {
  return ReadFileText(dataDir / "hidden-route.log").value_or("");
}

ProgramResult RunProgram(const std::vector<std::string>& args, int timeoutSeconds) {
  std::vector<std::string> all = {ProgramPath().string()};
  all.insert(all.end(), args.begin(), args.end());
  return RunCommand(all, {}, timeoutSeconds);
}

ProgramResult RunCommand(const std::vector<std::string>& command,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         int timeoutSeconds) {
  return RunTogether({command}, env, timeoutSeconds)[0];
}

std::vector<ProgramResult> RunTogether(const std::vector<std::vector<std::string>>& commands,
                                       const std::vector<std::pair<std::string, std::string>>& env,
                                       int timeoutSeconds) {
  TempDir io;
  int gate[2];
  if (pipe(gate) != 0) return std::vector<ProgramResult>(commands.size());
  std::vector<pid_t> pids;
  for (size_t i = 0; i < commands.size(); ++i) {
    auto outPath = io / ("out" + std::to_string(i)), errPath = io / ("err" + std::to_string(i));
    std::vector<std::string> all = commands[i];
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      // Every child waits here until the last one is forked, then all start at once.
      close(gate[1]);
      char c;
      while (read(gate[0], &c, 1) < 0 && errno == EINTR) {
      }
      close(gate[0]);
      alarm(static_cast<unsigned>(timeoutSeconds));
      execvp(argv[0], argv.data());
      _exit(127);
    }
    pids.push_back(pid);  // -1 when fork failed: that result stays at exit code -1
  }
  close(gate[0]);
  close(gate[1]);
  std::vector<ProgramResult> results(commands.size());
  for (size_t i = 0; i < pids.size(); ++i) {
    int status = 0;
    if (pids[i] < 0 || waitpid(pids[i], &status, 0) != pids[i]) continue;
    auto& r = results[i];
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadFileText(io / ("out" + std::to_string(i))).value_or("");
    r.err = ReadFileText(io / ("err" + std::to_string(i))).value_or("");
  }
  return results;
}

void GameHarness::Tap(Vec2 at) {
  game_->input().Push(TouchEvent{kFinger, TouchPhase::Began, at});
  Step();
  game_->input().Push(TouchEvent{kFinger, TouchPhase::Ended, at});
  Step();
}

void GameHarness::TapScreenCentre() {
  Tap(Vec2{game_->options().width / 2.f, game_->options().height / 2.f});
}

void GameHarness::Drag(Vec2 from, Vec2 to, int steps, const std::function<void()>& held) {
  game_->input().Push(TouchEvent{kFinger, TouchPhase::Began, from});
  Step();
  for (int i = 1; i <= steps; ++i) {
    game_->input().Push(
        TouchEvent{kFinger, TouchPhase::Moved, Vec2::Lerp(from, to, float(i) / steps)});
    Step();
  }
  if (held) held();
  game_->input().Push(TouchEvent{kFinger, TouchPhase::Ended, to});
  Step();
}

Rect GameHarness::ScreenRect(const SceneObject& object) {
  Rect r;
  Canvas::ScreenRectOf(object, r);
  return r;
}

}  // namespace hr::test
