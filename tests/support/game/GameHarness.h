#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/TempDir.h"

namespace hr {
class HintInfoManager;
class SceneObject;
}  // namespace hr

namespace hr::test {

// The whole game in-process: headless, on a content folder and a fresh data folder, stepped by
// frames. Reads back logs, preferences and the scene.
class GameHarness {
 public:
  explicit GameHarness(std::filesystem::path content = {}, std::vector<std::string> extraArgs = {});
  ~GameHarness();

  bool ok() const { return ok_; }
  void Step(int frames = 1);
  // Steps until the active scene has this name, at most maxFrames; true when reached.
  bool StepUntilScene(const std::string& name, int maxFrames = 600);
  // A finger's tap on the middle of the object at the path; false when it is not on screen.
  bool Tap(const std::string& path);
  // A finger's tap on the middle of the object; false when it is on no canvas. On the map the
  // greeting menu is closed first and the map dragged to bring the object into view.
  bool Tap(const SceneObject& object);
  // On to the map from the start screen, past its launch promotion and its story paged by taps
  // as a player in a hurry does; true once the map runs. For tests of what comes after the start screen.
  bool ToTheMap(int maxFrames = 1500);
  // On to the map, then a tap on the location's button, as a player goes; true once it runs.
  bool EnterLocation(const std::string& name, int maxFrames = 1500);
  // From the map straight into a location at a route step, as its map button would go; true once
  // it runs.
  bool JumpToLocation(const std::string& name, const std::string& step);
  // Taps through the location's intro script, if it has one, as a player does; true once play
  // runs.
  bool PassIntroScript(int maxFrames = 45 * 12);
  // Once the zoom tutorial of a first visit is open, its close button tapped as soon as it
  // answers, so tests of play find the room running; true when it has gone or never opened.
  // EnterLocation, JumpToLocation and PassIntroScript end with it unless told not to.
  bool PassZoomTutorial();
  bool closesZoomTutorial = true;
  // Once the zoom tutorial has gone, the hint tutorials of a first visit to the first location
  // sat out and each step dismissed by a tap on its blocking panels as soon as they answer, so
  // later taps reach the room; true when they are over or do not run. The entries above end
  // with it too unless told not to.
  bool PassHintTutorials();
  bool passesHintTutorials = true;
  // Both, in the order a player meets them.
  bool PassTutorials() { return PassZoomTutorial() && PassHintTutorials(); }
  std::string sceneName();
  // What a player does on the map before tapping the object: closes the menu that greets the
  // first visit (and sits through a map story that follows) and drags the map to bring it into
  // view.
  void PrepareMapFor(const SceneObject& object);
  // A finger's tap at a window point (pixels, y down): down one frame, up the next.
  void Tap(Vec2 at);
  // A tap in the middle of the window, where a player taps a story or start screen on.
  void TapScreenCentre();
  // A finger put down at `from`, moved to `to` in even steps, one a frame, and lifted there;
  // `held` runs once the finger rests on `to`, before it is lifted.
  void Drag(Vec2 from, Vec2 to, int steps = 10, const std::function<void()>& held = {});
  // The object's rectangle in window pixels.
  static Rect ScreenRect(const SceneObject& object);
  static Vec2 ScreenCentre(const SceneObject& object) { return ScreenRect(object).center(); }

  Game& game() { return *game_; }
  LogCapture& log() { return log_; }
  const std::filesystem::path& dataDir() const { return data_.path(); }
  // The crash report file's breadcrumbs once `holds` is true of them, else as they stood after
  // 30 s: a thread of the game writes the file, so a frame's changes reach it a little later.
  std::vector<std::string> CrashBreadcrumbs(
      const std::function<bool(const std::vector<std::string>&)>& holds) const;

  // The repository's demo content.
  static std::filesystem::path DemoContent();
  // Extra arguments for a run in which the consent service asks, as on a player's first start;
  // without them consent counts as given earlier and no consent form shows.
  static std::vector<std::string> AskForConsent();

 private:
  void Frame();
  // The tutorials last sat out, so that a later entry does not wait for them again.
  Handle<HintInfoManager> passedHints_;
  TempDir data_;
  LogCapture log_;
  std::unique_ptr<Game> game_;
  bool ok_ = false;
};

// Runs the built program with arguments; returns its exit code and what it printed. The alarm
// only guards against a hang: a run of the route under the sanitizers on a loaded machine takes
// minutes.
inline constexpr int kProgramAlarmSeconds = 1200;
struct ProgramResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};
ProgramResult RunProgram(const std::vector<std::string>& args,
                         int timeoutSeconds = kProgramAlarmSeconds);
// Any command (argv[0] searched on PATH), with extra environment settings for the child.
ProgramResult RunCommand(const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         int timeoutSeconds = kProgramAlarmSeconds);
// Several commands released at the same instant; each result in the order given.
std::vector<ProgramResult> RunTogether(const std::vector<std::vector<std::string>>& commands,
                                       const std::vector<std::pair<std::string, std::string>>& env,
                                       int timeoutSeconds = kProgramAlarmSeconds);
std::filesystem::path ProgramPath();
// The log file a run left in its data folder (empty when there is none).
std::string LogFileText(const std::filesystem::path& dataDir);

}  // namespace hr::test
