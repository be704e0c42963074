#pragma once
#include <memory>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class Text;
class UIImage;

// One award slot of the lootbox dialog: a picture and its caption.
class LootboxItemController : public Component {
 public:
  void Fields(FieldVisitor& f) override;
  void SetLootboxItem(std::shared_ptr<Sprite> sprite, std::string_view caption);

  Handle<SceneObject> itemImage;
  Handle<SceneObject> itemText;
  Handle<UIImage> image;
  Handle<Text> text;
};

}  // namespace hr
