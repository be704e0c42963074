#pragma once

namespace hr {

class RectTransform;

// Runs the layout passes over a subtree: sizes children first, places parents first, all widths
// before any height (a text's height depends on the width it was given).
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace hr
