/*
 * Keeps a tree of named nodes that can be searched, switched on and off, moved and marked for
 * destruction. A placed node is owned by one list, its parent's children_ or a scene's roots_, and
 * changes lists by Detach followed by Attach. Active and destroyed state is cached from the parent
 * chain, so a change of own flags or place must be followed by RefreshHierarchy. Hooks are a
 * separate step: the caller notes the old active state, makes the change, then has
 * UpdateHierarchyActive tell the SceneManager if it differs.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/ObjectCloner.h"
#include "platform/scene/SceneManager.h"

namespace hr {
namespace {

// Empty parts are dropped: "/A//B/" gives A and B, "/" gives nothing. The parts are views into the
// caller's string.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    auto slash = path.find('/');
    auto part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// Does `o` (named parts.back()) have ancestors matching the preceding parts, nearest first?
bool MatchesUpward(const SceneObject* o, const std::vector<std::string_view>& parts,
                   bool anchored) {
  for (size_t i = parts.size(); i-- > 0;) {
    if (!o || o->name() != parts[i]) return false;
    o = o->parent();
  }
  // By now `o` is the parent of the first named part. For "/A/B" and an object at Root/A/B that is
  // Root, so the anchored match fails, while plain "A/B" succeeds.
  return !anchored || o == nullptr;
}

// Depth first, a parent before its children. An inactive object ends its whole branch, since
// nothing below it can be active.
template <class Fn>
SceneObject* Search(SceneObject* o, bool activeOnly, Fn&& match) {
  if (activeOnly && !o->activeInHierarchy()) return nullptr;
  if (match(o)) return o;
  for (int i = 0; i < o->childCount(); ++i)
    if (auto* r = Search(o->GetChild(i), activeOnly, match)) return r;
  return nullptr;
}

}  // namespace

SceneObject::SceneObject(std::string name, bool rectTransform) : name_(std::move(name)) {
  if (rectTransform)
    transform_ = std::make_unique<RectTransform>(*this);
  else
    transform_ = std::make_unique<Transform>(*this);
}

SceneObject::~SceneObject() { life_->alive = false; }

SceneObject* SceneObject::Create(std::string name, SceneObject* parent, bool rectTransform) {
  auto* m = SceneManager::Current();
  if (!m) {
    Log::Error("SceneObject: no scene manager to create '" + name + "' in");
    return nullptr;
  }
  auto obj = std::make_unique<SceneObject>(std::move(name), rectTransform);
  auto* raw = obj.get();
  raw->Attach(std::move(obj), parent, parent ? nullptr : &m->activeScene());
  return raw;
}

SceneObject* SceneObject::Instantiate(const SceneObject& original, SceneObject* parent) {
  return ObjectCloner::Clone(original, parent);
}

std::vector<SceneObject*> SceneObject::LoadedRoots() {
  std::vector<SceneObject*> out;
  auto* m = SceneManager::Current();
  if (!m) return out;
  out = m->activeScene().roots();
  auto keep = m->persistentScene().roots();
  out.insert(out.end(), keep.begin(), keep.end());
  return out;
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
  auto parts = SplitPath(nameOrPath);
  if (parts.empty()) return nullptr;
  for (auto* r : LoadedRoots()) {
    auto* hit = Search(r, true, [&](SceneObject* o) {
      return o->name() == parts.back() && MatchesUpward(o, parts, anchored);
    });
    if (hit) return hit;
  }
  return nullptr;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  for (auto* r : LoadedRoots())
    if (auto* hit = Search(r, true, [&](SceneObject* o) { return o->tag() == tag; })) return hit;
  return nullptr;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  for (auto* r : LoadedRoots())
    Search(r, true, [&](SceneObject* o) {
      // Returning false even on a match keeps Search going through the rest of the tree.
      if (o->tag() == tag) out.push_back(o);
      return false;
    });
  return out;
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (auto* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before RefreshHierarchy overwrites the cached flag. Under an inactive parent both
  // readings are false, so no hooks run.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  RefreshHierarchy();
  UpdateHierarchyActive(was);
}

void SceneObject::RefreshHierarchy() {
  const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  const bool gone =
      destroyMarked_ || destroyPending_ || (parent_ && parent_->destroyedInHierarchy_);
  if (active == activeInHierarchy_ && gone == destroyedInHierarchy_) return;  // nothing below moves
  activeInHierarchy_ = active;
  destroyedInHierarchy_ = gone;
  for (auto& c : children_) c->RefreshHierarchy();
}

// Climbs to the root because scene_ is set there alone. destroyMarked_ does not count: an object
// merely marked by Destroy() is not dying yet.
bool SceneObject::dying() const {
  const SceneObject* o = this;
  for (; o->parent_; o = o->parent_)
    if (o->destroyPending_) return true;
  return o->destroyPending_ || (o->scene_ && o->scene_->unloading_);
}

void SceneObject::UpdateHierarchyActive(bool wasActive) {
  bool now = activeInHierarchy();
  // A marked object still gets its calls when switched off, but none when switched on.
  if (wasActive == now || dying() || (now && destroyed())) return;
  auto* m = SceneManager::Current();
  if (!m) return;
  if (now)
    m->OnObjectActivated(*this);
  else
    m->OnObjectDeactivated(*this);
}

Scene* SceneObject::scene() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

std::vector<SceneObject*> SceneObject::children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

// Takes the first match at each level and does not go back: with two children named A, of which
// just the second holds B, "A/B" finds nothing.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* o = this;
  for (auto part : SplitPath(path)) {
    const SceneObject* next = nullptr;
    for (auto& c : o->children_)
      if (c->name_ == part && !c->destroyPending_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    o = next;
  }
  return const_cast<SceneObject*>(o);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (auto* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

// The object must be in a parent's or scene's list. The caller receives sole ownership, and the
// cached flags stay as they were until Attach refreshes them.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  // From the back: teardown and most destroys take the newest objects first.
  auto rit =
      std::find_if(siblings.rbegin(), siblings.rend(), [this](auto& p) { return p.get() == this; });
  // base() lies one past the found element in forward order: for B in [A, B, C] it is at C, and
  // prev steps back to B.
  auto it = std::prev(rit.base());
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  scene_ = nullptr;
  return self;
}

// `scene` is ignored under a parent and must not be null without one. A negative or too large
// index appends. Hooks are left to the caller.
void SceneObject::Attach(std::unique_ptr<SceneObject> self, SceneObject* parent, Scene* scene,
                         int index) {
  parent_ = parent;
  scene_ = parent ? nullptr : scene;
  auto& siblings = parent ? parent->children_ : scene->roots_;
  if (index < 0 || index > static_cast<int>(siblings.size()))
    index = static_cast<int>(siblings.size());
  siblings.insert(siblings.begin() + index, std::move(self));
  ++parentChanges_;
  RefreshHierarchy();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  // Moving an object below itself would close a cycle cut off from its scene.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  if (dying() || (parent && parent->dying())) {
    // Moved in, it would be freed with calls still due; moved out, it would live on half-dead.
    Log::Error("SceneObject: '" + Log::Name(path()) +
               "' cannot change parent while being destroyed");
    return;
  }
  bool was = activeInHierarchy();
  Vec3 worldPos = transform_->position();
  float worldRot = transform_->rotation();
  Vec3 worldScale = transform_->lossyScale();
  // Asked before Detach clears the links. A child moved to no parent thus becomes a root of the
  // scene it was already in.
  Scene* target = parent ? nullptr : scene();
  if (!target) target = &SceneManager::Current()->activeScene();
  auto self = Detach();
  Attach(std::move(self), parent, target);
  if (keepWorldPosition) {
    transform_->setRotation(worldRot);
    transform_->setLossyScale(worldScale);
    transform_->setPosition(worldPos);  // a rect transform moves its anchored position
  }
  // Comes last so that hooks see the object in its final place.
  UpdateHierarchyActive(was);
}

int SceneObject::siblingIndex() const {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

// The index counts the list without this object: A set to 1 in [A, B, C] gives [B, A, C]. The
// parent stays the same, so active state cannot change and no hooks are due.
void SceneObject::SetSiblingIndex(int index) {
  SceneObject* parent = parent_;
  Scene* sc = scene_;
  auto self = Detach();
  Attach(std::move(self), parent, sc, index);
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(-1); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void SceneObject::MakeRectTransform() {
  if (rect()) return;
  auto r = std::make_unique<RectTransform>(*this);
  r->anchoredPosition = {transform_->localPosition().x, transform_->localPosition().y};
  r->setLocalRotation(transform_->localRotation());
  r->setLocalScale(transform_->localScale());
  // Frees the old transform, so references taken from transform() earlier dangle after this.
  transform_ = std::move(r);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> c) {
  c->object_ = this;
  auto* raw = c.get();
  components_.push_back(std::move(c));
  // The component is stored and linked first, so its creation calls can already reach it through
  // GetComponent. `raw` stays valid even if a hook adds components and the list reallocates.
  if (activeInHierarchy() && !dying() && !destroyed())
    if (auto* m = SceneManager::Current()) m->ActivateComponent(*raw);
  return raw;
}

void SceneObject::Destroy() {
  // True under a marked parent too, so a repeated request, or one for a child of a marked object,
  // is dropped.
  if (destroyed()) return;
  if (auto* m = SceneManager::Current()) m->QueueDestroy(*this);
}

void SceneObject::DontDestroyOnLoad() {
  auto* m = SceneManager::Current();
  if (!m || dying() || root()->scene_ == &m->persistentScene()) return;
  // Only this object and its children are kept, never its parent and siblings.
  if (parent_) SetParent(nullptr, true);
  // Hooks run by SetParent may have given it a parent again; it is then left there.
  if (parent_) return;
  auto self = Detach();
  Attach(std::move(self), nullptr, &m->persistentScene());
}

// A copy of the list, so a caller's loop survives roots being added or moved; the pointers own
// nothing.
std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

}  // namespace hr
