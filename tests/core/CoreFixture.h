#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AnalyticsLink.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Component.h"
#include "platform/services/LocalCrashReporter.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/Services.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr::test {

// Stands for the analytics component: each event as "Name(param=value, ...)", in order.
class EventRecorder : public Component, public AnalyticsLink {
 public:
  void Awake() override;
  void LogEventAssync(std::string_view eventName, const Parameters& parameters) override;
  int Count(std::string_view event) const;
  std::vector<std::string> events;
};

// What outlives one run of the game: the preferences and the files on disk.
struct Disk {
  TempDir dir;
  MemoryPreferences prefs;
  std::filesystem::path content() const { return dir.path() / "content"; }
  std::filesystem::path services() const { return dir.path() / "services"; }
  std::filesystem::path persistent() const { return dir.path() / "persistent"; }
  std::filesystem::path remoteDocument() const { return dir.path() / "remote.json"; }
  void WriteRemote(const std::string& json) const { dir.Write("remote.json", json); }
  // A catalogue of these locations, each with a description unless its name starts with '-'.
  void WriteCatalogue(const std::vector<std::string>& names) const;
  void WriteContent(const std::string& rel, const std::string& text) const {
    dir.Write("content/" + rel, text);
  }
};

// One run of the game's core on a Disk: engine parts, local services, fixed frames, a development
// build. The controller object comes with StartController.
class CoreRun {
 public:
  explicit CoreRun(Disk& disk, std::string remoteSource = {});
  ~CoreRun();
  CoreRun(const CoreRun&) = delete;
  CoreRun& operator=(const CoreRun&) = delete;

  // "PreMenu" with the controller object (AppController, BrelPlayer, TAGsManager, BrelPurchasing),
  // first frame run. `fields` are more members of the controller's JSON record ("\"a\": 1, ...");
  // `components` more component records on the controller object ("{\"type\": \"X\"}, ...").
  void StartController(const std::string& fields = {}, const std::string& components = {});
  void LoadScene(const std::string& name, int buildIndex);
  void Step(int frames = 1) { fx.Step(frames); }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 45.0f + 0.5f)); }
  // Steps until the condition holds, giving worker threads a moment between frames.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000);

  LocalRemoteConfig& remote() { return static_cast<LocalRemoteConfig&>(*services->remoteConfig); }
  LocalCrashReporter& crash() { return static_cast<LocalCrashReporter&>(*services->crashReporter); }

  Disk& disk;
  Resources resources;
  std::unique_ptr<Services> services;
  SceneFixture fx;
};

}  // namespace hr::test
