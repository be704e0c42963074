/*
 * Turns the text of a gallery document into a GalleryData value, or fails as a whole. Parse checks
 * the outer shape and hands each array element to ReadGame, which copies the members it knows and
 * leaves the sprite unset. The first bad value ends the work, so a caller never gets a half-read
 * list.
 */
#include "core/GalleryGame.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/base/JsonText.h"

namespace hr {
namespace {

using nlohmann::json;

// The constant false lets a caller report and leave in one return statement; with a null `error`
// the message is dropped.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

bool ReadGame(const json& entry, const std::string& place, GalleryGame& game, std::string* error) {
  if (!entry.is_object()) return Fail(error, place + ": expected an object");
  if (auto it = entry.find("id"); it != entry.end()) {
    if (!it->is_string()) return Fail(error, place + ".id: expected a text");
    game.id = it->get<std::string>();
  }
  if (auto it = entry.find("priority"); it != entry.end()) {
    bool whole = it->is_number_integer();
    auto low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    // The unsigned branch keeps huge values from wrapping negative: 2147483647 passes, 2147483648
    // is refused, and -5 takes the signed branch. 5.0 is refused too, being stored as a float.
    bool fits = whole && (it->is_number_unsigned()
                              ? it->get<uint64_t>() <= uint64_t(high)
                              : it->get<int64_t>() >= low && it->get<int64_t>() <= high);
    if (!fits) return Fail(error, place + ".priority: expected a 32-bit whole number");
    game.priority = static_cast<int>(it->get<int64_t>());
  }
  if (auto it = entry.find("StartCrosspromoImage"); it != entry.end()) {
    if (!it->is_string()) return Fail(error, place + ".StartCrosspromoImage: expected a text");
    game.StartCrosspromoImage = it->get<std::string>();
  }
  return true;
}

}  // namespace

std::optional<GalleryData> GalleryData::Parse(std::string_view text, std::string* error) {
  auto doc = ParseJson(text, error);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) {
    Fail(error, "expected an object, found " + std::string(doc->type_name()));
    return std::nullopt;
  }
  GalleryData data;
  auto list = doc->find("gallery");
  // Only an absent member means an empty gallery: {"gallery": null} is found here and fails the
  // array check below.
  if (list == doc->end()) return data;
  if (!list->is_array()) {
    Fail(error, "gallery: expected an array");
    return std::nullopt;
  }
  data.gallery.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    GalleryGame game;
    if (!ReadGame((*list)[i], "gallery[" + std::to_string(i) + "]", game, error))
      return std::nullopt;
    data.gallery.push_back(std::move(game));
  }
  return data;
}

}  // namespace hr
