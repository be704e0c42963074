#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <chrono>

#include "platform/audio/AudioDevice.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoadJob.h"
#include "platform/scene/SceneLoader.h"
#include "platform/sequence/SequenceRunner.h"

namespace hr {
namespace {
SceneManager* gCurrent = nullptr;
constexpr int kMaxStartRounds = 8;
}  // namespace

struct SceneManager::PendingLoad {
  std::string name;
  int buildIndex = -1;
  std::shared_ptr<AsyncOperation> op;  // null for an at-once load
  std::unique_ptr<SceneLoadJob> job;   // background loads only
  bool built = false;                  // every object built, waiting for activation
  bool imagesReady = false;            // its pictures are ready to draw
  std::string error;
};

void SafeCall(Component& c, const char* hook, void (Component::*fn)()) {
  try {
    (c.*fn)();
  } catch (const std::exception& e) {
    Log::Error(c.typeName() + "." + hook + " on '" + Log::Name(c.gameObject().path()) +
               "' threw: " + e.what());
  } catch (...) {
    Log::Error(c.typeName() + "." + hook + " on '" + Log::Name(c.gameObject().path()) + "' threw");
  }
}

SceneManager::SceneManager(std::filesystem::path contentRoot, Resources* resources)
    : contentRoot_(std::move(contentRoot)),
      resources_(resources),
      loader_(std::make_unique<SceneLoader>(contentRoot_, resources)),
      active_(std::make_unique<Scene>("", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() {
  auto* prev = gCurrent;
  gCurrent = this;  // teardown calls reach this manager
  active_->unloading_ = persistent_->unloading_ = true;
  for (auto* r : active_->roots()) DestroyNow(*r);
  for (auto* r : persistent_->roots()) DestroyNow(*r);
  pending_.reset();  // a background load's worker is done before the loader goes
  gCurrent = prev == this ? nullptr : prev;
}

SceneManager* SceneManager::Current() { return gCurrent; }
void SceneManager::SetCurrent(SceneManager* m) { gCurrent = m; }

bool SceneManager::LoadBuildList() {
  std::string error;
  auto path = contentRoot_ / "Scenes" / "BuildList.json";
  auto doc = SceneLoader::ReadJsonFile(path, error);
  if (!doc || !doc->is_object() || !(*doc)["scenes"].is_array()) {
    Log::Error("In: " + path.string() +
               " error: " + (doc ? "expected {\"scenes\": [...]}" : error));
    return false;
  }
  buildList_.clear();
  // A bad entry keeps its slot, so the scenes after it keep their numbers.
  for (auto& s : (*doc)["scenes"]) {
    bool ok = s.is_string() && !s.get_ref<const std::string&>().empty();
    // A scene name is a plain name like a template's: "../x" or "/x" would read outside Scenes/.
    bool safe = ok && SceneLoader::SafeTemplateName(s.get_ref<const std::string&>());
    if (!safe)
      Log::Error("In: " + path.string() + " error: scenes[" + std::to_string(buildList_.size()) +
                 "]: " +
                 (ok ? "a scene name may not leave the Scenes folder: " + s.dump()
                     : std::string("expected a scene name")));
    ok = safe;
    buildList_.push_back(ok ? s.get<std::string>() : std::string());
  }
  return true;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

SceneInfo SceneManager::GetActiveScene() const { return {active_->name(), active_->buildIndex()}; }

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  if (buildList_[size_t(buildIndex)].empty()) {
    Log::Error("SceneManager: build index " + std::to_string(buildIndex) +
               " has no scene (its build list entry is bad)");
    return false;
  }
  auto p = std::make_unique<PendingLoad>();
  p->name = buildList_[size_t(buildIndex)];
  p->buildIndex = buildIndex;
  if (pending_ && pending_->op && !pending_->op->isDone) {
    // Whoever waits on the replaced load (a loading screen) must learn that it ended.
    Log::Warning("SceneManager: background load of '" + pending_->name + "' replaced by '" +
                 p->name + "'");
    pending_->op->cancelled = true;
    pending_->op->isDone = true;
  }
  pending_ = std::move(p);
  return true;
}

bool SceneManager::LoadScene(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("SceneManager: scene '" + std::string(name) + "' is not in the build list");
    return false;
  }
  return LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (!LoadScene(buildIndex)) return nullptr;
  auto& p = *pending_;
  p.op = std::make_shared<AsyncOperation>();
  p.job = std::make_unique<SceneLoadJob>(*loader_, resources_, loader_->ScenePath(p.name), true);
  return p.op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("SceneManager: scene '" + std::string(name) + "' is not in the build list");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

void SceneManager::ProcessLoads() {
  loader_->ProcessInstantiations();
  if (!pending_) return;
  auto& p = *pending_;
  std::optional<nlohmann::json> doc;
  std::vector<std::unique_ptr<SceneObject>> roots;
  if (p.op) {
    if (!p.built) {
      p.built = p.job->Step(SliceBudget::ForFrame());
      p.op->progress = std::max(p.op->progress, std::min(0.9f, 0.9f * p.job->progress()));
      if (p.built && !p.job->failed()) p.op->progress = 0.9f;
      return;  // a frame that built objects does not activate them too
    }
    if (p.job->failed()) {
      p.error = p.job->error();
    } else {
      if (!p.imagesReady) {
        bool worked = false;
        p.imagesReady =
            !prepareImage ||
            p.job->PrepareImages(prepareImage, SliceBudget::ForFrame().deadline(), worked);
        if (worked || !p.imagesReady) return;  // like a build slice, not in the activating frame
      }
      // The scene's sounds decode on threads of their own; it starts once they are in.
      if (!p.op->allowSceneActivation || !p.job->SoundsDecoded()) return;
      roots = p.job->TakeRoots();
    }
  } else {
    doc = SceneLoader::ReadJsonFile(loader_->ScenePath(p.name), p.error);
  }
  auto load = std::move(pending_);
  std::string file = loader_->ScenePath(load->name).string();
  if (load->op ? load->job->failed() : !doc) {
    Log::Error("In: " + file + " error: " + load->error);
    if (load->op) {
      load->op->failed = true;
      load->op->isDone = true;
    }
    return;
  }
  if (doc) roots = loader_->BuildScene(*doc, file);
  ActivateScene(std::make_unique<Scene>(load->name, load->buildIndex), std::move(roots),
                load->job ? load->job->sounds() : std::vector<std::string>{});
  if (load->op) {
    load->op->progress = 1;
    load->op->isDone = true;
  }
}

void SceneManager::LoadSceneFromJson(const std::string& name, int buildIndex,
                                     const std::string& json, const std::string& file) {
  std::string error;
  auto doc = ParseJson(json, &error);
  if (!doc) {
    Log::Error("In: " + file + " error: " + error);
    doc = nlohmann::json{{"objects", nlohmann::json::array()}};
  }
  ActivateScene(std::make_unique<Scene>(name, buildIndex), loader_->BuildScene(*doc, file));
}

void SceneManager::LoadEmptyScene(const std::string& name, int buildIndex) {
  ActivateScene(std::make_unique<Scene>(name, buildIndex), {});
}

void SceneManager::UnloadActive() {
  auto* prev = gCurrent;
  gCurrent = this;
  // Roots made by teardown hooks join the dying scene unwoken and are freed with it.
  active_->unloading_ = true;
  // Last root first: each one then leaves from the end of the list, so unload stays linear.
  auto roots = active_->roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(**it);
  gCurrent = prev;
}

void SceneManager::ActivateScene(std::unique_ptr<Scene> scene,
                                 std::vector<std::unique_ptr<SceneObject>> roots,
                                 const std::vector<std::string>& sounds) {
  if (teardown_ > 0) {
    // Unloading under a dying object's hooks would free the objects those hooks run on.
    Log::Error("SceneManager: scene '" + scene->name() +
               "' not loaded: called while objects are being destroyed");
    return;
  }
  UnloadActive();
  // What only the old scene used goes with it; the disk has it when it is needed again.
  if (resources_) {
    const auto gone = resources_->ReleaseUnusedPictures();
    if (imagesGone && !gone.empty()) imagesGone(gone);
  }
  if (Engine::audio) Engine::audio->ReleaseUnused(sounds);
  ++activations_;
  active_ = std::move(scene);
  for (auto& r : roots) {
    r->scene_ = active_.get();
    r->RefreshHierarchy();
    active_->roots_.push_back(std::move(r));
  }
  for (auto* r : active_->roots())
    if (r->activeSelf() && !r->destroyPending_) OnObjectActivated(*r);
  try {
    sceneLoaded.Raise(GetActiveScene());
  } catch (const std::exception& e) {
    Log::Error("SceneManager: a scene-loaded listener threw: " + std::string(e.what()));
  } catch (...) {
    Log::Error("SceneManager: a scene-loaded listener threw");
  }
}

SceneObject* SceneManager::AttachBuilt(std::unique_ptr<SceneObject> obj, SceneObject* parent) {
  auto* raw = obj.get();
  raw->Attach(std::move(obj), parent, parent ? nullptr : active_.get());
  if (raw->activeInHierarchy() && !raw->dying()) OnObjectActivated(*raw);
  return raw;
}

void SceneManager::Track(Component& c) {
  liveIndex_[&c] = live_.size();
  live_.push_back(&c);
}

void SceneManager::Forget(Component& c) {
  if (auto it = liveIndex_.find(&c); it != liveIndex_.end()) {
    live_[it->second] = nullptr;
    liveIndex_.erase(it);
    liveDirty_ = true;
  }
  // Only a component that has not started can wait for its first-frame call; its slot says
  // where, so that dropping many at once stays linear.
  if (!c.started_ && c.startSlot_ < pendingStart_.size() && pendingStart_[c.startSlot_] == &c)
    pendingStart_[c.startSlot_] = nullptr;
}

void SceneManager::ActivateComponent(Component& c) {
  if (c.destroyed() || c.object_->dying()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Track(c);
    SafeCall(c, "Awake", &Component::Awake);
  }
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyed() && !c.object_->dying() &&
      c.object_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    SafeCall(c, "OnEnable", &Component::OnEnable);
    // Queued once: a component enabled again before its start keeps its place.
    const bool queued = c.startSlot_ < pendingStart_.size() && pendingStart_[c.startSlot_] == &c;
    if (!c.started_ && !queued) {
      c.startSlot_ = pendingStart_.size();
      pendingStart_.push_back(&c);
    }
  }
}

void SceneManager::DeactivateComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  SafeCall(c, "OnDisable", &Component::OnDisable);
}

namespace {
// Hooks may add, move or destroy objects; walks go over what was there when they began.
std::vector<Handle<Component>> ComponentsOf(const SceneObject& o) {
  std::vector<Handle<Component>> out;
  out.reserve(o.components().size());
  for (auto& c : o.components()) out.emplace_back(c.get());
  return out;
}
std::vector<Handle<SceneObject>> ChildrenOf(const SceneObject& o) {
  std::vector<Handle<SceneObject>> out;
  out.reserve(size_t(o.childCount()));
  for (int i = 0; i < o.childCount(); ++i) out.emplace_back(o.GetChild(i));
  return out;
}
}  // namespace

void SceneManager::OnObjectActivated(SceneObject& o) {
  auto handle = Handle<SceneObject>(&o);
  auto still = [&] { return handle && o.activeInHierarchy() && !o.destroyed() && !o.dying(); };
  for (auto& h : ComponentsOf(o)) {
    if (!still()) return;
    if (auto* c = h.get(); c && c->object_ == &o) ActivateComponent(*c);
  }
  for (auto& h : ChildrenOf(o)) {
    if (!still()) return;
    auto* ch = h.get();
    if (ch && ch->parent_ == &o && ch->activeSelf_ && !ch->destroyed()) OnObjectActivated(*ch);
  }
}

void SceneManager::OnObjectDeactivated(SceneObject& o) {
  auto& runner = SequenceRunner::Current();
  for (auto& h : ComponentsOf(o)) {
    auto* c = h.get();
    if (!c || c->object_ != &o) continue;
    DeactivateComponent(*c);
    runner.StopOwned(c);
  }
  for (auto& h : ChildrenOf(o))
    if (auto* ch = h.get(); ch && ch->parent_ == &o && ch->activeSelf_) OnObjectDeactivated(*ch);
}

void SceneManager::QueueDestroy(SceneObject& o) {
  if (o.destroyMarked_ || o.destroyPending_) return;
  o.destroyMarked_ = true;
  o.RefreshHierarchy();
  destroyObjects_.emplace_back(&o);
}

void SceneManager::QueueDestroy(Component& c) {
  if (c.destroyMarked_ || c.destroyPending_) return;
  c.destroyMarked_ = true;
  destroyComponents_.emplace_back(&c);
}

void SceneManager::DestroyComponentNow(Component& c) {
  if (c.destroyPending_) return;
  ++teardown_;
  auto& runner = SequenceRunner::Current();
  bool wasAwoken = c.awoken_;
  c.destroyPending_ = true;  // before OnDisable, so nothing there can enable it again
  DeactivateComponent(c);
  runner.StopOwned(&c);
  runner.StopOwned(&c.invokeOwner_);
  if (wasAwoken) SafeCall(c, "OnDestroy", &Component::OnDestroy);
  runner.StopOwned(&c);  // OnDestroy may have started one
  runner.StopOwned(&c.invokeOwner_);
  Forget(c);
  c.life_->alive = false;
  --teardown_;
}

void SceneManager::DestroyNow(SceneObject& o, std::vector<SceneObject*>* freed) {
  if (!o.life_->alive || o.destroyPending_) return;  // freed, or its teardown is under way
  ++teardown_;
  bool wasActive = o.activeInHierarchy();
  // Snapshots, taken with the whole subtree marked first: hooks below can neither re-enable
  // a dying object nor move one out. Objects they add under it are freed with it, never woken.
  std::vector<SceneObject*> subtree{&o};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (auto& ch : subtree[i]->children_) subtree.push_back(ch.get());
  for (auto* n : subtree) n->destroyPending_ = true;
  o.RefreshHierarchy();
  // Disable calls for the whole subtree first, then destroy calls, then free.
  if (wasActive) DeactivateTree(o);
  for (auto* n : subtree)
    for (size_t i = 0; i < n->components_.size(); ++i) DestroyComponentNow(*n->components_[i]);
  for (auto* n : subtree) n->life_->alive = false;
  if (freed)
    freed->push_back(&o);
  else
    auto owned = o.Detach();  // freed here, with its children and components
  --teardown_;
}

// Takes a frame's dead objects out of their sibling lists in one pass per list: one by one,
// clearing a long list costs the square of its length. Only objects under living parents are
// taken out; the rest go with their dead ancestor, which is itself under a living one.
void SceneManager::FreeDestroyed(std::vector<SceneObject*>& objects) {
  auto underLiving = [](const SceneObject* o) {
    for (auto* p = o->parent_; p; p = p->parent_)
      if (!p->life_->alive) return false;
    return true;
  };
  std::vector<std::vector<std::unique_ptr<SceneObject>>*> lists;
  for (auto* o : objects) {
    if (!underLiving(o)) continue;
    auto* list = o->parent_ ? &o->parent_->children_ : &o->scene_->roots_;
    if (std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
  }
  objects.clear();
  for (auto* list : lists) {
    // Moved out first: freeing runs destructors, which must not see a half-compacted list.
    std::vector<std::unique_ptr<SceneObject>> dead;
    size_t kept = 0;
    for (auto& p : *list) {
      if (p->life_->alive)
        (*list)[kept++] = std::move(p);
      else
        dead.push_back(std::move(p));
    }
    list->resize(kept);
    for (auto& d : dead) {
      d->parent_ = nullptr;
      d->scene_ = nullptr;
    }
  }
}

void SceneManager::DeactivateTree(SceneObject& o) {
  auto& runner = SequenceRunner::Current();
  for (size_t i = 0; i < o.components_.size(); ++i) {
    DeactivateComponent(*o.components_[i]);
    runner.StopOwned(o.components_[i].get());
  }
  for (size_t i = 0; i < o.children_.size(); ++i)
    if (o.children_[i]->activeSelf_) DeactivateTree(*o.children_[i]);
}

void SceneManager::ProcessDestroys() {
  // A destroy call may queue more; keep going until none are left.
  for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty());
       ++round) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& h : comps) {
      auto* c = h.get();
      if (!c || c->destroyPending_) continue;
      Handle<SceneObject> owner = c->object_;
      DestroyComponentNow(*c);
      if (!owner) continue;
      auto& list = owner->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                 list.end());
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    std::vector<SceneObject*> freed;
    for (auto& h : objs)
      if (auto* o = h.get()) DestroyNow(*o, &freed);
    FreeDestroyed(freed);
  }
  CompactLive();
}

