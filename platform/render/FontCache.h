#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace hr {

// Open fonts by (file path, pixel size), the least recently used closed past `capacity`.
// A font that cannot be opened is logged once and gives nullptr.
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

  size_t capacity_;
  uint64_t clock_ = 0;
  std::map<std::pair<std::string, int>, Entry> fonts_;
  std::set<std::string> failed_;
};

}  // namespace hr
