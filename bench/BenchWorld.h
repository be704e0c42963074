#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/SoftwareRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenManager.h"

namespace hr::bench {

// A content folder written once per run: eight small pictures, one large background and the
// scenes the benchmarks load.
const std::filesystem::path& BenchContent();

// Scene file text: a screen canvas with the background and `objects` images using the eight
// pictures in turn, laid out in a grid. `mover` adds a per-frame component to each image;
// `buttons` a button whose graphic is the next image's, a reference by path to a sibling.
std::string GridSceneJson(int objects, bool background, bool mover, bool buttons = false);

// The engine parts a frame needs, on the bench content, drawing into a software screen.
class BenchWorld {
 public:
  explicit BenchWorld(int width = 1280, int height = 720);
  ~BenchWorld();
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  void Update();            // one fixed-step frame of the loop, no drawing
  void Draw();              // one full frame of drawing
  double FrameMs();         // Update + Draw, timed
  double lastUpdateMs = 0;  // the Update part of the last FrameMs

  Resources resources;
  SequenceRunner sequences;
  TweenManager tweens;
  SceneManager scenes;
  FrameLoop loop{scenes, sequences};
  SoftwareRenderer renderer;
};

}  // namespace hr::bench
