/*
 * Hands out SDL_ttf fonts opened from file bytes kept in memory. Get tries the open fonts first,
 * then the failed paths, and only then reads the file or reuses its bytes for another size. The
 * cache keeps ownership, so a later Get may close a font it returned earlier.
 */
#include "platform/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <mutex>

#include "platform/base/FileText.h"
#include "platform/base/Log.h"

namespace hr {

// At least two, so the font from the previous Get survives the next call's eviction.
FontCache::FontCache(size_t capacity) : capacity_(std::max<size_t>(capacity, 2)) {
  static std::once_flag once;
  std::call_once(once, [] {
    if (TTF_Init() != 0)
      Log::Error(std::string("FontCache: cannot start SDL_ttf: ") + TTF_GetError());
  });
}

FontCache::~FontCache() {
  for (auto& [key, e] : fonts_) TTF_CloseFont(e.font);
}

TTF_Font* FontCache::Get(const std::string& path, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1000);
  auto key = std::make_pair(path, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUse = ++clock_;
    return it->second.font;
  }
  // Failure is kept by path alone: after one size fails, sizes not already open give nullptr too.
  if (failed_.count(path)) return nullptr;
  auto fail = [&](const std::string& why) -> TTF_Font* {
    Log::Warning("FontCache: cannot open font '" + path + "': " + why);
    failed_.insert(path);
    return nullptr;
  };
  if (path.empty()) return fail("no path");
  auto file = files_.find(path);
  const bool fresh = file == files_.end();
  if (fresh) {
    std::string error;
    auto bytes = ReadFileText(path, kMaxFileBytes, &error);
    if (!bytes) return fail(error);
    file = files_.emplace(path, std::move(*bytes)).first;
  }
  const std::string& bytes = file->second;
  // The stream reads the bytes in place; map entries keep their address as other files are added.
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  TTF_Font* font = in ? TTF_OpenFontRW(in, 1, pixelSize) : nullptr;
  if (!font) {
    std::string why = TTF_GetError();
    // Bytes from an earlier call stay, since fonts open at other sizes may still read them.
    if (fresh) files_.erase(file);  // no font reads these bytes
    return fail(why);
  }
  if (fonts_.size() >= capacity_) EvictOne();
  fonts_[key] = {font, ++clock_};
  return font;
}

void FontCache::EvictOne() {
  auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
    return a.second.lastUse < b.second.lastUse;
  });
  TTF_CloseFont(oldest->second.font);
  fonts_.erase(oldest);
}

}  // namespace hr
