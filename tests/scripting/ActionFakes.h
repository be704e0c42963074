/*
 * Replaces the parts of the game that script actions talk to with simple recorders. A test sets
 * public fields as the answers, lets the actions run, then reads what was recorded in other
 * fields. The app, play, HUD and panorama fakes publish themselves as the current instance, on
 * Awake or in the constructor, so they must exist before an action needs them. The remaining fakes
 * are plain components that a test puts on its scene objects.
 */
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/LiveInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "scripting/AnimatedItem.h"
#include "scripting/LevelArt.h"
#include "scripting/Panorama.h"
#include "scripting/ScriptApp.h"
#include "scripting/ScriptHud.h"
#include "scripting/ScriptPlay.h"
#include "scripting/ZoomView.h"

namespace hr::test {

// The application controller as the actions see it: a route of locations, the scene changes asked
// for, the bubbles and sounds.
struct FakeApp : Component, ScriptApp {
  // Keeps the level and the name; the two flags of MoveToLevel are dropped.
  struct Move {
    int level;
    std::string name;
  };
  struct Bubble {
    std::string text, name;
    float hideTime;
    BubbleArrow arrow;
  };
  void Awake() override { Set(this); }
  void OnDestroy() override {
    // A newer instance may have taken the place since, so the slot is cleared only by the one that
    // still holds it.
    if (Current() == this) Set(nullptr);
  }

  int CurrentStepIndex() const override { return step; }
  std::optional<std::string> RouteLocation(int index) const override {
    if (index < 0 || index >= static_cast<int>(route.size())) return std::nullopt;
    return route[size_t(index)];
  }
  bool SetCurrentStep() override {
    // The end of the route leaves step one past the last index. With two locations, step 0 goes to
    // 1 and returns true; step 1 goes to 2 and returns false, and RouteLocation(2) then has
    // nothing to give.
    if (step + 1 >= static_cast<int>(route.size())) {
      step = static_cast<int>(route.size());
      return false;
    }
    ++step;
    return true;
  }
  void MoveToLevel(int level, bool, std::string_view name, bool) override {
    moves.push_back({level, std::string(name)});
    // Runs after the move is recorded, so a callback may stop the calling sequence and the move
    // still counts.
    if (onMove) onMove();
  }
  int LastPlayedLevel() const override { return lastPlayed; }
  int MaxPlayedLevel() const override { return maxPlayed; }
  void SetMaxPlayedLevel(int level) override { maxPlayed = level; }
  std::string GetFolderNameForLevel(std::string_view name) const override {
    return std::string(name) + "Art";
  }
  void CreatePopupBubble(SceneObject&, const std::string& text, const std::string& name,
                         float hideTime, BubbleArrow arrow, float, bool) override {
    bubbles.push_back({text, name, hideTime, arrow});
    // An object with the bubble's name lets a lookup by name find the bubble while it is up.
    SceneObject::Create(name);
  }
  void PlaySpecificSound(std::string_view file, int, float, bool) override {
    sounds.emplace_back(file);
  }
  AudioSource* BackgroundSource() override { return music; }
  void FadeIn(AudioSource&, float duration, float) override { fades.push_back(duration); }
  float MinZoom() const override { return minZoom; }

  std::vector<std::string> route;
  int step = 0;
  int lastPlayed = 0;
  int maxPlayed = 0;
  float minZoom = 1;
  AudioSource* music = nullptr;
  std::function<void()> onMove;
  std::vector<Move> moves;
  std::vector<Bubble> bubbles;
  std::vector<std::string> sounds;
  std::vector<float> fades;
};

// The level play: findable objects by object, a count left to find, a task list.
struct FakePlay : ScriptPlay {
  // Not a component, so its own lifetime does the registering. The destructor clears the slot
  // without asking who holds it: keep one instance at a time.
  FakePlay() { Set(this); }
  ~FakePlay() override { Set(nullptr); }
  bool AnyItemsLeft() const override { return left > 0; }
  bool IsDifferenceScene() const override { return differences; }
  bool IsPuzzleScene() const override { return puzzle; }
  std::optional<ItemType> GetItemType(const SceneObject& o) const override {
    // An object missing from the map has no type, which is different from having a passive one.
    // SetItemType adds an entry for an object that had none.
    auto it = items.find(&o);
    return it == items.end() ? std::nullopt : std::optional(it->second);
  }
  void SetItemType(SceneObject& o, ItemType t) override { items[&o] = t; }
  bool IsEntrance(const SceneObject&) const override { return false; }
  void AddItemToTextPanel(SceneObject& o) override { taskList.push_back(&o); }
  void DeactivateItem(SceneObject& o) override { deactivated.push_back(&o); }
  void SelectItemToHint(SceneObject& o) override { toHint = &o; }
  bool IsSlot(const SceneObject&) const override { return false; }
  SceneObject* SlotItem(const SceneObject&) const override { return nullptr; }
  void SetSlotType(SceneObject&, int) override {}
  void SetItemTargetable(SceneObject&, bool) override {}
  bool ToRepo(std::string_view name) override {
    toRepo.emplace_back(name);
    return true;
  }
  SceneObject* RepositoryTutorialTarget() const override { return nullptr; }