void SceneManager::CompactLive() {
  if (!liveDirty_) return;
  std::erase(live_, nullptr);
  for (size_t i = 0; i < live_.size(); ++i) liveIndex_[live_[i]] = i;
  liveDirty_ = false;
}

template <class Fn>
void SceneManager::ForEachLive(Fn&& fn) {
  const size_t n = live_.size();  // components made during the pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) fn(*c);
  }
}

void SceneManager::RunStarts() {
  for (int round = 0; round < kMaxStartRounds && !pendingStart_.empty(); ++round) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto* c : batch) {
      if (!c || c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled again
      c->started_ = true;
      SafeCall(*c, "Start", &Component::Start);
    }
  }
}

void SceneManager::RunUpdates() {
  ForEachLive([](Component& c) { SafeCall(c, "Update", &Component::Update); });
}

void SceneManager::RunLateUpdates() {
  ForEachLive([](Component& c) { SafeCall(c, "LateUpdate", &Component::LateUpdate); });
}

template <class Fn>
void SceneManager::ForEachEnabled(const char* hook, Fn&& fn) {
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    auto* c = live_[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      fn(*c);
    } catch (const std::exception& e) {
      Log::Error(c->typeName() + "." + hook + " threw: " + e.what());
    } catch (...) {
      Log::Error(c->typeName() + "." + hook + " threw");
    }
  }
}

void SceneManager::ApplicationFocus(bool focused) {
  ForEachEnabled("OnApplicationFocus", [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void SceneManager::ApplicationPause(bool paused) {
  ForEachEnabled("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

size_t SceneManager::liveComponentCount() const {
  return static_cast<size_t>(
      std::count_if(live_.begin(), live_.end(), [](auto* c) { return c != nullptr; }));
}

}  // namespace hr
