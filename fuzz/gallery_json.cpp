#include "core/GalleryGame.h"
#include "core/HelpFunctions.h"
#include "core/PictureCache.h"
#include "fuzz/FuzzInput.h"

// The gallery document, read as the controller reads a fetched or stored one, with the cache file
// of each picture address and the package-id check of each id. Nothing is fetched.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto gallery = hr::GalleryData::Parse(hr::fuzz::Input(data, size), &error);
  if (!gallery) return 0;
  for (const auto& game : gallery->gallery) {
    hr::PictureCache::PicturePath(game.StartCrosspromoImage);
    hr::HelpFunctions::LooksLikePackageName(game.id);
  }
  return 0;
}
