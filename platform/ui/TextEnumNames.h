#pragma once
#include "platform/render/TextRenderer.h"
#include "platform/scene/Fields.h"

// Names of the text enumerations in scene files; layout groups share TextAnchor for alignment.
HR_ENUM_NAMES(hr::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
              "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
HR_ENUM_NAMES(hr::HorizontalOverflow, "Wrap", "Overflow");
HR_ENUM_NAMES(hr::VerticalOverflow, "Truncate", "Overflow");
