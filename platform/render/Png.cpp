/*
 * Saves an image by wrapping its pixels in an SDL surface for SDL_image, and reads one back
 * through the Resources loader, with false or nullopt telling the caller of a failure.
 */
#include "platform/render/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "platform/base/Log.h"
#include "platform/resources/Resources.h"

namespace hr {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

bool Png::Write(const Image& image, const std::filesystem::path& path) {
  if (image.empty()) {
    Log::Warning("Png: nothing to write to " + path.string());
    return false;
  }
  // SDL wants a mutable pointer but only reads it here.
  void* pixels = const_cast<Color32*>(image.pixels.data());
  // The surface borrows the image's pixels, so freeing it leaves them alone and the image must
  // outlive it. Rows are packed at 4 bytes a pixel: a width of 100 gives a pitch of 400.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface || IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
    Log::Warning("Png: cannot write " + path.string() + ": " + SDL_GetError());
    return false;
  }
  return true;
}

std::optional<Image> Png::Read(const std::filesystem::path& path) {
  auto image = Resources::LoadImageFile(path);
  if (!image) return std::nullopt;
  return std::move(*image);
}

}  // namespace hr
