#pragma once
#include <memory>
#include <string>

#include "platform/prefs/MemoryPreferences.h"
#include "platform/resources/Resources.h"
#include "scripting/GamePlayManager.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr::test {

// What outlives one run: the content folder and the preferences.
struct ScriptDisk {
  TempDir dir;
  MemoryPreferences prefs;
  std::filesystem::path content() const { return dir.path() / "content"; }
  void WriteResource(const std::string& rel, const std::string& text) const {
    dir.Write("content/Resources/" + rel, text);
  }
  // <gameplay> around the rules, as a global or a location file.
  void WriteGlobalRules(const std::string& rules) const;
  void WriteLocationRules(const std::string& folder, const std::string& rules) const;
};

// One run of the rule engine: "PreMenu" with the manager kept across scene loads, a development
// build, fixed frames, the game off the route unless a test puts it on one.
class ScriptRun {
 public:
  explicit ScriptRun(ScriptDisk& disk);
  ~ScriptRun();
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  GamePlayManager& StartManager();
  // The global and the "attic" rules written, the manager started, "Attic" loaded with its rules.
  GamePlayManager& StartInAttic(const std::string& globalRules, const std::string& atticRules);
  // An empty scene of that name becomes the active one.
  void LoadScene(const std::string& name, int buildIndex = 2);
  void Step(int frames = 1) { fx.Step(frames); }
  void OnRoute(std::string step);
  GamePlayManager& manager() { return *GamePlayManager::Instance; }

  ScriptDisk& disk;
  Resources resources;
  SceneFixture fx;
};

}  // namespace hr::test
