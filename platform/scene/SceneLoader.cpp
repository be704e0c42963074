/*
 * Builds object trees from JSON scenes and templates. Scenes go through BeginSlices and
 * BuildSlice, which work off an explicit stack so that the work can pause between objects;
 * templates are built by recursion through BuildObject. Both share MakeObject, which starts from a
 * template or a blank object and lays the record's own fields and components over it. References
 * are collected in a Build and bound by ResolveRefs once the tree they belong to is complete.
 * Parsed templates are cached in the loader, and asynchronous instantiation fills that cache in
 * the background before building.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/base/FileText.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonFieldReader.h"
#include "platform/scene/SceneLoadJob.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace hr {

// Bookkeeping for one file's build. Each nested template gets a Build of its own, so its
// references resolve within that instance and not in the file that names it.
struct SceneLoader::Build {
  std::string file;
  struct Ref {
    SceneObject* from;
    std::string path;
    std::function<void(SceneObject*)> bind;
    std::string where;
  };
  std::vector<Ref> refs;
  int errors = 0;
  std::vector<std::string> templates;  // the templates being built, outermost first
};

namespace {
// The outermost object has depth 0 and the test is "greater than", so depths 0 to 64 are accepted.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxTemplateDepth = 8;
const char* kObjectKeys[] = {"name",     "tag",   "active", "template",   "position",
                             "rotation", "scale", "rect",   "components", "children"};
}  // namespace

SceneLoader::SceneLoader(std::filesystem::path contentRoot, Resources* resources)
    : contentRoot_(std::move(contentRoot)), resources_(resources) {}

std::optional<nlohmann::json> SceneLoader::ReadJsonFile(const std::filesystem::path& file,
                                                        std::string& error) {
  auto text = ReadFileText(file, kMaxFileBytes, &error);
  if (!text) return std::nullopt;
  return ParseJson(*text, &error);
}

std::filesystem::path SceneLoader::ScenePath(std::string_view name) const {
  return contentRoot_ / "Scenes" / (std::string(name) + ".json");
}

std::filesystem::path SceneLoader::TemplatePath(std::string_view name) const {
  return TemplateDir() / (std::string(name) + ".json");
}

// Returns the cached document, reading the file on first use. The documents are held by pointer,
// so a returned address stays good when the map grows.
const nlohmann::json* SceneLoader::TemplateDoc(std::string_view name) {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    std::unique_ptr<const nlohmann::json> doc;
    if (SafeTemplateName(name)) {
      std::string error;
      auto path = TemplatePath(name);
      if (std::filesystem::exists(path)) {
        if (auto read = ReadJsonFile(path, error))
          doc = std::make_unique<const nlohmann::json>(std::move(*read));
        else
          Log::Error("In: " + path.string() + " error: " + error);
      }
    }
    // A null document is cached as well: a missing or broken template is looked for once, and
    // later calls return null without another read or log line.
    it = templates_.emplace(std::string(name), std::move(doc)).first;
  }
  return it->second.get();
}

bool SceneLoader::SafeTemplateName(std::string_view name) {
  // Template names are plain names; anything else would reach outside the folder.
  return !name.empty() && name.find("..") == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.front() != '/';
}

void SceneLoader::AdoptTemplate(std::string_view name, nlohmann::json doc) {
  // The first document under a name stays. Replacing it would free JSON that a build in progress
  // may still point into.
  if (SafeTemplateName(name) && !templates_.contains(name))
    templates_.emplace(std::string(name), std::make_unique<const nlohmann::json>(std::move(doc)));
}

bool SceneLoader::TemplateExists(std::string_view name) { return TemplateDoc(name) != nullptr; }

std::vector<std::unique_ptr<SceneObject>> SceneLoader::BuildScene(const nlohmann::json& doc,
                                                                  const std::string& file) {
  // Built at once, through the same steps as a background load.
  auto slices = BeginSlices(std::shared_ptr<const nlohmann::json>(&doc, [](auto*) {}), file);
  BuildSlice(*slices, SliceBudget::Unlimited());
  return TakeRoots(*slices);
}

// State of a build that pauses between slices. Tasks hold raw pointers into doc and to parents
// already made, so doc must stay alive and unchanged until done is set.
struct SceneLoader::SliceBuild {
  struct Task {
    const nlohmann::json* j;
    SceneObject* parent;
    int depth;
    size_t parentParts;  // the parent's children that came with its template
  };
  std::shared_ptr<const nlohmann::json> doc;
  Build b;
  std::vector<Task> stack;  // next object on top; a parent's children follow it in order
  std::vector<std::unique_ptr<SceneObject>> roots;
  size_t built = 0, total = 0;
  bool done = false;
};

// Counts the records in the file itself, for progress; objects that templates bring along are not
// included. Entries that are not objects count too, since BuildSlice also spends a task on them.
size_t SceneLoader::CountObjects(const nlohmann::json& doc) {
  size_t n = 0;
  const nlohmann::json* objects =
      doc.is_object() && doc.contains("objects") ? &doc["objects"] : nullptr;
  if (!objects || !objects->is_array()) return 0;
  std::vector<const nlohmann::json*> open{objects};
  while (!open.empty()) {
    const nlohmann::json* list = open.back();
    open.pop_back();
    for (auto& j : *list) {
      ++n;
      if (!j.is_object()) continue;
      if (auto ch = j.find("children"); ch != j.end() && ch->is_array()) open.push_back(&*ch);
    }
  }
  return n;
}

std::shared_ptr<SceneLoader::SliceBuild> SceneLoader::BeginSlices(
    std::shared_ptr<const nlohmann::json> doc, std::string file) {
  auto s = std::make_shared<SliceBuild>();
  s->doc = std::move(doc);
  s->b.file = std::move(file);
  const nlohmann::json& d = *s->doc;
  const nlohmann::json* objects = d.is_object() && d.contains("objects") ? &d["objects"] : nullptr;
  if (!objects || !objects->is_array()) {
    Log::Error(s->b.file + ": expected {\"objects\": [...]}");
    ++errors_;
    // A file without an object list is a finished build with no roots and one error, so callers
    // need no separate failure path.
    s->done = true;
    return s;
  }
  s->total = CountObjects(d);
  // Pushed in reverse so the first record is popped first. For roots A and B, where A has children
  // C and D, the order is A, C, D, B, which is the order of the document.
  for (size_t i = objects->size(); i-- > 0;) s->stack.push_back({&(*objects)[i], nullptr, 0, 0});
  return s;
}

bool SceneLoader::BuildSlice(SliceBuild& s, SliceBudget budget) {
  if (s.done) return true;
  for (bool first = true; !s.stack.empty(); first = false) {
    // At least one object per slice, so a late frame still moves the load on.
    if (!first && budget.Spend()) return false;
    SliceBuild::Task t = s.stack.back();
    s.stack.pop_back();
    ++s.built;
    // A record that matches a child from the parent's template changes that child. Its whole
    // subtree is handled in this one step by recursion and does not go through the stack.
    if (SceneObject* part = t.parent ? TemplatePart(*t.j, *t.parent, t.parentParts) : nullptr) {
      Guarded(s.b, [&] {
        ChangePart(*t.j, *part, s.b, t.depth);
        return std::unique_ptr<SceneObject>();
      });
      continue;
    }
    auto o = MakeGuarded(*t.j, t.parent, s.b, t.depth);
    // The children of a failed object are not pushed yet, so they are dropped with it while its
    // siblings go on.
    if (!o) continue;
    SceneObject* raw = o.get();
    // Taken before the file's own children are added, so this counts just those that came with a
    // template. TemplatePart later searches no further than this.
    const size_t parts = raw->children_.size();
    if (const nlohmann::json* list = ChildList(*t.j, *o, s.b))
      for (size_t i = list->size(); i-- > 0;)
        s.stack.push_back({&(*list)[i], raw, t.depth + 1, parts});
    // Moving the pointer does not move the object, so the raw parent pointers in the pushed tasks
    // remain valid.
    if (t.parent)
      t.parent->children_.push_back(std::move(o));
    else
      s.roots.push_back(std::move(o));
  }
  std::vector<SceneObject*> raw;
  for (auto& r : s.roots) raw.push_back(r.get());
  // Runs after the last object because a path may name one that comes later in the file.
  ResolveRefs(s.b, raw, false);
  errors_ += s.b.errors;
  s.done = true;
  return true;
}

float SceneLoader::SliceProgress(const SliceBuild& s) {
  // With 30 of 120 records built this is 0.25. Records below a changed template part or a failed
  // object are not counted as built, so 1 may be reached only through done.
  if (s.done || s.total == 0) return 1.f;
  return std::min(1.f, float(s.built) / float(s.total));
}

std::shared_ptr<const nlohmann::json> SceneLoader::TakeDocument(SliceBuild& s) {
  // Before done the stack still points into the document, so null is returned; a second call also
  // gives null.
  return s.done ? std::move(s.doc) : nullptr;
}

std::vector<std::unique_ptr<SceneObject>> SceneLoader::TakeRoots(SliceBuild& s) {
  for (auto& r : s.roots) r->parent_ = nullptr;
  return std::move(s.roots);
}

// Destroying the queued instantiations destroys their jobs, which needs SceneLoadJob as a complete
// type, and each job waits for its worker.
SceneLoader::~SceneLoader() = default;

// Starts reading a template in the background; ProcessInstantiations places the object later. With
// a refused name, built is called with null before this returns, so callers must be ready for a
// callback during the call.
std::shared_ptr<InstantiateOperation> SceneLoader::InstantiateAsync(
    std::string_view templateName, SceneObject* parent, std::function<void(SceneObject*)> built) {
  auto op = std::make_shared<InstantiateOperation>();
  if (!SafeTemplateName(templateName)) {
    Log::Error("SceneLoader: no template '" + std::string(templateName) + "'");
    op->failed = op->isDone = true;
    if (built) built(nullptr);
    return op;
  }
  Instancing i;
  i.name = std::string(templateName);
  i.parent = Handle<SceneObject>(parent);
  // Tells "no parent wanted" apart from "the parent has gone since": the handle gives null in both
  // cases.
  i.hasParent = parent != nullptr;
  // False means the job just fills the template cache; the object itself is made by Instantiate.
  i.job = std::make_unique<SceneLoadJob>(*this, resources_, TemplatePath(templateName), false);
  i.op = op;
  i.built = std::move(built);
  instancing_.push_back(std::move(i));
  return op;
}

void SceneLoader::ProcessInstantiations() {
  if (instancing_.empty()) return;
  auto pending = std::move(instancing_);  // building may start more
  instancing_.clear();
  for (auto& i : pending) {
    bool ready = i.job->Step(SliceBudget::ForFrame());
    // Held at 0.9 until the object exists, and the max keeps it from going back. A job at 0.5
    // shows as 0.45.
    i.op->progress = std::max(i.op->progress, std::min(0.9f, 0.9f * i.job->progress()));
    if (!ready) {
      instancing_.push_back(std::move(i));
      continue;
    }
    SceneObject* parent = i.parent.get();
    SceneObject* made = nullptr;
    // The parent may have been destroyed while the file was read. The request then ends as failed
    // instead of placing the object at the root.
    if (i.hasParent && (!parent || parent->destroyPending()))
      Log::Warning("SceneLoader: '" + i.name + "' not placed: its parent was destroyed");
    else
      made = Instantiate(i.name, parent);  // logs a missing or broken template
    i.op->result = Handle<SceneObject>(made);
    i.op->failed = made == nullptr;
    i.op->progress = 1;
    i.op->isDone = true;
    // Called last, so the callback sees the operation complete with its result set.
    if (i.built) i.built(made);
  }
}

// Builds the whole template in one go and hands it to the scene manager. The parent is passed into
// the build for paths and rect inheritance, but BuildObject returns the tree detached and
// AttachBuilt does the joining.
SceneObject* SceneLoader::Instantiate(std::string_view templateName, SceneObject* parent) {
  auto* m = SceneManager::Current();
  const nlohmann::json* doc = TemplateDoc(templateName);
  if (!doc || !m) {
    Log::Error("SceneLoader: no template '" + std::string(templateName) + "'");
    return nullptr;
  }
  Build b;
  b.file = TemplatePath(templateName).string();
  // The template's own name opens the chain, so a template that names itself further down is
  // caught as a cycle.
  b.templates.emplace_back(templateName);
  auto obj = BuildGuarded(TemplateRoot(*doc), parent, b);
  if (!obj) return nullptr;
  ResolveRefs(b, {obj.get()}, true);
  errors_ += b.errors;
  return m->AttachBuilt(std::move(obj), parent);
}

// Guards a whole tree: a throw anywhere in it that is not caught further in loses the entire tree.
// MakeGuarded covers one object, so a sliced scene loses just that object and the children below
// it.
std::unique_ptr<SceneObject> SceneLoader::BuildGuarded(const nlohmann::json& j, SceneObject* parent,
                                                       Build& b) {
  return Guarded(b, [&] { return BuildObject(j, parent, b, 0); });
}

std::unique_ptr<SceneObject> SceneLoader::MakeGuarded(const nlohmann::json& j, SceneObject* parent,
                                                      Build& b, int depth) {
  return Guarded(b, [&] { return MakeObject(j, parent, b, depth); });
}

// Runs one build step and turns a throw into a log line, one counted error and null. With 5
// references queued on entry and 8 at the throw, the last 3 are dropped because their binds belong
// to components that no longer exist.
template <class Fn>
std::unique_ptr<SceneObject> SceneLoader::Guarded(Build& b, Fn&& build) {
  // Nothing in a file may throw past the loader; binds of a dropped tree must not run.
  size_t refs = b.refs.size();
  try {
    return build();
  } catch (const std::exception& e) {
    Log::Error("In: " + b.file + " error: " + e.what());
  } catch (...) {
    Log::Error("In: " + b.file + " error: an object could not be built");
  }
  ++b.errors;
  b.refs.resize(refs);
  return nullptr;
}

// Accepts both forms of a template file: the object record under "object", or the record as the
// document itself.
const nlohmann::json& SceneLoader::TemplateRoot(const nlohmann::json& doc) {
  if (doc.is_object())
    if (auto it = doc.find("object"); it != doc.end()) return *it;
  return doc;
}

// Null stands for "no template named" as well as for a failure. MakeObject then starts from a
// blank object, so the record's other fields still take effect. Failures are counted through ctx,
// which the caller adds up.
std::unique_ptr<SceneObject> SceneLoader::BuildTemplate(const nlohmann::json& j,
                                                        SceneObject* parent, Build& b, int depth,
                                                        FieldContext& ctx) {
  auto t = j.find("template");
  if (t == j.end()) return nullptr;
  ctx.fieldPath = "template";
  if (!t->is_string()) {
    ctx.Error("expected a template name");
    return nullptr;
  }
  const std::string& name = t->get_ref<const std::string&>();
  if (auto at = std::find(b.templates.begin(), b.templates.end(), name); at != b.templates.end()) {
    std::string chain;
    // If A is being built, contains B, and B names A again, the message reads "template cycle: A
    // -> B -> A".
    for (; at != b.templates.end(); ++at) chain += *at + " -> ";
    ctx.Error("template cycle: " + chain + name);
    return nullptr;
  }
  // A scene starts with an empty chain, so eight templates may nest and the ninth is refused.
  // Instantiate has already used one of the eight.
  if (b.templates.size() >= kMaxTemplateDepth) {
    ctx.Error("templates nested too deeply at '" + name + "'");
    return nullptr;
  }
  const nlohmann::json* tdoc = TemplateDoc(name);
  if (!tdoc) {
    ctx.Error("no template '" + name + "'");
    return nullptr;
  }
  Build inner;
  inner.file = TemplatePath(name).string();
  inner.templates = b.templates;
  inner.templates.push_back(name);
  // The depth carries on from the instance, so nesting through templates counts towards the same
  // limit as nesting within a file.
  auto o = BuildObject(TemplateRoot(*tdoc), parent, inner, depth);
  // Resolved before the instance's own name and children are applied, so paths see the template as
  // it was written, even if the instance renames the root.
  if (o) ResolveRefs(inner, {o.get()}, true);
  b.errors += inner.errors;
  return o;
}

// Builds a record with all its descendants by recursion. The parent link is needed while building
// and cleared at the end; whoever places the result sets it again.
std::unique_ptr<SceneObject> SceneLoader::BuildObject(const nlohmann::json& j, SceneObject* parent,
                                                      Build& b, int depth) {
  auto o = MakeObject(j, parent, b, depth);
  if (!o) return nullptr;
  AddChildren(j, *o, b, depth);
  o->parent_ = nullptr;
  return o;
}

void SceneLoader::AddChildren(const nlohmann::json& j, SceneObject& o, Build& b, int depth) {
  const size_t parts = o.children_.size();
  if (const nlohmann::json* list = ChildList(j, o, b))
    for (auto& cj : *list) {
      // Same rule as in BuildSlice: a matching template child is changed in place, and other
      // records become new children.
      if (SceneObject* part = TemplatePart(cj, o, parts))
        ChangePart(cj, *part, b, depth + 1);
      else if (auto child = BuildObject(cj, &o, b, depth + 1))
        o.children_.push_back(std::move(child));
    }
  // Restores the links that BuildObject cleared on the new children.
  for (auto& child : o.children_) child->parent_ = &o;
}

// Finds the template child that a record means to change. With a template child "Icon", the record
// {"name": "Icon"} changes it, while one that also has "template" adds a second "Icon". The search
// stops at parts, so two records of the same name on a plain object stay two objects.
SceneObject* SceneLoader::TemplatePart(const nlohmann::json& j, SceneObject& parent, size_t parts) {
  if (!j.is_object() || j.contains("template")) return nullptr;
  auto name = j.find("name");
  if (name == j.end() || !name->is_string()) return nullptr;
  for (size_t i = 0; i < parts && i < parent.children_.size(); ++i)
    if (parent.children_[i]->name() == name->get_ref<const std::string&>())
      return parent.children_[i].get();
  return nullptr;
}

void SceneLoader::ChangePart(const nlohmann::json& j, SceneObject& part, Build& b, int depth) {
  if (depth > kMaxDepth) {
    FieldContext ctx;
    ctx.file = b.file;
    ctx.objectPath = part.path();
    ctx.Error("objects nested too deeply");
    ++b.errors;
    return;
  }
  ApplyObjectFields(j, part, b);
  part.RefreshHierarchy();
  if (auto c = j.find("components"); c != j.end()) ApplyComponents(*c, part, b);
  AddChildren(j, part, b, depth);
}

// Makes one object without the children its record lists; those follow through AddChildren or the
// slice stack. A record that is no object, or is too deep, gives null and an error, while a faulty
// name or template is reported and the object is still made.
std::unique_ptr<SceneObject> SceneLoader::MakeObject(const nlohmann::json& j, SceneObject* parent,
                                                     Build& b, int depth) {
  FieldContext ctx;
  ctx.file = b.file;
  // The question mark stands in for the name in messages until it has been read.
  ctx.objectPath = parent ? parent->path() + "/?" : "?";
  if (!j.is_object()) {
    ctx.Error("expected an object record");
    ++b.errors;
    return nullptr;
  }
  if (depth > kMaxDepth) {
    ctx.Error("objects nested too deeply");
    ++b.errors;
    return nullptr;
  }
  auto name = j.find("name");
  bool named = name != j.end() && name->is_string();
  if (named)
    ctx.objectPath =
        parent ? parent->path() + "/" + name->get<std::string>() : name->get<std::string>();
  if (name != j.end() && !named) {
    ctx.fieldPath = "name";
    ctx.Error("expected text");
  }
  std::unique_ptr<SceneObject> o = BuildTemplate(j, parent, b, depth, ctx);
  if (!o) {
    // A blank object becomes a rect if its record says so or its parent is one, so children of a
    // rect need no "rect" of their own.
    bool isRect = j.contains("rect") || (parent && parent->rect());
    o = std::make_unique<SceneObject>(named ? name->get<std::string>() : "GameObject", isRect);
  }
  b.errors += ctx.errors;
  o->parent_ = parent;  // temporary, so paths and rect parents read right while building
  // Applied over what the template set, so the record wins where it names a field.
  ApplyObjectFields(j, *o, b);
  o->RefreshHierarchy();
  if (auto c = j.find("components"); c != j.end()) ApplyComponents(*c, *o, b);
  return o;
}

// Null covers both a record without children and one whose "children" is no list; only the second
// is logged and counted.
const nlohmann::json* SceneLoader::ChildList(const nlohmann::json& j, SceneObject& o, Build& b) {
  auto ch = j.find("children");
  if (ch == j.end()) return nullptr;
  if (ch->is_array()) return &*ch;
  FieldContext ctx;
  ctx.file = b.file;
  ctx.objectPath = o.path();
  ctx.fieldPath = "children";
  ctx.Error("expected a list");
  ++b.errors;
  return nullptr;
}

// Applies the plain fields of a record to a new object, a template instance or a changed template
// part. Keys that are absent leave the present values alone, which is what lets an instance
// override single fields.
void SceneLoader::ApplyObjectFields(const nlohmann::json& j, SceneObject& o, Build& b) {
  FieldContext ctx;
  ctx.file = b.file;
  // The name goes first so that the path in later messages already shows it.
  if (auto n = j.find("name"); n != j.end() && n->is_string()) o.name_ = n->get<std::string>();
  ctx.objectPath = o.path();
  for (auto& [key, value] : j.items()) {
    bool known = false;
    for (auto* k : kObjectKeys) known |= key == k;
    // An unknown key is reported and counted, but the rest of the record is still applied.
    if (!known) {
      ctx.fieldPath = key;
      ctx.Error("no such object field");
    }
  }
  ctx.fieldPath.clear();
  auto field = [&](const char* key, auto& target) {
    if (auto it = j.find(key); it != j.end()) {
      ctx.fieldPath = key;
      FieldCodec<std::decay_t<decltype(target)>>::Read(*it, target, ctx);
    }
  };
  // The locals start from the current values, so a missing key writes the same value back.
  std::string tag = o.tag_;
  bool active = o.activeSelf_;
  field("tag", tag);
  field("active", active);
  o.tag_ = tag;
  o.activeSelf_ = active;
  // Read before "rect" is handled, because MakeRectTransform may change the transform; rotation
  // and scale are written back to whatever transform the object has afterwards.
  Vec3 pos = o.transform_->localPosition(), scale = o.transform_->localScale();
  float rot = o.transform_->localRotation();
  field("position", pos);
  field("rotation", rot);
  field("scale", scale);
  if (auto r = j.find("rect"); r != j.end()) {
    o.MakeRectTransform();
    auto* rt = o.rect();
    ctx.fieldPath = "rect";
    if (!r->is_object()) {
      ctx.Error("expected a record");
    } else {
      for (auto& [key, value] : r->items()) {
        ctx.fieldPath = "rect." + key;
        if (key == "anchorMin")
          FieldCodec<Vec2>::Read(value, rt->anchorMin, ctx);
        else if (key == "anchorMax")
          FieldCodec<Vec2>::Read(value, rt->anchorMax, ctx);
        else if (key == "pivot")
          FieldCodec<Vec2>::Read(value, rt->pivot, ctx);
        else if (key == "anchoredPosition")
          FieldCodec<Vec2>::Read(value, rt->anchoredPosition, ctx);
        else if (key == "sizeDelta")
          FieldCodec<Vec2>::Read(value, rt->sizeDelta, ctx);
        else if (key == "anchors") {  // shorthand: [minX, minY, maxX, maxY]
          // The Rect serves as four plain numbers here, with width and height holding maxX and
          // maxY: [0, 0, 1, 1] gives anchorMin {0, 0} and anchorMax {1, 1}. JSON keys are visited
          // in sorted order, so "anchors" comes after "anchorMin" and "anchorMax" and overrides
          // both.
          Rect a{rt->anchorMin.x, rt->anchorMin.y, rt->anchorMax.x, rt->anchorMax.y};
          FieldCodec<Rect>::Read(value, a, ctx);
          rt->anchorMin = {a.x, a.y};
          rt->anchorMax = {a.width, a.height};
        } else
          ctx.Error("no such field");
      }
    }
  }
  // Written only when given, so a rect's placement is not disturbed by a value read earlier. On a
  // rect, x and y become the anchored position and replace the one from "rect", while z goes to
  // the local position.
  if (j.contains("position")) {
    if (auto* rt = o.rect()) {
      rt->anchoredPosition = {pos.x, pos.y};
      rt->setLocalPosition({rt->localPosition().x, rt->localPosition().y, pos.z});
    } else {
      o.transform_->setLocalPosition(pos);
    }
  }
  o.transform_->setLocalRotation(rot);
  o.transform_->setLocalScale(scale);
  b.errors += ctx.errors;
}

// Adds the listed components to an object or overrides those it has. A faulty entry is reported
// and skipped, and the entries after it are still handled.
void SceneLoader::ApplyComponents(const nlohmann::json& list, SceneObject& o, Build& b) {
  FieldContext ctx;
  ctx.file = b.file;
  ctx.objectPath = o.path();
  ctx.resources = resources_;
  ctx.templateExists = [this](std::string_view n) { return TemplateExists(n); };
  SceneObject* self = &o;
  // References are queued, since their targets may not be built yet. The callback keeps a
  // reference to b, so it must not be used after this build ends.
  ctx.deferRef = [&b, self](std::string path, std::function<void(SceneObject*)> bind,
                            std::string where) {
    b.refs.push_back({self, std::move(path), std::move(bind), std::move(where)});
  };
  if (!list.is_array()) {
    ctx.Error("components: expected a list");
    b.errors += ctx.errors;
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& cj = list[i];
    ctx.component.clear();
    ctx.fieldPath = "components[" + std::to_string(i) + "]";
    if (!cj.is_object()) {
      ctx.Error("expected a record");
      continue;
    }
    auto t = cj.find("type");
    if (t == cj.end() || (t->is_string() && t->get_ref<const std::string&>().empty())) {
      ctx.Error("component without a type");
      continue;
    }
    if (!t->is_string()) {
      ctx.fieldPath += ".type";
      ctx.Error("expected a component type name");
      continue;
    }
    ctx.fieldPath.clear();
    const std::string& type = t->get_ref<const std::string&>();
    ctx.component = type;
    // On a template instance, naming a component the template already has overrides its fields.
    Component* target = nullptr;
    // This also finds components made earlier in the same list, so a second entry of a type
    // changes the first one's component instead of adding another.
    for (auto& existing : o.components_)
      if (existing->typeName() == type) target = existing.get();
    std::unique_ptr<Component> made;
    if (!target) {
      made = CreateGuarded(type, ctx);
      if (!made) {
        ctx.Error("unknown component");
        continue;
      }
      // The owner is set before Fields runs, so the component can reach its object while reading.
      made->object_ = &o;
      target = made.get();
    }
    if (auto e = cj.find("enabled"); e != cj.end()) {
      ctx.fieldPath = "enabled";
      fields::ReadBool(*e, target->enabled_, ctx);
      ctx.fieldPath.clear();
    }
    JsonFieldReader reader(cj, ctx);
    try {
      target->Fields(reader);
    } catch (const std::exception& ex) {
      ctx.Error(std::string("fields threw: ") + ex.what());
    } catch (...) {
      ctx.Error("fields threw");
    }
    reader.ReportUnknown();
    // A component whose fields threw is still added, with what it had read by then.
    if (made) o.components_.push_back(std::move(made));
  }
  b.errors += ctx.errors;
}

// Reports a throwing constructor and returns null; the caller then logs the component as unknown
// as well.
std::unique_ptr<Component> SceneLoader::CreateGuarded(const std::string& type, FieldContext& ctx) {
  try {
    return ComponentRegistry::Create(type);
  } catch (const std::exception& e) {
    ctx.Error(std::string("could not be made: ") + e.what());
  } catch (...) {
    ctx.Error("could not be made");
  }
  return nullptr;
}

namespace {

// Children by name, indexed per parent the first time a path passes through it: a scene of many
// siblings resolves its references in time linear in them. The first child of a name wins, as
// FindChild has it; nothing is destroyed while a build resolves.
class ChildIndex {
 public:
  // Walks the path one name at a time. Empty parts are skipped, so "A//B" equals "A/B", and an
  // empty path gives the starting object.
  SceneObject* Find(SceneObject* from, std::string_view path) {
    SceneObject* o = from;
    while (o && !path.empty()) {
      auto slash = path.find('/');
      auto part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      if (part.empty()) continue;
      auto& names = ChildrenOf(*o);
      auto it = names.find(part);
      o = it == names.end() ? nullptr : it->second;
    }
    return o;
  }

 private:
  // The keys are views of the children's names, so no object may be renamed or destroyed while the
  // index is in use. ResolveRefs creates a new one for each run.
  const std::unordered_map<std::string_view, SceneObject*>& ChildrenOf(SceneObject& o) {
    auto [it, made] = index_.try_emplace(&o);
    if (made)
      for (int i = 0; i < o.childCount(); ++i)
        it->second.try_emplace(o.GetChild(i)->name(), o.GetChild(i));
    return it->second;
  }
  std::unordered_map<const SceneObject*, std::unordered_map<std::string_view, SceneObject*>> index_;
};

}  // namespace

// Binds the queued references of one finished tree. With templateRoot set, roots must hold the
// template's root object, and paths are relative to it; otherwise paths begin with the name of a
// scene root. References inside nested templates were bound by their own builds and are not in
// this list.
void SceneLoader::ResolveRefs(Build& b, const std::vector<SceneObject*>& roots, bool templateRoot) {
  ChildIndex children;
  std::unordered_map<std::string_view, std::vector<SceneObject*>> rootsByName;
  for (auto* root : roots) rootsByName[root->name()].push_back(root);
  for (auto& r : b.refs) {
    SceneObject* hit = nullptr;
    std::string_view path = r.path;
    if (templateRoot) {
      // Paths in a template start at its root object: "." is the root, "A/B" a descendant.
      SceneObject* root = roots.front();
      // For a root "Door", both "." and "Door" mean the root, while "./Lock" and "Lock" mean its
      // child.
      if (path == "." || path == root->name())
        hit = root;
      else if (path.starts_with("./"))
        hit = children.Find(root, path.substr(2));
      else
        hit = children.Find(root, path);
      // Tried last, so for "Door/Lock" a child that is itself named "Door" goes before reading the
      // first part as the root's own name.
      if (!hit && path.starts_with(root->name() + "/"))
        hit = children.Find(root, path.substr(root->name().size() + 1));
    } else {
      // "/UI/Panel" and "UI/Panel" mean the same object.
      if (path.starts_with("/")) path.remove_prefix(1);
      auto slash = path.find('/');
      auto first = path.substr(0, slash);
      // Roots may share a name: the first under which the path goes on wins.
      if (auto it = rootsByName.find(first); it != rootsByName.end())
        for (auto* root : it->second) {
          hit =
              slash == std::string_view::npos ? root : children.Find(root, path.substr(slash + 1));
          if (hit) break;
        }
    }
    if (!hit) {
      Log::Error(r.where + ": dangling reference '" + r.path + "'");
      ++b.errors;
    }
    // An unresolved reference is bound to null, so the component gets an answer either way.
    r.bind(hit);
  }
  b.refs.clear();
}

}  // namespace hr