  // Zero by default, so nothing counts as left to find until a test sets a positive number.
  int left = 0;
  bool differences = false;
  bool puzzle = false;
  std::map<const SceneObject*, ItemType> items;
  std::vector<SceneObject*> taskList;
  std::vector<SceneObject*> deactivated;
  SceneObject* toHint = nullptr;
  std::vector<std::string> toRepo;
};

struct FakeHud : Component, ScriptHud {
  void Awake() override { ScriptHud::Set(this); }
  void OnDestroy() override {
    if (ScriptHud::Current() == this) ScriptHud::Set(nullptr);
  }
  void DisplayText(bool show, std::string_view key) override {
    // Hiding empties the text whatever the key says, so an empty string reads as hidden.
    text = show ? std::string(key) : "";
  }
  void DisplayImage(bool show, std::string_view path) override {
    image = show ? std::string(path) : "";
  }
  bool SetTaskHidden(std::string_view name, bool h) override {
    // Looked up first because operator[] would add the name. An unknown task returns false and
    // leaves the map as it was, so a test must enter its tasks beforehand.
    if (!tasks.contains(std::string(name))) return false;
    tasks[std::string(name)] = h;
    return true;
  }
  void SetExtraHint(std::string_view key) override { extraHint = key; }
  void ClearExtraHint(bool) override { extraHint.clear(); }
  void ScrollMoveToObj(SceneObject& o, float) override { scrolledTo = &o; }
  void ResetStoryPlayer() override { ++storyResets; }
  void PlayStory(std::string_view path, std::string_view folder, std::string_view name) override {
    // The three arguments are joined in order, so one comparison checks both their values and
    // their order.
    story = std::string(path) + "|" + std::string(folder) + "|" + std::string(name);
  }

  std::string text;
  std::string image;
  SceneObject* scrolledTo = nullptr;
  std::string extraHint;
  std::map<std::string, bool> tasks;
  int storyResets = 0;
  std::string story;
};

struct FakeArt : Component, LevelArt {
  // Scales moves: at 2, a move by 30 units covers 60.
  float zoom = 1;
  float Zoom() const override { return zoom; }
};

struct FakeAnimated : Component, AnimatedItem {
  int triggered = 0;
  void TriggerActive() override { ++triggered; }
  Vec3 StartPosition() const override { return {}; }
  float PositionOffset() const override { return 0; }
};

struct FakePanorama : Component, Panorama {
  void Awake() override { LiveInstance<Panorama>::Set(*this, *this); }
  void OnDestroy() override { LiveInstance<Panorama>::Clear(*this); }
  float Offset() const override { return 50; }
  float GetLevelPanelOffset(float) const override { return 0; }
};

struct FakeParallax : Component, ParallaxLayer {
  SceneObject* ScrollPanel() const override { return panel.get(); }
  // The vertical limit for a panorama zoom: a target 100 units off in y scrolls the panel by only
  // 20.
  float Offset() const override { return 20; }
  float KZoom() const override { return 1; }
  Vec2 SizeBG() const override { return {1000, 800}; }
  Handle<SceneObject> panel;
};

struct FakeZoomView : Component, ZoomView {
  int adjusted = 0;
  // Holds the durations in call order; a zoomout action that gives no duration arrives as -1.
  std::vector<float> zoomOuts;
  void AdjustZooming() override { ++adjusted; }
  void ZoomOut(float duration) override { zoomOuts.push_back(duration); }
};

}  // namespace hr::test
