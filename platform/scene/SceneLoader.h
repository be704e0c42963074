#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/base/Background.h"
#include "platform/scene/Fields.h"

namespace hr {

class Resources;
class Scene;
class SceneObject;
class Component;
class SceneLoadJob;

// A template instantiated in the background, as the caller sees it.
struct InstantiateOperation {
  float progress = 0;
  bool isDone = false;
  bool failed = false;  // with isDone: no such template, or its parent died meanwhile
  Handle<SceneObject> result;
};

// Turns scene files and templates (JSON object trees) into objects. A bad entry is logged with the
// file, object path and field, and the rest still loads.
class SceneLoader {
 public:
  SceneLoader(std::filesystem::path contentRoot, Resources* resources);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // Thread-safe: reads and parses only. On failure returns nullopt and fills `error`.
  static std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file,
                                                    std::string& error);
  std::filesystem::path ScenePath(std::string_view name) const;
  std::filesystem::path TemplatePath(std::string_view name) const;
  std::filesystem::path TemplateDir() const { return contentRoot_ / "Templates"; }

  // Builds every root of a scene document, not yet active; the caller attaches and activates.
  std::vector<std::unique_ptr<SceneObject>> BuildScene(const nlohmann::json& doc,
                                                       const std::string& file);

  // The same, a slice at a time: BuildSlice builds objects until the budget is spent and is true
  // once the whole tree is built and its references resolved; TakeRoots then hands the roots over.
  struct SliceBuild;
  std::shared_ptr<SliceBuild> BeginSlices(std::shared_ptr<const nlohmann::json> doc,
                                          std::string file);
  bool BuildSlice(SliceBuild& slices, SliceBudget budget);
  static float SliceProgress(const SliceBuild& slices);  // 0..1 of the objects built
  // Once built, the document is no longer needed: the caller may free it where it likes.
  static std::shared_ptr<const nlohmann::json> TakeDocument(SliceBuild& slices);
  std::vector<std::unique_ptr<SceneObject>> TakeRoots(SliceBuild& slices);
  // Objects in a scene document, nested ones included.
  static size_t CountObjects(const nlohmann::json& doc);

  bool TemplateExists(std::string_view name);
  static bool SafeTemplateName(std::string_view name);
  // A template document read ahead by a loading worker; kept unless the name is known already.
  void AdoptTemplate(std::string_view name, nlohmann::json doc);
  // Builds the template under the parent (or as a root of the active scene) and activates it when
  // its place is active. Returns null and logs when the template is missing.
  SceneObject* Instantiate(std::string_view templateName, SceneObject* parent);
  SceneObject* Instantiate(const TemplateRef& ref, SceneObject* parent) {
    return Instantiate(ref.name, parent);
  }
  // The same for a template with large pictures: a worker reads it and decodes its pictures, and
  // a later frame boundary builds it (a null parent: a root of the scene active then). `built`
  // is then told the object, or null when it failed.
  std::shared_ptr<InstantiateOperation> InstantiateAsync(
      std::string_view templateName, SceneObject* parent,
      std::function<void(SceneObject*)> built = {});
  // Frame step: finishes the background instantiations whose reading is done.
  void ProcessInstantiations();

  int errorCount() const { return errors_; }
  Resources* resources() const { return resources_; }

 private:
  struct Build;
  const nlohmann::json* TemplateDoc(std::string_view name);
  std::unique_ptr<SceneObject> BuildGuarded(const nlohmann::json& j, SceneObject* parent, Build& b);
  std::unique_ptr<SceneObject> MakeGuarded(const nlohmann::json& j, SceneObject* parent, Build& b,
                                           int depth);
  template <class Fn>
  std::unique_ptr<SceneObject> Guarded(Build& b, Fn&& build);
  std::unique_ptr<SceneObject> BuildObject(const nlohmann::json& j, SceneObject* parent, Build& b,
                                           int depth);
  // One object with its fields and components (a template instance with the template's tree),
  // without the children the record lists.
  std::unique_ptr<SceneObject> MakeObject(const nlohmann::json& j, SceneObject* parent, Build& b,
                                          int depth);
  const nlohmann::json* ChildList(const nlohmann::json& j, SceneObject& o, Build& b);
  void AddChildren(const nlohmann::json& j, SceneObject& o, Build& b, int depth);
  // On a template instance a child record named like one of the first `parts` children (those
  // the template brought) changes that child, as a named component changes the template's own.
  static SceneObject* TemplatePart(const nlohmann::json& j, SceneObject& parent, size_t parts);
  void ChangePart(const nlohmann::json& j, SceneObject& part, Build& b, int depth);
  // The template instance a record names, or null (logged) when it names none or a bad one.
  std::unique_ptr<SceneObject> BuildTemplate(const nlohmann::json& j, SceneObject* parent, Build& b,
                                             int depth, FieldContext& ctx);
  static const nlohmann::json& TemplateRoot(const nlohmann::json& doc);
  static std::unique_ptr<Component> CreateGuarded(const std::string& type, FieldContext& ctx);
  void ApplyObjectFields(const nlohmann::json& j, SceneObject& o, Build& b);
  void ApplyComponents(const nlohmann::json& list, SceneObject& o, Build& b);
  void ResolveRefs(Build& b, const std::vector<SceneObject*>& roots, bool templateRoot);

  std::filesystem::path contentRoot_;
  Resources* resources_;
  std::map<std::string, std::unique_ptr<const nlohmann::json>, std::less<>> templates_;
  int errors_ = 0;
  struct Instancing {
    std::string name;
    Handle<SceneObject> parent;
    bool hasParent = false;
    std::unique_ptr<SceneLoadJob> job;
    std::shared_ptr<InstantiateOperation> op;
    std::function<void(SceneObject*)> built;
  };
  std::vector<Instancing> instancing_;
};

}  // namespace hr
