#include "fuzz/FuzzInput.h"
#include "tests/scripting/ScriptFixture.h"

// A location's rule script, read by the rule engine when the location loads.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hr::test::ScriptDisk disk;
  disk.WriteResource("Images/attic/gameplay.xml", hr::fuzz::Input(data, size));
  hr::test::ScriptRun run(disk);
  auto& manager = run.StartManager();
  manager.LoadRulesForScene("Attic", "attic");
  for (const auto& rule : manager.FindRulesAtScene("Attic")) (void)rule.Description();
  return 0;
}
