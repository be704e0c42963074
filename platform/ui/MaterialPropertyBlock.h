#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Fields.h"

namespace hr {

// Named values one renderer draws with over its shared material ("_MainTex", "_Color", numbers
// read by the code that owns the renderer). Scene files write them as lists of records.
class MaterialPropertyBlock {
 public:
  void SetTexture(std::string_view name, std::shared_ptr<Sprite> texture);
  void SetColor(std::string_view name, Color color);
  void SetFloat(std::string_view name, float value);
  // Null / nullopt when the block has no such value.
  const Sprite* GetTexture(std::string_view name) const;
  std::optional<Color> GetColor(std::string_view name) const;
  std::optional<float> GetFloat(std::string_view name) const;
  bool isEmpty() const { return textures_.empty() && colors_.empty() && floats_.empty(); }
  void Clear();

  void Fields(FieldVisitor& f);

  struct TextureValue {
    std::string name;
    SpriteRef texture;
    void Fields(FieldVisitor& f) {
      f("name", name);
      f("texture", texture);
    }
  };
  struct ColorValue {
    std::string name;
    Color color = Color::White();
    void Fields(FieldVisitor& f) {
      f("name", name);
      f("color", color);
    }
  };
  struct FloatValue {
    std::string name;
    float value = 0;
    void Fields(FieldVisitor& f) {
      f("name", name);
      f("value", value);
    }
  };

 private:
  std::vector<TextureValue> textures_;
  std::vector<ColorValue> colors_;
  std::vector<FloatValue> floats_;
};

}  // namespace hr
