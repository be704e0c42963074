#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

// One location's row of the shelf. A row without the location's picture belongs to an end
// screen and shows only on its own location; the picture, where there is one, starts it.
class StandRowManager : public Component {
 public:
  void Fields(FieldVisitor& f) override;
  void Start() override;
  void LoadLevel();

  std::vector<Handle<SceneObject>> buttons;
  Handle<SceneObject> levelImage;
  Handle<SceneObject> levelImageLock;
  Handle<SceneObject> levelImageFace;
  Handle<SceneObject> split;
  std::string levelName;
  int levelIndex = 0;
  bool locked = false;
};

}  // namespace hr
