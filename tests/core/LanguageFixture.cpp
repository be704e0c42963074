/*
 * Starts the core under a chosen system language with the language controller in the first scene,
 * and resets the language statics when the run ends. WriteTexts is separate, so a test can add or
 * replace files before the run starts.
 */
#include "tests/core/LanguageFixture.h"

#include "core/LanguageController.h"
#include "core/LanguageTable.h"
#include "platform/services/LocalDeviceInfo.h"
#include "platform/services/SystemLanguage.h"
#include "platform/ui/Text.h"

namespace hr::test {

void LanguageRun::WriteTexts(Disk& disk) {
  for (int i = 0; i < LanguageTable::SupportedCount(); ++i) {
    // For the code "da" this writes da.json holding {"hello": "hello-da"}.
    std::string code(LanguageTable::Supported(i)->code);
    disk.WriteContent("Resources/Localization/" + code + ".json",
                      R"({"hello": "hello-)" + code + R"("})");
  }
}

LanguageRun::LanguageRun(Disk& disk, const std::string& systemLocale) : run(disk) {
  // Set before the scene loads, so the controller already finds this language on its first frame.
  static_cast<LocalDeviceInfo&>(*run.services->device).SetLanguage(LanguageForLocale(systemLocale));
  run.fx.LoadJson(R"({"objects": [
      {"name": "AppController", "components": [
        {"type": "AppController"}, {"type": "BrelPlayer"}, {"type": "TAGsManager"}]},
      {"name": "LanguageController", "components": [{"type": "LanguageController"}]}]})",
                  "PreMenu", 0);
  run.Step();
}

LanguageRun::~LanguageRun() {
  // These are statics and would carry this run's language into the next test.
  LanguageController::runLanguage.clear();
  Text::defaultLanguage = "en";
}

}  // namespace hr::test
