#include "platform/resources/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "platform/base/Log.h"

namespace hr {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

static_assert(sizeof(Color32) == 4, "pixels are copied to and from SDL as RGBA bytes");

void EnsureImageInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    constexpr int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & wanted) != wanted) {
      Log::Warning(std::string("Resources: picture decoders missing: ") + IMG_GetError());
    }
  });
}

std::shared_ptr<Image> CopyPixels(SDL_Surface& rgba) {
  auto img = std::make_shared<Image>(rgba.w, rgba.h);
  if (SDL_LockSurface(&rgba) != 0) return nullptr;
  const auto* src = static_cast<const uint8_t*>(rgba.pixels);
  const size_t rowBytes = size_t(rgba.w) * 4;
  for (int y = 0; y < rgba.h; ++y) {
    std::memcpy(&img->at(0, y), src + size_t(y) * rgba.pitch, rowBytes);
  }
  SDL_UnlockSurface(&rgba);
  return img;
}

// Opaque RGB rows widened straight into the image, in one pass.
std::shared_ptr<Image> WidenRgb(SDL_Surface& rgb) {
  auto img = std::make_shared<Image>(rgb.w, rgb.h);
  if (SDL_LockSurface(&rgb) != 0) return nullptr;
  const auto* src = static_cast<const uint8_t*>(rgb.pixels);
  for (int y = 0; y < rgb.h; ++y) {
    const uint8_t* in = src + size_t(y) * rgb.pitch;
    Color32* out = &img->at(0, y);
    for (int x = 0; x < rgb.w; ++x, in += 3) out[x] = {in[0], in[1], in[2], 255};
  }
  SDL_UnlockSurface(&rgb);
  return img;
}

std::shared_ptr<Image> ToImage(SurfacePtr loaded, const std::string& name) {
  if (!loaded) {
    Log::Warning("Resources: cannot decode " + name + ": " + IMG_GetError());
    return nullptr;
  }
  // The two layouts PNGs mostly decode to skip the conversion and its second copy of the pixels;
  // a colour key (a transparent colour) needs the conversion.
  if (!SDL_HasColorKey(loaded.get())) {
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return CopyPixels(*loaded);
    if (loaded->format->format == SDL_PIXELFORMAT_RGB24) return WidenRgb(*loaded);
  }
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    Log::Warning("Resources: cannot convert " + name + ": " + SDL_GetError());
    return nullptr;
  }
  return CopyPixels(*rgba);
}

}  // namespace

std::shared_ptr<Image> PictureCodec::Decode(std::string_view bytes, const std::string& name) {
  EnsureImageInit();
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!in) return ToImage(nullptr, name);
  // Only the decoder the header names (the caller checked it is a PNG or a JPEG): the generic
  // loader's format guess hands a broken JPEG holding "<svg" to the SVG reader, which leaks.
  bool png = bytes.starts_with("\x89PNG");
  SurfacePtr surface(png ? IMG_LoadPNG_RW(in) : IMG_LoadJPG_RW(in));
  SDL_RWclose(in);
  return ToImage(std::move(surface), name);
}

std::string PictureCodec::WritePng(const Image& image, const std::filesystem::path& file) {
  EnsureImageInit();
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return SDL_GetError();
  auto* dst = static_cast<uint8_t*>(surface->pixels);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(dst + size_t(y) * surface->pitch, &image.at(0, y), size_t(image.width) * 4);
  }
  return IMG_SavePNG(surface.get(), file.c_str()) == 0 ? std::string() : IMG_GetError();
}

}  // namespace hr
