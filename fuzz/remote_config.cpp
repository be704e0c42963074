/*
 * Gives each fuzz input to the remote configuration parser as a whole document.
 */
#include "fuzz/FuzzInput.h"
#include "platform/services/LocalRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hr::LocalRemoteConfig::ParseDocument(hr::fuzz::Input(data, size), "remote.json");
  return 0;
}
