/*
 * Fills one award slot with a picture and a caption, looking up the image and text components on
 * first use and keeping their handles for later calls.
 */
#include "meta/LootboxItemController.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace hr {

REGISTER_COMPONENT(LootboxItemController);

void LootboxItemController::Fields(FieldVisitor& f) {
  f("itemImage", itemImage);
  f("itemText", itemText);
}

void LootboxItemController::SetLootboxItem(std::shared_ptr<Sprite> sprite,
                                           std::string_view caption) {
  // The lookup repeats while a handle is empty; a missing object skips only its own half.
  if (!image.get() && itemImage.get()) image = itemImage->GetComponent<UIImage>();
  if (!text.get() && itemText.get()) text = itemText->GetComponent<Text>();
  if (auto* i = image.get()) i->sprite = SpriteRef{{}, std::move(sprite)};
  if (auto* t = text.get()) t->setText(caption);
}

}  // namespace hr
