/*
 * Stores textures, colours and floats by name in three separate lists, so one name may hold a
 * value in each. Setters go through Slot, which finds the entry or appends it; getters go through
 * Named, which yields the first match or null. A list filled through the setters holds a name at
 * most once.
 */
#include "platform/ui/MaterialPropertyBlock.h"

#include <algorithm>

namespace hr {
namespace {

template <class T>
T* Named(std::vector<T>& list, std::string_view name) {
  auto it = std::find_if(list.begin(), list.end(), [&](const T& v) { return v.name == name; });
  return it == list.end() ? nullptr : &*it;
}

template <class T>
const T* Named(const std::vector<T>& list, std::string_view name) {
  // The cast only picks the overload above; the search itself changes nothing.
  return Named(const_cast<std::vector<T>&>(list), name);
}

// The reference points into the vector and may dangle after the next append, so callers write
// through it at once.
template <class T>
T& Slot(std::vector<T>& list, std::string_view name) {
  if (T* found = Named(list, name)) return *found;
  list.push_back({});
  list.back().name = std::string(name);
  return list.back();
}

}  // namespace

void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Sprite> texture) {
  auto& slot = Slot(textures_, name);
  // The name must be read before the move below empties the pointer. A null texture keeps its
  // entry with an empty path, so isEmpty() is then false.
  slot.texture.path = texture ? texture->name : std::string();
  slot.texture.sprite = std::move(texture);
}

void MaterialPropertyBlock::SetColor(std::string_view name, Color color) {
  Slot(colors_, name).color = color;
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
  Slot(floats_, name).value = value;
}

const Sprite* MaterialPropertyBlock::GetTexture(std::string_view name) const {
  const TextureValue* v = Named(textures_, name);
  return v ? v->texture.get() : nullptr;
}

std::optional<Color> MaterialPropertyBlock::GetColor(std::string_view name) const {
  const ColorValue* v = Named(colors_, name);
  return v ? std::optional<Color>(v->color) : std::nullopt;
}

std::optional<float> MaterialPropertyBlock::GetFloat(std::string_view name) const {
  const FloatValue* v = Named(floats_, name);
  return v ? std::optional<float>(v->value) : std::nullopt;
}

void MaterialPropertyBlock::Clear() {
  textures_.clear();
  colors_.clear();
  floats_.clear();
}

void MaterialPropertyBlock::Fields(FieldVisitor& f) {
  f("textures", textures_);
  f("colors", colors_);
  f("floats", floats_);
}

}  // namespace hr
