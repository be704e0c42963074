#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// Shows the picture drawn for the current language on its object's image, once, on the first
// frame; a language without its own picture keeps the image's.
class LocalizeImagesScript : public Component {
 public:
  SpriteRef translatedSprite_cs, translatedSprite_en, translatedSprite_da, translatedSprite_de,
      translatedSprite_es, translatedSprite_fr, translatedSprite_hu, translatedSprite_it,
      translatedSprite_ja, translatedSprite_ko, translatedSprite_nl, translatedSprite_pl,
      translatedSprite_pt, translatedSprite_ro, translatedSprite_ru, translatedSprite_uk,
      translatedSprite_zh_s, translatedSprite_zh_t;
  SpriteRef defaultSprite;

  void Fields(FieldVisitor& f) override;
  void Start() override;

  // The field for a picture suffix of the language table ("zh_s"); null for none.
  SpriteRef* FieldFor(std::string_view suffix);
};

}  // namespace hr
