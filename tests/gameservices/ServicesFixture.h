#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/services/LocalAdsService.h"
#include "platform/services/LocalConsentService.h"
#include "tests/core/CoreFixture.h"

namespace hr {

class ADsManager;
class AnalyticsManager;
class SceneObject;

namespace test {

// One start of the game with the services beside the controller: AnalyticsManager,
// AppController, BrelPlayer, TAGsManager, BrelPurchasing and ADsManager on "AppController",
// the real consent dialog template, and scenes "MainMenu" and "A" to move between.
class ServicesRun {
 public:
  // `remote` is this start's remote document (JSON).
  explicit ServicesRun(Disk& disk, const std::string& remote = "{}");
  // Loads "PreMenu" with the controller; the first frame has not run yet.
  void Start();
  void Step(int frames = 1) { run.Step(frames); }
  void StepSeconds(float seconds) { run.StepSeconds(seconds); }
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    return run.StepUntil(done, maxFrames);
  }

  LocalConsentService& consent() {
    return static_cast<LocalConsentService&>(*run.services->consent);
  }
  LocalAdsService& adsService() { return static_cast<LocalAdsService&>(*run.services->ads); }
  ADsManager& ads();
  int Calls(const std::string& op);     // of the ads service
  static SceneObject* Dialog();         // the consent dialog, while shown
  static void Tap(const char* button);  // presses a button of the shown consent dialog

  CoreRun run;
};

}  // namespace test
}  // namespace hr
