/*
 * Writes rule files and runs the rule engine on them for the tests. The constructor points the
 * engine's static preferences and resources at this run and clears the static route; the
 * destructor undoes that, so two runs must not be alive at once.
 */
#include "tests/scripting/ScriptFixture.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace hr::test {

void ScriptDisk::WriteGlobalRules(const std::string& rules) const {
  WriteResource("Images/Map/gameplay.xml", "<gameplay>\n" + rules + "\n</gameplay>\n");
}

void ScriptDisk::WriteLocationRules(const std::string& folder, const std::string& rules) const {
  WriteResource("Images/" + folder + "/gameplay.xml", "<gameplay>\n" + rules + "\n</gameplay>\n");
}

ScriptRun::ScriptRun(ScriptDisk& d) : disk(d), resources(d.content()), fx(d.content(), &resources) {
  Log::SetDevelopmentBuild(true);
  Engine::prefs = &disk.prefs;
  Engine::resources = &resources;
  GamePlayManager::route = {};
  // The position is the build index: "PreMenu" is 0 and "Attic" 2, the default of LoadScene.
  fx.scenes.SetBuildList({"PreMenu", "MainMenu", "Attic", "Library", "LoadScreen"});
}

ScriptRun::~ScriptRun() {
  // Persistent objects survive a scene load and are destroyed by hand. The step comes before the
  // Engine pointers are cleared, so teardown still finds them.
  for (auto* root : fx.scenes.persistentScene().roots()) root->Destroy();
  fx.scenes.LoadEmptyScene("Teardown");
  fx.Step();
  GamePlayManager::route = {};
  Engine::prefs = nullptr;
  Engine::resources = nullptr;
}

GamePlayManager& ScriptRun::StartManager() {
  fx.LoadJson(R"({"objects": [{"name": "AppController", "components": [
                   {"type": "GamePlayManager"}]}]})",
              "PreMenu", 0);
  // Without this the manager would go with the first LoadScene.
  SceneObject::Find("AppController")->DontDestroyOnLoad();
  Step();
  return manager();
}

GamePlayManager& ScriptRun::StartInAttic(const std::string& globalRules,
                                         const std::string& atticRules) {
  // Written first, because the manager reads the global rules as it starts.
  disk.WriteGlobalRules(globalRules);
  disk.WriteLocationRules("attic", atticRules);
  StartManager();
  LoadScene("Attic");
  manager().LoadRulesForScene("Attic", "attic");
  return manager();
}

void ScriptRun::LoadScene(const std::string& name, int buildIndex) {
  fx.scenes.LoadEmptyScene(name, buildIndex);
  Step();
}

void ScriptRun::OnRoute(std::string step) {
  GamePlayManager::route.checkOnRoute = [] { return true; };
  // The step is captured by value, as the function outlives this call.
  GamePlayManager::route.currentStep = [step] { return step; };
}

}  // namespace hr::test
