#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/SceneObject.h"

namespace hr {

class Resources;
class SceneLoader;
struct Image;

// Readies a picture for drawing a part at a time (the renderer's Prepare).
using ImagePreparer =
    std::function<bool(const Image&, std::chrono::steady_clock::time_point, bool& didWork)>;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  bool operator==(const SceneInfo&) const = default;
};

// A background scene load, as the caller sees it.
struct AsyncOperation {
  float progress = 0;  // reaches 0.9 when ready to activate, 1 when done
  bool isDone = false;
  bool failed = false;     // with isDone: the scene file was missing or unreadable, nothing changed
  bool cancelled = false;  // with isDone: another load replaced this one before it activated
  bool allowSceneActivation = true;
};

// Owns the loaded scenes and drives every component call. One per engine; the frame loop calls
// the Run* steps in order.
class SceneManager {
 public:
  SceneManager(std::filesystem::path contentRoot, Resources* resources);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  static SceneManager* Current();
  static void SetCurrent(SceneManager* m);

  // Set by a drawing game: a background load readies its pictures in the frames before it
  // activates, so the scene's first drawn frame does not upload them all.
  ImagePreparer prepareImage;
  // Set by a drawing game: told of the pictures a scene change let go, so that their GPU copies
  // go with them.
  std::function<void(std::span<const Image* const>)> imagesGone;

  // The build list (content/Scenes/BuildList.json): its order is the scene numbering.
  bool LoadBuildList();
  void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  int BuildIndexOf(std::string_view name) const;

  // Loads at the end of the current frame; the old scene's objects are destroyed first. A scene
  // file that is missing or unreadable is logged and leaves the current scene in place.
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view name);
  // Reads and parses in the background; activates at a frame boundary once allowed.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  bool loadInProgress() const { return pending_ != nullptr; }
  // Scenes made active so far. One made active in a frame has not started yet: drawn then, it
  // would show its objects as they are before their Start calls.
  int activations() const { return activations_; }

  // Builds a scene right now from a JSON document; used by tests and the loader.
  void LoadSceneFromJson(const std::string& name, int buildIndex, const std::string& json,
                         const std::string& file = "<memory>");
  void LoadEmptyScene(const std::string& name, int buildIndex = -1);

  SceneInfo GetActiveScene() const;
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }

  // Raised after every creation call of a loaded scene and before any of its first-frame calls.
  Event<const SceneInfo&> sceneLoaded;

  // Frame steps.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void ProcessDestroys();
  void ProcessLoads();
  void ApplicationFocus(bool focused);
  void ApplicationPause(bool paused);

  SceneLoader& loader() { return *loader_; }
  const std::filesystem::path& contentRoot() const { return contentRoot_; }

  // Lifecycle plumbing used by SceneObject and Component.
  void OnObjectActivated(SceneObject& o);
  void OnObjectDeactivated(SceneObject& o);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  void QueueDestroy(SceneObject& o);
  void QueueDestroy(Component& c);
  // Unloading, or a frame's destroys; with `freed` the caller frees the objects (FreeDestroyed).
  void DestroyNow(SceneObject& o, std::vector<SceneObject*>* freed = nullptr);
  // Places a freshly built tree and runs its creation calls when its place is active.
  SceneObject* AttachBuilt(std::unique_ptr<SceneObject> obj, SceneObject* parent);
  size_t liveComponentCount() const;

 private:
  struct PendingLoad;
  void Track(Component& c);
  void Forget(Component& c);
  // `sounds`: those the new scene named, decoded ahead for it.
  void ActivateScene(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<SceneObject>> roots,
                     const std::vector<std::string>& sounds = {});
  void UnloadActive();
  template <class Fn>
  void ForEachLive(Fn&& fn);
  template <class Fn>
  void ForEachEnabled(const char* hook, Fn&& fn);
  void CompactLive();
  void DestroyComponentNow(Component& c);
  void DeactivateTree(SceneObject& o);  // of an object whose teardown has begun
  void FreeDestroyed(std::vector<SceneObject*>& objects);

  std::filesystem::path contentRoot_;
  Resources* resources_;
  std::unique_ptr<SceneLoader> loader_;
  std::vector<std::string> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Component*> live_;                            // awoken components, in creation order
  std::unordered_map<const Component*, size_t> liveIndex_;  // where each sits in live_
  std::vector<Component*> pendingStart_;
  std::vector<Handle<SceneObject>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  std::unique_ptr<PendingLoad> pending_;
  int activations_ = 0;
  bool liveDirty_ = false;
  int teardown_ = 0;  // destroy calls under way
};

// Calls a component hook, logging (not propagating) an exception so the game goes on.
void SafeCall(Component& c, const char* hook, void (Component::*fn)());

}  // namespace hr
