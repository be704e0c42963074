/*
 * Keeps process-wide entries for the running controllers, the mode source and two panel objects,
 * each stored with a handle to the component that registered it. Every read checks that handle
 * first, so an entry whose owner is gone reads as empty without having been removed. A new
 * registration replaces the old one, and no access is locked.
 */
#include "core/GameLogicRegistry.h"

#include <array>

#include "platform/scene/SceneObject.h"

namespace hr {
namespace {

struct ModeSource {
  Handle<Component> owner;
  std::function<GameType()> current;
};

// Four slots, in the order of GameLogicRegistry::Slot.
template <class Entry>
std::array<Entry, 4>& Slots() {
  // Built on first use, so it does not depend on the start-up order of other statics. The entry
  // type is a template parameter because Entry is private to GameLogicRegistry and cannot be named
  // here.
  static std::array<Entry, 4> slots;
  return slots;
}

ModeSource& Mode() {
  static ModeSource mode;
  return mode;
}

// An object of the in-scene panel, read only while that panel lives.
struct PanelObjectEntry {
  Handle<Component> panel;
  Handle<SceneObject> object;
  SceneObject* get() const { return panel.get() ? object.get() : nullptr; }
};

PanelObjectEntry& Wall() {
  static PanelObjectEntry wall;
  return wall;
}

PanelObjectEntry& Indicator() {
  static PanelObjectEntry indicator;
  return indicator;
}

}  // namespace

void GameLogicRegistry::Register(Slot slot, Component& owner, PlayFlags& flags,
                                 FindableTest findable) {
  // Only the address of `flags` is kept, so the flags must live as long as their owner; Live
  // checks the owner, not the flags' lifetime.
  Slots<Entry>()[size_t(slot)] = Entry{Handle<Component>(&owner), &flags, std::move(findable)};
}

void GameLogicRegistry::Unregister(Slot slot, const Component& owner) {
  auto& e = Slots<Entry>()[size_t(slot)];
  // Guards a handover: if B registers before the old controller A unregisters, A no longer matches
  // and B's entry stays.
  if (e.owner.get() == &owner) e = Entry{};
}

void GameLogicRegistry::RegisterModeSource(Component& owner,
                                           std::function<GameType()> currentGameType) {
  Mode() = ModeSource{Handle<Component>(&owner), std::move(currentGameType)};
}

GameLogicRegistry::Entry* GameLogicRegistry::Live(Slot slot) {
  auto& e = Slots<Entry>()[size_t(slot)];
  if (!e.owner.get() || !e.flags) return nullptr;
  return &e;
}

PlayFlags* GameLogicRegistry::Flags(Slot slot) {
  auto* e = Live(slot);
  return e ? e->flags : nullptr;
}

bool GameLogicRegistry::IsFindable(Slot slot, const SceneObject& object) {
  auto* e = Live(slot);
  // False also when the controller registered without a test, since calling an empty std::function
  // would throw.
  return e && e->findable && e->findable(object);
}

std::optional<GameType> GameLogicRegistry::CurrentGameType() {
  auto& m = Mode();
  if (!m.owner.get() || !m.current) return std::nullopt;
  // Asked anew on each call, so a mode change needs no second registration.
  return m.current();
}

void GameLogicRegistry::RegisterScreenWall(Component& panel, SceneObject& wall) {
  Wall() = PanelObjectEntry{Handle<Component>(&panel), Handle<SceneObject>(&wall)};
}

SceneObject* GameLogicRegistry::ScreenWall() { return Wall().get(); }

void GameLogicRegistry::RegisterActivityIndicator(Component& panel, SceneObject& indicator) {
  Indicator() = PanelObjectEntry{Handle<Component>(&panel), Handle<SceneObject>(&indicator)};
}

SceneObject* GameLogicRegistry::ActivityIndicator() { return Indicator().get(); }

void GameLogicRegistry::Clear() {
  Slots<Entry>() = {};
  Mode() = ModeSource{};
  Wall() = PanelObjectEntry{};
  Indicator() = PanelObjectEntry{};
}

}  // namespace hr
