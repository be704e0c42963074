/*
 * Passes requests that apply to whichever game mode is running to the flags its controller
 * registered in GameLogicRegistry. Writes go to every live slot a method names, while reads take
 * one controller's answer, with a default when none is live. The rest asks the platform about the
 * pointer, network, clipboard, installed apps and store links, and treats a missing service as a
 * plain "no" or an empty result. No state is kept here; it lives in the registry's flags,
 * AppController and Engine::services.
 */
#include <algorithm>
#include <initializer_list>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/GameLogicRegistry.h"
#include "core/HelpFunctions.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/EventSystem.h"

namespace hr {
namespace {

using Slot = GameLogicRegistry::Slot;

// The first live controller's flags in the given order, or null when none runs.
PlayFlags* FirstLive(std::initializer_list<Slot> order) {
  for (auto slot : order)
    if (auto* f = GameLogicRegistry::Flags(slot)) return f;
  return nullptr;
}

// Slots without a live controller are skipped, so with none live the call does nothing and nothing
// is remembered for a controller that starts later.
template <class Fn>
void EachLive(std::initializer_list<Slot> slots, Fn&& fn) {
  for (auto slot : slots)
    if (auto* f = GameLogicRegistry::Flags(slot)) fn(slot, *f);
}

constexpr auto kAll = {Slot::Find, Slot::Pair, Slot::Difference, Slot::Puzzle};

}  // namespace

// The puzzle slot is left out, so a running puzzle is not affected by this call.
void HelpFunctions::IgnoreClicking(bool value) {
  EachLive({Slot::Find, Slot::Pair, Slot::Difference}, [value](Slot slot, PlayFlags& f) {
    f.ignoreClickCounting = value;
    const char* which =
        slot == Slot::Find ? "Find: " : (slot == Slot::Pair ? "FindPair: " : "Difference: ");
    BrelUtils::BrelDebugOut(std::string("Ignore Clicking ") + which + (value ? "True" : "False"));
  });
}

// The puzzle keeps its pause in pauseTimer and the other modes in pauseScoreTimer. The conditional
// picks the field itself, so the assignment lands in the flags; isGamePaused must read the same
// pair.
void HelpFunctions::PauseGame(bool value) {
  EachLive(kAll, [value](Slot slot, PlayFlags& f) {
    (slot == Slot::Puzzle ? f.pauseTimer : f.pauseScoreTimer) = value;
  });
}

bool HelpFunctions::isGamePaused() {
  for (auto slot : {Slot::Find, Slot::Pair, Slot::Difference, Slot::Puzzle})
    if (auto* f = GameLogicRegistry::Flags(slot))
      return slot == Slot::Puzzle ? f->pauseTimer : f->pauseScoreTimer;
  // With no controller live the game counts as not paused, whereas the queries below answer true
  // in that case.
  return false;
}

void HelpFunctions::SetPrescriptEnd() {
  EachLive(kAll, [](Slot, PlayFlags& f) { f.isPrescriptEnds = true; });
}

bool HelpFunctions::isPrescriptEnd() {
  // The order decides whose flag is read if several controllers are live at once; here the puzzle
  // comes before the difference game.
  auto* f = FirstLive({Slot::Find, Slot::Pair, Slot::Puzzle, Slot::Difference});
  // No controller means there is no prescript to wait for, so callers waiting on this are let
  // through.
  return !f || f->isPrescriptEnds;
}

bool HelpFunctions::isSkipable() {
  auto* f = FirstLive({Slot::Find, Slot::Pair, Slot::Puzzle, Slot::Difference});
  return !f || f->skipable;
}

void HelpFunctions::CancelStandardLogic(bool value) {
  EachLive(kAll, [value](Slot, PlayFlags& f) { f.cancelStandardLogic = value; });
}

bool HelpFunctions::isStandardLogicCanceled() {
  auto* f = FirstLive({Slot::Find, Slot::Pair, Slot::Difference, Slot::Puzzle});
  return !f || f->cancelStandardLogic;
}

// The two halves are independent: gamepad buttons are blocked even when no screen wall exists, and
// the reverse.
void HelpFunctions::LockScreen(bool value) {
  if (auto* wall = GameLogicRegistry::ScreenWall()) wall->SetActive(value);
  if (auto* app = AppController::Instance.get()) app->gamepadButtonsBlocked = value;
}

bool HelpFunctions::IsActiveItem(Vec2) {
  // No gamepad cursor module exists on this platform, so only the mouse pointer's hover list counts.
  auto* events = EventSystem::current();
  if (!events || !events->IsPointerOverGameObject()) return false;
  auto* pointer = events->GetPointerEventData(PointerEventData::kMouseLeft);
  if (!pointer) return false;
  // Entries whose object is gone or unset are dropped before the raw pointers are handed on; those
  // pointers are used just for this call.
  std::vector<SceneObject*> hovered;
  for (const auto& h : pointer->hovered)
    if (auto* o = h.get()) hovered.push_back(o);
  return IsActiveItemAmong(hovered);
}

// Goes through the objects in list order and stops at the first that passes. The inner loop
// overwrites its answer: if Find accepts an object and a live Pair controller does not, the object
// fails. The puzzle has no say, and with none of the three live the result is false.
bool HelpFunctions::IsActiveItemAmong(const std::vector<SceneObject*>& hovered) {
  for (auto* object : hovered) {
    if (!object) continue;
    bool passes = false;
    // The last live controller's answer stands.
    for (auto slot : {Slot::Find, Slot::Pair, Slot::Difference})
      if (GameLogicRegistry::Flags(slot)) passes = GameLogicRegistry::IsFindable(slot, *object);
    if (passes) {
      BrelUtils::BrelDebugOut("we hit active item with name " + object->name());
      return true;
    }
  }
  return false;
}

bool HelpFunctions::HaveInternetConnection() {
  auto* device = Engine::services ? Engine::services->device.get() : nullptr;
  // An unknown device counts as offline, so network features stay closed rather than fail later.
  return device && device->reachability() != Reachability::None;
}

// Besides answering, it tells the user, so call it when an action is about to need the network,
// not for polling. The log line is written even when there is no controller to show the dialog.
bool HelpFunctions::OnlineOrSay(std::string_view who) {
  if (HaveInternetConnection()) return true;
  BrelUtils::BrelDebugError(std::string(who) + " : Network Not Reachable");
  if (auto* app = AppController::Instance.get())
    app->DisplayDialog("Error", "No Internet connection!");
  return false;
}

void HelpFunctions::CopyToClipboard(std::string_view text) {
  if (Engine::services && Engine::services->clipboard) Engine::services->clipboard->SetText(text);
}

std::optional<std::string> HelpFunctions::GetRateURL() {
  auto* app = AppController::Instance.get();
  auto* device = Engine::services ? Engine::services->device.get() : nullptr;
  // A link without an id would lead nowhere, so an empty package name gives nullopt.
  if (!app || !device || device->packageName().empty()) return std::nullopt;
  const std::string id = device->packageName();
  using Store = GameSettings::AndroidSubPlatform;
  switch (app->subPlatform) {
    case Store::GooglePlay: return "market://details?id=" + id;
    case Store::SamsungGalaxyApps: return "samsungapps://ProductDetail/" + id;
    case Store::Amazon:
    case Store::AmazonUnderground: return "amzn://apps/android?p=" + id;
  }
  return std::nullopt;
}

bool HelpFunctions::IsAppInstalled(std::string_view bundleID) {
  BrelUtils::BrelDebugOut(" ********LaunchOtherApp ");
  auto* device = Engine::services ? Engine::services->device.get() : nullptr;
  // Without a device every app counts as not installed, which makes the cross promotion keep such
  // games as candidates.
  return device && device->isAppInstalled(bundleID);
}

// Accepts two or more dot-separated parts, each starting with a letter and going on with letters,
// digits or '_': "com.a1" passes, "com" and "com.1a" do not.
bool HelpFunctions::LooksLikePackageName(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  int parts = 0;
  size_t at = 0;
  // The bound includes id.size() so that the empty part after a final dot is still looked at: for
  // "com." the second turn starts at 4, finds nothing and refuses. After the last part, at becomes
  // size + 1 and the loop ends.
  while (at <= id.size()) {
    auto end = std::min(id.find('.', at), id.size());
    auto part = id.substr(at, end - at);
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (part.empty() || !letter(part[0])) return false;
    for (char c : part)
      if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    ++parts;
    at = end + 1;
  }
  return parts >= 2;
}

bool HelpFunctions::OpenURL(std::string_view url) {
  return Engine::services && Engine::services->urlOpener && Engine::services->urlOpener->Open(url);
}

}  // namespace hr
