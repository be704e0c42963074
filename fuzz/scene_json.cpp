#include "fuzz/FuzzInput.h"
#include "tests/support/SceneFixture.h"

// A scene document as a build-list entry loads it: read, built with every component the game
// knows, activated, and run for a few frames.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = hr::fuzz::Input(data, size);
  hr::test::SceneFixture fx;
  fx.scenes.SetBuildList({"Fuzzed"});
  fx.LoadJson(text, "Fuzzed", 0);
  fx.Step(3);
  fx.scenes.LoadEmptyScene("Teardown");
  fx.Step();
  return 0;
}
