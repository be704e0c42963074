/*
 * Duplicates a live object tree in two passes. Copy first builds the new objects and empty
 * components, noting in the Job which copy belongs to which source path and component. Clone then
 * sends the fields of each component pair through JSON and collects the references met on the way.
 * Those are bound last, and the finished tree goes to the scene manager.
 */
#include "platform/scene/ObjectCloner.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonFieldReader.h"
#include "platform/scene/JsonFieldWriter.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace hr {
namespace {

struct PendingRef {
  std::string path;
  std::function<void(SceneObject*)> bind;
  std::string where;
};

}  // namespace

struct ObjectCloner::Job {
  std::string file;
  Resources* resources = nullptr;
  std::map<std::string, SceneObject*, std::less<>> copies;  // source path -> its copy (first wins)
  std::vector<std::pair<const Component*, Component*>> components;
  std::vector<PendingRef> refs;
};

namespace {

void CopyTransform(const SceneObject& from, SceneObject& to) {
  const Transform& f = from.transform();
  Transform& t = to.transform();
  if (const auto* fr = from.rect()) {
    auto* tr = to.rect();
    tr->anchorMin = fr->anchorMin;
    tr->anchorMax = fr->anchorMax;
    tr->pivot = fr->pivot;
    tr->anchoredPosition = fr->anchoredPosition;
    tr->sizeDelta = fr->sizeDelta;
    // Only z comes from the source here; x and y stay as the copy's own rect reports them.
    tr->setLocalPosition({tr->localPosition().x, tr->localPosition().y, fr->z()});
  } else {
    t.setLocalPosition(f.localPosition());
  }
  t.setLocalRotation(f.localRotation());
  t.setLocalScale(f.localScale());
}

// Field values travel as they would through a scene file; references wait for the whole tree.
void CopyFields(const Component& from, Component& to, ObjectCloner::Job& job) {
  JsonFieldWriter writer;
  // Fields takes a non-const component because the same function also reads; the writer runs just
  // the write callbacks.
  const_cast<Component&>(from).Fields(writer);
  FieldContext ctx;
  ctx.file = job.file;
  ctx.objectPath = to.gameObject().path();
  ctx.component = from.typeName();
  ctx.resources = job.resources;
  ctx.deferRef = [&job](std::string path, std::function<void(SceneObject*)> bind,
                        std::string where) {
    job.refs.push_back({std::move(path), std::move(bind), std::move(where)});
  };
  JsonFieldReader reader(writer.result, ctx);
  to.Fields(reader);
}

// For "A/B/C" this tries the roots named "A" and looks for "B/C" below them. A root without that
// descendant does not end the search, since a later root may share its name.
SceneObject* FindAnywhere(std::string_view path) {
  auto slash = path.find('/');
  auto first = path.substr(0, slash);
  for (auto* root : SceneObject::LoadedRoots()) {
    if (root->name() != first || root->destroyed()) continue;
    auto* hit = slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
    if (hit) return hit;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<SceneObject> ObjectCloner::Copy(const SceneObject& from, SceneObject* parent,
                                                Job& job) {
  auto o = std::make_unique<SceneObject>(from.name_, from.rect() != nullptr);
  o->tag_ = from.tag_;
  o->activeSelf_ = from.activeSelf_;
  o->parent_ = parent;  // temporary, so rect parents and paths read right while copying
  o->RefreshHierarchy();
  CopyTransform(from, *o);
  // Siblings with the same name have the same path, so a reference to that path goes to the first
  // one's copy.
  job.copies.try_emplace(from.path(), o.get());
  for (auto& c : from.components_) {
    if (c->destroyed()) continue;
    std::string type = c->typeName();
    std::unique_ptr<Component> made;
    try {
      made = ComponentRegistry::Create(type);
    } catch (...) {
      made = nullptr;
    }
    if (!made) {
      Log::Error(job.file + ": object '" + Log::Name(from.path()) + "': " + Log::Name(type) +
                 ": could not be made, not copied");
      continue;
    }
    made->object_ = o.get();
    made->enabled_ = c->enabled_;
    // The pair stays valid after the move below, which hands over ownership but leaves the
    // component where it is.
    job.components.emplace_back(c.get(), made.get());
    o->components_.push_back(std::move(made));
  }
  for (auto& ch : from.children_)
    if (!ch->destroyed()) o->children_.push_back(Copy(*ch, o.get(), job));
  return o;
}

SceneObject* ObjectCloner::Clone(const SceneObject& original, SceneObject* parent) {
  auto* m = SceneManager::Current();
  if (!m || original.destroyed() || original.dying() || (parent && parent->dying())) {
    Log::Error("SceneObject: '" + Log::Name(original.path()) +
               "' cannot be copied while being destroyed");
    return nullptr;
  }
  Job job;
  job.file = "copy of '" + Log::Name(original.path()) + "'";
  job.resources = m->loader().resources();
  auto copy = Copy(original, parent, job);
  for (auto& [from, to] : job.components) {
    size_t refs = job.refs.size();
    try {
      CopyFields(*from, *to, job);
    } catch (...) {
      Log::Error(job.file + ": " + from->typeName() + ": its fields could not be copied");
      // Drops the references this component had queued, so none of its binds run. The component
      // itself stays in the copy with whatever was read before the throw.
      job.refs.resize(refs);
    }
  }
  std::string root = original.path();
  for (auto& r : job.refs) {
    SceneObject* hit = nullptr;
    // The slash keeps lookalikes out: when copying "UI/Panel", "UI/Panel/Icon" is looked up among
    // the copies, while "UI/Panel2" is searched for in the loaded scenes.
    if (r.path == root || r.path.starts_with(root + "/")) {
      auto it = job.copies.find(r.path);
      hit = it == job.copies.end() ? nullptr : it->second;
    } else {
      hit = FindAnywhere(r.path);
    }
    if (!hit) Log::Error(r.where + ": dangling reference '" + r.path + "'");
    // Bind runs for a dangling reference too, with null.
    r.bind(hit);
  }
  // The parent was set just for copying; AttachBuilt receives the tree detached, with the real
  // parent as an argument.
  copy->parent_ = nullptr;
  copy->name_ += "(Clone)";
  return m->AttachBuilt(std::move(copy), parent);
}

}  // namespace hr
