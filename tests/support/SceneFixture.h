#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenManager.h"

namespace hr::test {

// A scene manager, sequence runner and frame loop on a content folder, with a fixed step.
class SceneFixture {
 public:
  explicit SceneFixture(std::filesystem::path contentRoot = {}, Resources* resources = nullptr);
  SceneFixture(const SceneFixture&) = delete;
  SceneFixture& operator=(const SceneFixture&) = delete;
  ~SceneFixture();

  void Step(int frames = 1);
  void LoadJson(const std::string& json, const std::string& name = "Test", int index = 0);

  SequenceRunner sequences;  // outlives the scenes: their teardown stops sequences
  TweenManager tweens;
  SceneManager scenes;
  FrameLoop loop{scenes, sequences};
  float step = Time::kDefaultFixedStep;
};

}  // namespace hr::test
