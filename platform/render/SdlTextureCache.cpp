/*
 * Keeps GPU copies of images, keyed by image address and a grey flag. Get returns an up-to-date
 * texture for a draw, uploading whenever the entry no longer matches the image; Prepare does the
 * same upload ahead of time in bands. Both stamp lastUsed, which EndFrame uses to drop idle
 * entries, while Forget drops them at once. An entry's `rows` tells how much is uploaded, and only
 * a full count makes it drawable.
 */
#include "platform/render/SdlTextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Renderer.h"

namespace hr {
namespace {

constexpr int64_t kFullHashPixels = 128 * 128;
constexpr int64_t kSampledPixels = 16384;

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

uint64_t HashRow(uint64_t h, const Color32* row, int width) {
  for (int x = 0; x < width; ++x) {
    uint32_t v;
    std::memcpy(&v, row + x, 4);
    h = Mix(h, v);
  }
  return h;
}

// Hashes the size and the pixels, in full up to 16384 pixels and by evenly spread rows above that.
// A 1024x1024 image gets 16384 / 1024 = 16 rows, at y = 0, 68, 136 and on to 1023, so the first
// and last rows are included. A change that touches only skipped rows must come with a new version
// to be noticed.
uint64_t Fingerprint(const Image& img) {
  uint64_t h = Mix(uint64_t(img.width), uint64_t(img.height));
  int64_t pixels = int64_t(img.width) * img.height;
  int rows = img.height;
  if (pixels > kFullHashPixels)
    rows = int(std::clamp<int64_t>(kSampledPixels / img.width, 8, img.height));
  for (int i = 0; i < rows; ++i) {
    int y = rows == img.height ? i : int(int64_t(i) * (img.height - 1) / std::max(rows - 1, 1));
    h = HashRow(h, &img.at(0, y), img.width);
  }
  return h;
}

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, uint64_t maxIdleFrames)
    : renderer_(renderer), maxIdle_(maxIdleFrames) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    maxWidth_ = info.max_texture_width;
    maxHeight_ = info.max_texture_height;
  }
}

SdlTextureCache::~SdlTextureCache() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* SdlTextureCache::Get(const Image& image, bool gray, uint64_t frame) {
  if (TooLarge(image)) {
    // Logged once per cache, whichever image comes first.
    if (!warnedSize_)
      Log::Warning("SdlTextureCache: image " + std::to_string(image.width) + "x" +
                   std::to_string(image.height) + " exceeds the GPU limit " +
                   std::to_string(maxWidth_) + "x" + std::to_string(maxHeight_));
    warnedSize_ = true;
    return nullptr;
  }
  Entry& e = entries_[Key{&image, gray}];
  e.lastUsed = frame;
  // The cheap comparisons go first; the row count turns away a texture that Prepare has only
  // partly filled.
  bool same = e.texture && e.rows == image.height && e.version == image.version &&
              e.width == image.width && e.height == image.height && e.data == image.pixels.data();
  // The hash runs at most once a frame for an entry, however many draws use it. It catches pixels
  // changed in place without a new version.
  if (same && e.checked != frame) {
    e.checked = frame;
    same = e.fingerprint == Fingerprint(image);
  }
  if (same) return e.texture;
  if (!Upload(e, image, gray)) {
    SDL_DestroyTexture(e.texture);
    entries_.erase(Key{&image, gray});
    return nullptr;
  }
  e.checked = frame;
  return e.texture;
}

bool SdlTextureCache::TooLarge(const Image& image) const {
  // A limit of zero counts as no limit.
  return (maxWidth_ > 0 && image.width > maxWidth_) ||
         (maxHeight_ > 0 && image.height > maxHeight_);
}

bool SdlTextureCache::Sized(Entry& e, const Image& image) {
  if (e.texture && (e.width != image.width || e.height != image.height)) {
    SDL_DestroyTexture(e.texture);
    // Cleared so that a failed creation below leaves no pointer to the destroyed texture.
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  image.width, image.height);
    if (!e.texture) return false;
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
  }
  return true;
}

