#pragma once
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class StoryPlayer;

// The story builder on a script panel: chooses the script that fits the scene and the player's
// progress, builds one scene object per element from the panel's templates, hands each its
// keypoints and hands the list to the story player on the same object, which plays it.
class SetupLoadscreenSceneManager : public Component {
 public:
  // Element kinds, as CreateNewImageAndText takes them.
  enum Kind {
    kImage = 0,
    kText = 1,
    kImageWithText = 2,
    kNameImage = 3,
    kAnimation = 4,
    kLinked = 5
  };

  Handle<SceneObject> backgroundPanel;
  TemplateRef imagePrefab;
  TemplateRef textPrefab;
  TemplateRef imageWithTextPrefab;
  TemplateRef nameImagePrefab;
  // The script to play; empty: the builder chooses. Set beforehand by whoever wants one played.
  std::string filepath;
  std::string folderName;  // the level's picture folder + "/"
  std::string eventName;
  bool isScript = false;
  std::shared_ptr<pugi::xml_document> xmlDoc;       // the level catalogue
  std::shared_ptr<pugi::xml_document> xmlDocScene;  // the level description read last
  Handle<Component> animationController;            // the StoryPlayer on this object

  // When a script's pictures are not decoded yet: wait for them, or build once they are in.
  enum class Pictures { Wait, InBackground };

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  // Chooses (unless `filepath` is set), builds and starts the script; with none, ends the level's
  // pre-script and hides the panel.
  void SetupLoadscreen(Pictures pictures = Pictures::Wait);
  std::string GetFilepathPrescriptInScene();
  std::string GetFilepathPrescriptInMap();
  void EndPrescript();
  std::string GetScriptVar(std::string_view name) const;
  void SetCanvasSize(float width, float height);
  // Null when the element cannot be built (logged).
  SceneObject* CreateNewImageAndText(pugi::xml_node element, int kind, int number);

  // The script chosen for the scene and progress, or empty. `deferred` is set when the map keeps
  // the path for its Play button instead of building now.
  std::string ChooseScript(bool& deferred);
  // Builds the elements of a parsed script, in document order; faulty ones are logged and left
  // out.
  std::vector<SceneObject*> BuildElements(const pugi::xml_document& script);

 private:
  StoryPlayer* Player();
  SceneObject* Panel() { return &gameObject(); }
  void HideScript();
  // No script plays: a level's pre-script counts as ended.
  void NoScript();
  void ApplyScriptSettings(pugi::xml_node script);
  std::string LevelPathThroughLoadscreen(std::string_view levelName, std::string_view folder);
  bool ReadLevelDescription(std::string_view levelName);
  // The element's picture: "Images/" + value, else under the level's folder, else as written.
  std::string ImagePath(pugi::xml_node element) const;
  static std::string AnimationPath(pugi::xml_node element);
  // -1: nothing to build.
  int KindOf(pugi::xml_node element) const;
  void BuildAndPlay();
  // Throws on a faulty element; `created` is what it instantiated so far.
  SceneObject* Build(pugi::xml_node element, int kind, int number, SceneObject*& created);

  // "In: <script>, line L, column C, element N", as story errors name their place.
  std::string ElementPlace(pugi::xml_node element) const;
  // A wait that no element of the script can release would hold the screen for good: logged,
  // and the element ends before it.
  void EndUnreleasableWaits(const std::vector<SceneObject*>& built) const;

  std::shared_ptr<const pugi::xml_document> script_;  // the document the elements point into
  std::string scriptPath_;                            // and where it was read
  std::string scriptText_;                            // to name lines
  std::shared_future<void> pictures_;                 // the script waits for these to decode
};

}  // namespace hr
