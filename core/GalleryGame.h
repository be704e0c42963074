#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Image.h"

namespace hr {

// One promoted game of the gallery document.
struct GalleryGame {
  std::string id;    // its package id in the store
  int priority = 0;  // higher comes first; 0 and below are never listed in the gallery
  std::string StartCrosspromoImage;               // address of its picture
  std::shared_ptr<Sprite> StartCrosspromoSprite;  // once the picture is in
};

// The gallery document: {"gallery": [{"id": ..., "priority": ..., "StartCrosspromoImage": ...}]},
// members by name, a missing one left at its default.
struct GalleryData {
  std::vector<GalleryGame> gallery;

  // Nothing when the text is no JSON object (the literal null included) or a member has the wrong
  // type; `error` then says where and what. Without a "gallery" member the gallery is empty.
  static std::optional<GalleryData> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace hr
