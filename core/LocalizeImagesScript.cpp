/*
 * Swaps an image's sprite for the one that belongs to the current language. Start goes from the
 * controller's language code to a row of the language table, from the row's picture suffix to one
 * of the sprite fields, and from there to the image. The code \"zh-CHS\", for example, leads to
 * the suffix \"zh_s\" and so to translatedSprite_zh_s.
 */
#include "core/LocalizeImagesScript.h"

#include "core/LanguageController.h"
#include "core/LanguageTable.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIImage.h"

namespace hr {

void LocalizeImagesScript::Fields(FieldVisitor& f) {
  f("translatedSprite_cs", translatedSprite_cs);
  f("translatedSprite_en", translatedSprite_en);
  f("translatedSprite_da", translatedSprite_da);
  f("translatedSprite_de", translatedSprite_de);
  f("translatedSprite_es", translatedSprite_es);
  f("translatedSprite_fr", translatedSprite_fr);
  f("translatedSprite_hu", translatedSprite_hu);
  f("translatedSprite_it", translatedSprite_it);
  f("translatedSprite_ja", translatedSprite_ja);
  f("translatedSprite_ko", translatedSprite_ko);
  f("translatedSprite_nl", translatedSprite_nl);
  f("translatedSprite_pl", translatedSprite_pl);
  f("translatedSprite_pt", translatedSprite_pt);
  f("translatedSprite_ro", translatedSprite_ro);
  f("translatedSprite_ru", translatedSprite_ru);
  f("translatedSprite_uk", translatedSprite_uk);
  f("translatedSprite_zh_s", translatedSprite_zh_s);
  f("translatedSprite_zh_t", translatedSprite_zh_t);
}

// Searches a fixed list that pairs suffixes with fields. A new picture language needs an entry
// here, a line in Fields and a suffix in the language table; without the entry its sprite is never
// found.
SpriteRef* LocalizeImagesScript::FieldFor(std::string_view suffix) {
  struct Entry {
    std::string_view suffix;
    // A pointer to member names the field without an object, so the list can be one constant
    // shared by all instances; this supplies the object at the lookup.
    SpriteRef LocalizeImagesScript::*field;
  };
  static constexpr Entry kFields[] = {
      {"cs", &LocalizeImagesScript::translatedSprite_cs},
      {"en", &LocalizeImagesScript::translatedSprite_en},
      {"da", &LocalizeImagesScript::translatedSprite_da},
      {"de", &LocalizeImagesScript::translatedSprite_de},
      {"es", &LocalizeImagesScript::translatedSprite_es},
      {"fr", &LocalizeImagesScript::translatedSprite_fr},
      {"hu", &LocalizeImagesScript::translatedSprite_hu},
      {"it", &LocalizeImagesScript::translatedSprite_it},
      {"ja", &LocalizeImagesScript::translatedSprite_ja},
      {"ko", &LocalizeImagesScript::translatedSprite_ko},
      {"nl", &LocalizeImagesScript::translatedSprite_nl},
      {"pl", &LocalizeImagesScript::translatedSprite_pl},
      {"pt", &LocalizeImagesScript::translatedSprite_pt},
      {"ro", &LocalizeImagesScript::translatedSprite_ro},
      {"ru", &LocalizeImagesScript::translatedSprite_ru},
      {"uk", &LocalizeImagesScript::translatedSprite_uk},
      {"zh_s", &LocalizeImagesScript::translatedSprite_zh_s},
      {"zh_t", &LocalizeImagesScript::translatedSprite_zh_t},
  };
  // Languages without a picture have an empty suffix in the table and end here.
  if (suffix.empty()) return nullptr;
  for (const auto& e : kFields)
    if (e.suffix == suffix) return &(this->*e.field);
  return nullptr;
}

void LocalizeImagesScript::Start() {
  auto* image = GetComponent<UIImage>();
  if (!image) return;
  // Kept before any change, so that the image's own picture is still known once it has been
  // replaced.
  defaultSprite = image->sprite;
  auto* controller = LanguageController::Instance.get();
  // A missing controller and a code the table doesn't know both end as a null row, and so as the
  // default picture.
  const auto* row = controller ? LanguageTable::ByCode(controller->currentLanguage) : nullptr;
  SpriteRef* translated = row ? FieldFor(row->pictureSuffix) : nullptr;
  // There are three outcomes. No field for the language puts the default back, a field with a
  // sprite replaces the picture, and a field left without a sprite leaves the image as it is.
  if (!translated) {
    image->sprite = defaultSprite;
  } else if (translated->sprite) {
    image->SetSprite(translated->sprite);
  }
}

REGISTER_COMPONENT(LocalizeImagesScript);

}  // namespace hr
