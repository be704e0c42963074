#pragma once
#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Mesh.h"

namespace hr {

class MaterialPropertyBlock;

// How a renderer's triangles reach the target: blending, grey, a tint and a main texture.
// Renderers share one through a pointer; per-renderer values go in a MaterialPropertyBlock.
struct Material {
  std::string name;
  BlendMode blendMode = BlendMode::Alpha;
  bool grayscale = false;
  Color color = Color::White();
  SpriteRef mainTexture;

  void Fields(FieldVisitor& f) {
    f("name", name);
    f("blendMode", blendMode);
    f("grayscale", grayscale);
    f("color", color);
    f("mainTexture", mainTexture);
  }
};

// What a renderer draws with once its material and property block are applied: the texture
// ("_MainTex" of the block, else the renderer's own, else the material's), the colour (own x
// material x "_Color") and the state (the material's blending when there is a material).
struct DrawLook {
  const Image* texture = nullptr;
  Color color = Color::White();
  DrawState state{};
};
DrawLook ResolveLook(const Image* ownTexture, Color ownColor, DrawState ownState,
                     const Material* material, const MaterialPropertyBlock& block);

// A material written in a scene file as a record; null when absent.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static void Read(const nlohmann::json& j, std::shared_ptr<Material>& v, FieldContext& c) {
    if (fields::IsNull(j)) {
      v.reset();
      return;
    }
    auto m = v ? std::make_shared<Material>(*v) : std::make_shared<Material>();
    FieldCodec<Material>::Read(j, *m, c);
    v = std::move(m);
  }
  static void Write(const std::shared_ptr<Material>& v, nlohmann::json& out) {
    if (v)
      FieldCodec<Material>::Write(*v, out);
    else
      fields::WriteNull(out);
  }
};

}  // namespace hr
