#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace hr {

// Open fonts by (file path, pixel size), the least recently used closed past `capacity`.
// A font that cannot be opened is logged once and gives nullptr. Each file is read once and its
// sizes opened from memory: opening from the file took about 0.35 ms a size, and a location's
// first frame opens ten or so.
class FontCache {
 public:
  explicit FontCache(size_t capacity = 48);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  TTF_Font* Get(const std::string& path, int pixelSize);
  size_t size() const { return fonts_.size(); }

 private:
  struct Entry {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };
  void EvictOne();

  // Declared before the fonts, so every font is closed before the bytes it reads go.
  std::map<std::string, std::string, std::less<>> files_;
  size_t capacity_;
  uint64_t clock_ = 0;
  std::map<std::pair<std::string, int>, Entry> fonts_;
  std::set<std::string> failed_;
};

}  // namespace hr
