#include "core/CrossPromoGame.h"
#include "core/JsonHelper.h"
#include "core/TAGsManager.h"
#include "fuzz/FuzzInput.h"

// The remote list of promoted titles, read as the manager reads it, and the cache file each
// picture address would be saved to. Nothing is fetched: the addresses are the fuzzer's.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto records = hr::JsonHelper::FromJson<hr::CrossPromoGame>(hr::fuzz::Input(data, size));
  if (!records) return 0;
  for (const auto& r : *records) {
    hr::TAGsManager::PicturePath(r.StartCrosspromoImage);
    hr::TAGsManager::PicturePath(r.GalleryCrosspromoImage);
  }
  return 0;
}
