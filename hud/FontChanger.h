#pragma once
#include <string_view>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

struct LanguageChangeEventArgs;

// Swaps a text's font between a face for Chinese, Japanese and Korean and one for the rest.
class FontChanger : public Component {
 public:
  FontRef baseFont;
  FontRef alternativeFont;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void OnDestroy() override;
  void OnLanguageChanged(const LanguageChangeEventArgs& e);
  static bool WantsBaseFont(std::string_view language);

 private:
  Subscription languageChanged_;
};

}  // namespace hr
