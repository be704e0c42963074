#include "fuzz/FuzzInput.h"
#include "fuzz/ParticleRun.h"
#include "hud/PexConfig.h"

// A particle emitter file in the pex form, as a scene names it, then played.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hr::fuzz::PlayConfig(
      hr::PexConfig::ParsePexConfig(hr::fuzz::Input(data, size), "Particles/fuzz.pex"));
  return 0;
}
