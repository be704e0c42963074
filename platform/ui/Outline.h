#pragma once
#include "platform/ui/Shadow.h"

namespace hr {

// Four shadows, one towards each diagonal, so the graphic gets a rim of effectColor.
class Outline : public Shadow {
 public:
  void AppendCopies(const MeshBuffer& src, const Affine& toPixels, float groupAlpha,
                    MeshBuffer& dst) const override;
};

}  // namespace hr
