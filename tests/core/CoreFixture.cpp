/*
 * Builds and tears down one run of the game's core for the tests. The constructor points the
 * engine's global pointers at this run's parts and hooks the services into the frame loop,
 * StartController loads a scene with the controller, and the step methods drive frames. Since
 * those globals are shared, one run must end before the next begins. The destructor undoes the
 * setup in an order that keeps the services alive until the scenes are gone.
 */
#include "tests/core/CoreFixture.h"

#include <chrono>
#include <thread>

#include "core/AppController.h"
#include "core/GameLogicRegistry.h"
#include "core/LiveInstance.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/scene/Engine.h"

namespace hr::test {

// The leading '-' is only a marker and is removed before the name is written: "-Attic" is listed
// as Attic but gets no description file.
void Disk::WriteCatalogue(const std::vector<std::string>& names) const {
  std::string xml = "<gamemap>\n";
  for (auto name : names) {
    bool described = name.empty() || name[0] != '-';
    if (!described) name.erase(0, 1);
    xml += "  <location name=\"" + name + "\"/>\n";
    if (described)
      WriteContent("Resources/Levels/" + name + ".xml",
                   "<level><scene name=\"" + name + "\" game_type=\"list\"/></level>");
  }
  WriteContent("Resources/Images/Map/gamemap.xml", xml + "</gamemap>\n");
}

namespace {
std::unique_ptr<Services> MakeServices(Disk& disk, std::string remoteSource) {
  ServicesConfig config;
  config.dataDir = disk.services();
  config.contentDir = disk.content();
  config.packageName = GameSettings::currentGameBundleID;
  config.remoteConfigSource = std::move(remoteSource);
  return MakeLocalServices(config);
}
}  // namespace

// An empty remoteSource means the document on the disk. The parts are built in the order of their
// declaration, so resources exists before fx takes its address.
CoreRun::CoreRun(Disk& d, std::string remoteSource)
    : disk(d),
      resources(d.content()),
      services(MakeServices(d, remoteSource.empty() ? d.remoteDocument().string() : remoteSource)),
      fx(d.content(), &resources) {
  // Clears work and registrations that an earlier run in the same process may have left in global
  // state.
  MainThread::Clear();
  Log::SetDevelopmentBuild(true);
  GameLogicRegistry::Clear();
  Engine::prefs = &disk.prefs;
  Engine::services = services.get();
  Engine::resources = &resources;
  TAGsManager::persistentDataPath = disk.persistent();
  fx.scenes.SetBuildList({"PreMenu", "MainMenu", "LoadScreen"});
  fx.loop.onMainThreadWork = [this] { services->Update(Time::time()); };
  fx.loop.onEndOfFrame = [this] { services->EndFrame(); };
}

CoreRun::~CoreRun() {
  // Unhooked first, so the step below no longer updates the services during teardown.
  fx.loop.onMainThreadWork = nullptr;
  fx.loop.onEndOfFrame = nullptr;
  // Scenes go first, while the services they talk to still exist.
  for (auto* root : fx.scenes.persistentScene().roots()) root->Destroy();
  // Replaces the current scene, and the following step gives its objects a frame to go away while
  // the engine pointers are still set.
  fx.scenes.LoadEmptyScene("Teardown");
  fx.Step();
  MainThread::Clear();
  Engine::prefs = nullptr;
  Engine::services = nullptr;
  Engine::resources = nullptr;
  TAGsManager::persistentDataPath.clear();
}

// Both arguments are spliced in as raw JSON. The comma is added only when there is text, so empty
// arguments still give a valid record.
void CoreRun::StartController(const std::string& fields, const std::string& components) {
  fx.LoadJson(
      R"({"objects": [{"name": "AppController", "components": [{"type": "AppController")" +
          (fields.empty() ? "" : ", " + fields) +
          R"(}, {"type": "BrelPlayer"}, {"type": "TAGsManager"}, {"type": "BrelPurchasing"})" +
          (components.empty() ? "" : ", " + components) + R"(]}]})",
      "PreMenu", 0);
  Step();
}

// Runs no frame of its own; the caller steps if objects need one.
void CoreRun::LoadScene(const std::string& name, int buildIndex) {
  fx.scenes.LoadEmptyScene(name, buildIndex);
}

void EventRecorder::Awake() { LiveInstance<AnalyticsLink>::Set(*this, *this); }

void EventRecorder::LogEventAssync(std::string_view eventName, const Parameters& parameters) {
  std::string text = std::string(eventName) + "(";
  for (size_t i = 0; i < parameters.size(); ++i)
    text += (i ? ", " : "") + parameters[i].name + "=" + ValueText(parameters[i].value);
  events.push_back(text + ")");
}

int EventRecorder::Count(std::string_view event) const {
  int n = 0;
  // The bracket is part of the match, so counting "Level" does not also count "LevelStart(...)".
  // Searching from position 0 tests the beginning of the text only.
  for (const auto& e : events) n += e.rfind(std::string(event) + "(", 0) == 0;
  return n;
}

bool CoreRun::StepUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is checked before each step, so one that already holds costs no frame, and once
  // more after the last. With a millisecond's sleep a frame, 3000 frames take at least three
  // seconds.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace hr::test