bool SdlTextureCache::Upload(Entry& e, const Image& image, bool gray) {
  if (!Sized(e, image)) {
    Log::Warning(std::string("SdlTextureCache: cannot create a texture: ") + SDL_GetError());
    return false;
  }
  const void* pixels = image.pixels.data();
  // Declared outside the branch because `pixels` points into it until the upload is done.
  std::vector<Color32> grey;
  if (gray) {
    grey.reserve(image.pixels.size());
    for (Color32 c : image.pixels) grey.push_back(GrayOf(c));
    pixels = grey.data();
  }
  if (SDL_UpdateTexture(e.texture, nullptr, pixels, image.width * 4) != 0) {
    Log::Warning(std::string("SdlTextureCache: cannot upload a texture: ") + SDL_GetError());
    return false;
  }
  e.version = image.version;
  e.width = image.width;
  e.height = image.height;
  // The image's own buffer even for a grey copy, as Get compares against the image.
  e.data = image.pixels.data();
  e.fingerprint = Fingerprint(image);
  e.rows = image.height;
  ++uploads_;
  return true;
}

// Readies the plain copy only, not the grey one. True means there is no more to do here, which
// includes failure: the entry is then gone and a draw starts afresh.
bool SdlTextureCache::Prepare(const Image& image, uint64_t frame,
                              std::chrono::steady_clock::time_point deadline, bool& didWork) {
  didWork = false;
  if (image.empty() || TooLarge(image)) return true;  // nothing to get ready; a draw says why
  Entry& e = entries_[Key{&image, false}];
  e.lastUsed = frame;
  // Leaves out the row count, so a half-done upload of the same pixels carries on from e.rows.
  const bool current = e.texture && e.version == image.version && e.width == image.width &&
                       e.height == image.height && e.data == image.pixels.data();
  if (current && e.rows == image.height) return true;
  didWork = true;
  if (!current) {
    if (!Sized(e, image)) {
      entries_.erase(Key{&image, false});
      return true;  // a draw tries again and reports it
    }
    // Noted before any band is sent, so the next call recognises its own unfinished work.
    e.version = image.version;
    e.width = image.width;
    e.height = image.height;
    e.data = image.pixels.data();
    e.rows = 0;
  }
  constexpr int kBand = 64;
  // The deadline is tested after each band, so even a late call moves forward. A height of 150
  // goes up as 64, 64 and 22 rows.
  do {
    int n = std::min(kBand, image.height - e.rows);
    SDL_Rect band{0, e.rows, image.width, n};
    if (SDL_UpdateTexture(e.texture, &band, &image.at(0, e.rows), image.width * 4) != 0) {
      SDL_DestroyTexture(e.texture);
      entries_.erase(Key{&image, false});
      return true;
    }
    e.rows += n;
  } while (e.rows < image.height && std::chrono::steady_clock::now() < deadline);
  if (e.rows < image.height) return false;
  // Taken once all rows are up; with `checked` set, a draw in this frame need not hash again.
  e.fingerprint = Fingerprint(image);
  e.checked = frame;
  ++uploads_;
  return true;
}

void SdlTextureCache::EndFrame(uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The subtraction is unsigned, so `frame` must not be behind lastUsed. With a limit of 2, an
    // entry last used in frame 10 survives frame 12 and goes in 13.
    if (frame - it->second.lastUsed > maxIdle_) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlTextureCache::Forget(std::span<const Image* const> gone) {
  for (const Image* image : gone) {
    for (bool gray : {false, true}) {
      // The address serves only as a key and is never followed, so the image may already be
      // destroyed.
      auto it = entries_.find(Key{image, gray});
      if (it == entries_.end()) continue;
      SDL_DestroyTexture(it->second.texture);
      entries_.erase(it);
    }
  }
}

}  // namespace hr
