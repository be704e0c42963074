/*
 * Tracks its enabled toggles through handles and keeps the one-on rule together with Toggle::Set,
 * which calls RefusesOff before switching off and NotifyToggleOn after switching on. Start settles
 * the initial state without callbacks.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Toggle.h"

namespace hr {

void ToggleGroup::Fields(FieldVisitor& f) { f("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (std::none_of(toggles_.begin(), toggles_.end(), [t](auto& h) { return h.get() == t; }))
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Also drops handles whose toggle no longer exists.
  std::erase_if(toggles_, [t](auto& h) { return !h || h.get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](auto& h) { return h && h->isOn; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& h : toggles_)
    if (h && h->isOn) out.push_back(h.get());
  return out;
}

bool ToggleGroup::RefusesOff(const Toggle* t) const {
  if (allowSwitchOff) return false;
  // True when no other toggle is on: with A on and B off, A must stay on until B is on.
  return std::none_of(toggles_.begin(), toggles_.end(),
                      [t](auto& h) { return h && h.get() != t && h->isOn; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
  // Works on a copy, because callbacks raised by Set may register or unregister toggles during the
  // loop.
  auto others = toggles_;
  for (auto& h : others)
    if (h && h.get() != t && h->isOn) h->Set(false, sendCallback);
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool keep = allowSwitchOff;
  // Lifts the rule for the loop, or the last toggle still on would refuse to go off.
  allowSwitchOff = true;
  auto all = toggles_;
  for (auto& h : all)
    if (h) h->Set(false, sendCallback);
  allowSwitchOff = keep;
}

// A scene may start with none or several on; the first on (or the first of all) wins quietly.
void ToggleGroup::EnsureValidState() {
  auto on = ActiveToggles();
  if (on.empty() && !allowSwitchOff && !toggles_.empty() && toggles_.front()) {
    toggles_.front()->Set(true, false);
    return;
  }
  // Starting at 1 spares the first, and its being on lets the later ones switch off.
  for (size_t i = 1; i < on.size(); ++i) on[i]->Set(false, false);
}

REGISTER_COMPONENT(ToggleGroup);

}  // namespace hr
