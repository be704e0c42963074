#pragma once
#include "platform/base/Math.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// A drop shadow under the graphic on the same object: a copy of its geometry in effectColor,
// moved by effectDistance (local units, y up). Text draws it into its own picture instead.
class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
  bool useGraphicAlpha = true;

  void Fields(FieldVisitor& f) override;

  // Appends the effect's copies of `src` (pixels) to `dst`; groupAlpha multiplies their colour.
  virtual void AppendCopies(const MeshBuffer& src, const Affine& toPixels, float groupAlpha,
                            MeshBuffer& dst) const;

 protected:
  void AppendCopy(const MeshBuffer& src, Vec2 pixelOffset, float groupAlpha, MeshBuffer& dst) const;
};

}  // namespace hr
