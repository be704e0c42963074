#pragma once
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/LiveInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIImage.h"
#include "scripting/AnimatedItemController.h"
#include "scripting/BorderBars.h"
#include "scripting/ScriptGroup.h"
#include "scripting/StoryPlayer.h"
#include "scripting/ZoomTutorial.h"

namespace hr::test {

// The story player as the elements and the builder see it: it relays taps and releases to its
// elements and counts what it is told.
struct FakePlayer : Component, StoryPlayer {
  // Registers itself as the live StoryPlayer on waking and withdraws in OnDestroy, so code that
  // looks the player up by interface gets this one.
  void Awake() override { LiveInstance<StoryPlayer>::Set(*this, *this); }
  void OnDestroy() override { LiveInstance<StoryPlayer>::Clear(*this); }
  void CheckForEndOfAllAnimations() override { ++endChecks; }
  void StopAllWaitings() override {
    for (auto* e : Elements()) e->StopWaiting();
  }
  // Appends, so elements from several builds add up.
  void AddActiveElements(const std::vector<SceneObject*>& built) override {
    elements.insert(elements.end(), built.begin(), built.end());
  }
  void SetScriptName(std::string_view name) override { scriptName = name; }
  void StartAllAnimations() override {
    ++starts;
    for (auto* e : Elements()) e->StartAnimation();
  }
  bool CrossPromoPanelActive() const override { return promoOpen; }
  void Tap() {
    for (auto* e : Elements()) e->NextKeypoint();
  }
  // Collected anew on each call, skipping objects without the controller. Callers loop over this
  // copy, so an element that adds others to `elements` meanwhile doesn't disturb the loop. Listed
  // objects must still exist when this runs.
  std::vector<AnimatedItemController*> Elements() const {
    std::vector<AnimatedItemController*> out;
    for (auto* o : elements)
      if (auto* a = o->GetComponent<AnimatedItemController>()) out.push_back(a);
    return out;
  }

  std::vector<SceneObject*> elements;
  std::string scriptName;
  int endChecks = 0;
  int starts = 0;
  bool promoOpen = false;
};

struct FakeGroup : Component, ScriptGroup {
  void StartAnimation() override {}
  void StopAnimation() override {}
  void SetType(bool) override {}
  void SetAlpha(float, float) override {}
  void CheckForEndOfAllAnimations() override { ++endChecks; }
  int endChecks = 0;
};

struct FakeBars : Component, BorderBars {
  void ActivateBorders() override { ++activated; }
  void DeactivateBorders() override { ++deactivated; }
  int activated = 0, deactivated = 0;
};

struct FakeZoomTutorial : Component, ZoomTutorial {
  void WaitBeforeSetup() override { waitBeforeSetup = true; }
  bool waitBeforeSetup = false;
};

// An interface object with a picture and a keypoint animation of the given `object` element,
// created inactive so that its creation call already sees the element.
inline AnimatedItemController* Animated(const std::string& name, const std::string& objectXml,
                                        SceneObject* parent = nullptr) {
  // A pugi node is only a handle into its document, so the shared document is passed along with
  // the node.
  auto doc = std::make_shared<pugi::xml_document>();
  doc->load_string(objectXml.c_str());
  auto* o = SceneObject::Create(name, parent, true);
  o->SetActive(false);
  o->AddComponent<UIImage>();
  auto* a = o->AddComponent<AnimatedItemController>();
  a->xmlNode = XmlElement(doc, doc->select_node("//object").node());
  a->isLooped = false;
  // Comes last, once the element and the loop flag are set.
  o->SetActive(true);
  return a;
}

}  // namespace hr::test
