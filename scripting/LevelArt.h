#pragma once

namespace hr {

// The scale of a level's art as the scripted moves and zooms read it: `LevelController.zoom` and
// `cummulativeZoom`, or a puzzle's `PuzzleResiser.kZoom`.
class LevelArt {
 public:
  virtual ~LevelArt() = default;
  virtual float Zoom() const = 0;
  virtual float CummulativeZoom() const { return Zoom(); }
};

}  // namespace hr
