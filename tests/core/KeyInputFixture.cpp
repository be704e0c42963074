#include "tests/core/KeyInputFixture.h"

#include "core/GameLogicRegistry.h"
#include "core/LiveInstance.h"
#include "core/PanelFadeAnimationScript.h"
#include "platform/scene/SceneObject.h"

namespace hr::test {

// The list is a function-local static and outlives a single fixture, which is why KeyRun clears it
// both when it starts and when it ends.
std::vector<std::string>& RouteCalls() {
  static std::vector<std::string> calls;
  return calls;
}

void FakeDialog::Record(const std::string& what) {
  RouteCalls().push_back(gameObject().name() + "." + what);
}

void FakeDialog::ClearPlayerPrefs(SceneObject* dialog) {
  Record("ClearPlayerPrefs(" + (dialog ? dialog->name() : std::string("none")) + ")");
}

// One component answers for five targets, each registered under its own interface type.
void FakeInstances::Awake() {
  LiveInstance<keys::GameButtonsPanel>::Set(*this, *this);
  LiveInstance<keys::EndScreenController>::Set(*this, *this);
  LiveInstance<AnalyticsLink>::Set(*this, *this);
  LiveInstance<keys::PremenuManager>::Set(*this, *this);
  LiveInstance<keys::LoadSceneAnimationController>::Set(*this, *this);
}

KeyRun::KeyRun() {
  disk.WriteCatalogue({"Attic"});
  run = std::make_unique<CoreRun>(disk);
  Input::SetCurrent(&input);
  // BeginFrame comes first, so events pushed since the last frame count as part of the new one.
  run->fx.loop.onInput = [this] {
    input.BeginFrame();
    input.ApplyPending();
  };
  run->fx.LoadJson(R"({"objects": [
      {"name": "AppController", "components": [
        {"type": "AppController"}, {"type": "BrelPlayer"}, {"type": "TAGsManager"}]},
      {"name": "KeyInputManager", "components": [{"type": "KeyInputManager"}]}]})",
                   "PreMenu", 0);
  auto* holder = SceneObject::Create("Instances");
  // The holder survives scene loads, so instances_ stays valid after EnterScene.
  holder->DontDestroyOnLoad();
  instances_ = holder->AddComponent<FakeInstances>();
  Step();
  // Drops whatever the first frame recorded, so a test begins with an empty list.
  RouteCalls().clear();
}

KeyRun::~KeyRun() {
  // The core goes first, while the input its hook refers to is still alive.
  run.reset();
  Input::SetCurrent(nullptr);
  RouteCalls().clear();
}

void KeyRun::EnterScene(const std::string& name, int index) {
  run->LoadScene(name, index);
  Step();
  // This also drops a registered find controller, so RegisterFindController has to come after
  // EnterScene.
  GameLogicRegistry::Clear();
}

void KeyRun::RegisterFindController() {
  auto* controller = SceneObject::Create("GameController");
  GameLogicRegistry::Register(GameLogicRegistry::Slot::Find, *controller->AddComponent<Component>(),
                              flags);
}

SceneObject* KeyRun::Dialog(const std::string& name, bool fade, SceneObject* parent) {
  auto* dialog = SceneObject::Create(name, parent, true);
  dialog->AddComponent<FakeDialog>();
  if (fade) {
    SceneObject::Create("Panel", dialog, true);
    dialog->AddComponent<PanelFadeAnimationScript>();
  }
  // The dialog is handed back inactive; a caller that wants it showing passes it to ActivateDialog
  // or turns it on.
  dialog->SetActive(false);
  return dialog;
}

void KeyRun::Press(Key key) {
  input.Push(KeyEvent{key, true});
  Step();
}

void KeyRun::Release(Key key) {
  // Down and up go in separate frames, so a call made on either edge ends up in the list.
  Press(key);
  input.Push(KeyEvent{key, false});
  Step();
}

void KeyRun::PressPad(GamepadButton button) {
  input.Push(GamepadButtonEvent{0, button, true});
  Step();
}

void KeyRun::ReleasePad(GamepadButton button) {
  PressPad(button);
  input.Push(GamepadButtonEvent{0, button, false});
  Step();
}

std::vector<std::string> KeyRun::TakeCalls() { return std::exchange(RouteCalls(), {}); }

}  // namespace hr::test
