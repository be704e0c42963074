#pragma once
#include <chrono>
#include <cstdint>
#include <span>
#include <unordered_map>

#include "platform/base/Image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hr {

// GPU copies of CPU images, one per (Image address, grey or not).
//
// Draw calls only see `const Image*`, so an Image can be freed and another one allocated at the
// same address without the cache hearing of it. An entry therefore remembers the image's version,
// size, pixel buffer address and a fingerprint of its pixels (all of a small image, evenly spaced
// rows of a big one), checked on the first use in each frame; any mismatch uploads again. Entries
// unused for `maxIdleFrames` frames are destroyed at the end of a frame, which is how textures of
// freed images go away.
class SdlTextureCache {
 public:
  explicit SdlTextureCache(SDL_Renderer* renderer, uint64_t maxIdleFrames = 120);
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  // nullptr when the image cannot become a texture (too large, out of memory); logged once.
  SDL_Texture* Get(const Image& image, bool gray, uint64_t frame);
  // Uploads the image in bands of rows until it is whole or the deadline passes (at least one
  // band a call, so it always gets there); true once whole. A scene load spreads its pictures
  // over several frames this way instead of uploading them all in its first drawn frame.
  bool Prepare(const Image& image, uint64_t frame, std::chrono::steady_clock::time_point deadline,
               bool& didWork);
  void EndFrame(uint64_t frame);
  // Destroys the copies of images that are gone, without waiting for them to idle out.
  void Forget(std::span<const Image* const> gone);
  size_t size() const { return entries_.size(); }
  uint64_t uploads() const { return uploads_; }

 private:
  struct Key {
    const Image* image;
    bool gray;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.image) ^ size_t(k.gray);
    }
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    const void* data = nullptr;
    uint64_t fingerprint = 0;
    uint64_t lastUsed = 0;
    uint64_t checked = ~uint64_t(0);
    int rows = 0;  // rows uploaded; a texture is usable once all are
  };

  bool TooLarge(const Image& image) const;
  // The entry's texture at the image's size, made anew when the size changed; false when the
  // renderer cannot make one.
  bool Sized(Entry& e, const Image& image);
  bool Upload(Entry& e, const Image& image, bool gray);

  SDL_Renderer* renderer_;
  uint64_t maxIdle_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  uint64_t uploads_ = 0;
  int maxWidth_ = 0, maxHeight_ = 0;
  bool warnedSize_ = false;
};

}  // namespace hr
