/*
 * Prepares a disk on which the game can start with its services and move between small scenes, and
 * gives tests shortcuts to the ads service and the consent dialog. The constructor writes all
 * content and sets the build list; Start then loads the first scene, and the lookups by object
 * name work only after that.
 */
#include "tests/gameservices/ServicesFixture.h"

#include "platform/base/FileText.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEventData.h"
#include "services/ADsManager.h"

namespace hr::test {
namespace {

// A missing file gives an empty string, so the dialog's template is then written empty rather than
// the setup failing here.
std::string DemoTemplate(const std::string& name) {
  return ReadFileText(std::filesystem::path(HR_SOURCE_DIR) / "content/Templates" / name)
      .value_or("");
}

std::string SceneWithCanvas(const std::string& name) {
  return R"({"objects": [{"name": ")" + name + R"(Root"}, {"name": "DialogCanvas", "rect": {}}]})";
}

}  // namespace

ServicesRun::ServicesRun(Disk& disk, const std::string& remote) : run(disk) {
  disk.WriteRemote(remote);
  disk.WriteCatalogue({"A"});
  disk.WriteContent("Templates/ConsentDialog.json", DemoTemplate("ConsentDialog.json"));
  // "PreMenu" gets no file because Start loads it from its own text, under index 0 as in the build
  // list below.
  for (const char* name : {"MainMenu", "A", "LoadScreen"})
    disk.WriteContent(std::string("Scenes/") + name + ".json", SceneWithCanvas(name));
  run.fx.scenes.SetBuildList({"PreMenu", "MainMenu", "A", "LoadScreen"});
}

void ServicesRun::Start() {
  run.fx.LoadJson(
      R"({"objects": [{"name": "AppController", "components": [
           {"type": "AnalyticsManager"}, {"type": "AppController"}, {"type": "BrelPlayer"},
           {"type": "TAGsManager"}, {"type": "BrelPurchasing"}, {"type": "ADsManager"}]},
         {"name": "DialogCanvas", "rect": {}}]})",
      "PreMenu", 0);
}

ADsManager& ServicesRun::ads() {
  return *SceneObject::Find("AppController")->GetComponent<ADsManager>();
}

int ServicesRun::Calls(const std::string& op) {
  int n = 0;
  for (const auto& c : adsService().calls()) n += c.op == op;
  return n;
}

SceneObject* ServicesRun::Dialog() { return SceneObject::Find("ConsentDialog"); }

void ServicesRun::Tap(const char* button) {
  // Without a dialog or such a button nothing happens and no failure is raised, so a test has to
  // check the effect of the tap.
  auto* dialog = Dialog();
  auto* target = dialog ? SceneObject::Find(std::string("ConsentDialog/Panel/") + button) : nullptr;
  // A submit presses the button as a tap does; the tap itself is the end-to-end test's.
  BaseEventData submit;
  if (auto* b = target ? target->GetComponent<Button>() : nullptr) b->OnSubmit(submit);
}

}  // namespace hr::test
