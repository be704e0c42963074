#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

struct GalleryGame;

// Fills a scroll view, or the carousel on the same object, with one item per game of the gallery
// in the dialog's order: the scene's prepared item for a known title, else one made from the
// template.
class SetupGalleryManager : public Component {
 public:
  void Fields(FieldVisitor& f) override;
  void Start() override;

  SceneObject* GetGame(std::string_view gameID);
  SceneObject* AddGame(std::string_view gameID);
  void ChangeSpriteIfNeeded(std::string_view gameID, SceneObject* galleryGame);
  Sequence SetSprite(std::shared_ptr<GalleryGame> game, Handle<SceneObject> newObject);

  // The scene's prepared items, one slot per title of the table, then those made here.
  std::vector<Handle<SceneObject>> galleryGames;
  // The ids whose items the last fill shows, in order: the carousel's index of each.
  std::vector<std::string> galleryGameIDs;
  bool filled = false;
  TemplateRef crossPromoPrefab;
  SpriteRef defaultSprite;

 private:
  Sequence Fill();
  void StartSprite(std::string_view gameID, SceneObject* item);
};

}  // namespace hr
