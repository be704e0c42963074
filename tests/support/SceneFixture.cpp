/*
 * Makes its own scene manager, sequence runner and tween manager the current ones for a test, then
 * moves frames on by hand with a fixed step.
 */
#include "tests/support/SceneFixture.h"

namespace hr::test {

SceneFixture::SceneFixture(std::filesystem::path contentRoot, Resources* resources)
    : scenes(std::move(contentRoot), resources) {
  // Each fixture starts from frame 0 so tests can count frames.
  Time::Reset();
  SceneManager::SetCurrent(&scenes);
  SequenceRunner::SetCurrent(&sequences);
  TweenManager::SetCurrent(&tweens);
  // Tweens advance through this hook. It captures this, so the fixture must keep one address.
  loop.afterSequences = [this] { tweens.Update(); };
  Engine::scenes = &scenes;
  Engine::sequences = &sequences;
  Engine::resources = resources;
}

SceneFixture::~SceneFixture() {
  TweenManager::SetCurrent(nullptr);
  Engine::scenes = nullptr;
  Engine::sequences = nullptr;
}

void SceneFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) loop.Step(step);
}

void SceneFixture::LoadJson(const std::string& json, const std::string& name, int index) {
  scenes.LoadSceneFromJson(name, index, json);
}

}  // namespace hr::test
