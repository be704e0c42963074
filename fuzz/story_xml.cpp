#include "fuzz/FuzzInput.h"
#include "tests/scripting/StoryFixture.h"

// A story script, built on the story panel as the start screen builds it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = hr::fuzz::Input(data, size);
  hr::test::ScriptDisk disk;
  hr::test::StoryRun story(disk);
  story.Start();
  story.Enter("PreMenu");
  story.Play(text);
  story.Step(3);
  return 0;
}
