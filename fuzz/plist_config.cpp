#include "fuzz/FuzzInput.h"
#include "fuzz/ParticleRun.h"
#include "hud/PlistConfig.h"

// A particle emitter file in the property-list form, as a scene names it, then played.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hr::fuzz::PlayConfig(
      hr::PlistConfig::ParsePlistConfig(hr::fuzz::Input(data, size), "Particles/fuzz.plist"));
  return 0;
}
