/*
 * Gives each fuzz input to the developer configuration parser as a whole document.
 */
#include "fuzz/FuzzInput.h"
#include "platform/services/DeveloperConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hr::DeveloperConfig::Parse(hr::fuzz::Input(data, size), "dev.json");
  return 0;
}
