#pragma once
#include "platform/input/Input.h"
#include "tests/support/SceneFixture.h"

namespace hr::test {

// An empty map scene stepped frame by frame, with input pushed before each frame is read.
struct InputScene {
  SceneFixture fx;
  Input input;

  InputScene() {
    Input::SetCurrent(&input);
    fx.loop.onInput = [this] {
      input.BeginFrame();
      input.ApplyPending();
    };
    fx.LoadJson(R"({"objects": []})", "MainMenu", 1);
  }
  ~InputScene() {
    fx.loop.onInput = nullptr;
    Input::SetCurrent(nullptr);
  }
  InputScene(const InputScene&) = delete;
  InputScene& operator=(const InputScene&) = delete;
};

}  // namespace hr::test
