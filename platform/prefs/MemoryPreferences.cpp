/*
 * Looks up typed values in one ordered map: the getters go through Find and fall back to the
 * caller's default, while the typed setters end in Set.
 */
#include "platform/prefs/MemoryPreferences.h"

namespace hr {

template <class T>
const T* MemoryPreferences::Find(std::string_view key) const {
  // A missing key and a value of another type both give nullptr, so GetInt on a stored 1.5f
  // returns def. The pointer goes into the map and holds only until that entry is changed or
  // erased.
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int MemoryPreferences::GetInt(std::string_view key, int def) const {
  const int* v = Find<int>(key);
  return v ? *v : def;
}

float MemoryPreferences::GetFloat(std::string_view key, float def) const {
  const float* v = Find<float>(key);
  return v ? *v : def;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view def) const {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(def);
}

bool MemoryPreferences::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void MemoryPreferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

std::vector<PrefEntry> MemoryPreferences::Entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  // The map iterates in key order, which gives the sorted result that Preferences promises.
  for (const auto& [key, value] : values_) out.push_back({key, TypeOf(value), value});
  return out;
}

void MemoryPreferences::Set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
    return;
  }
  // Replaces the value together with its type, so a key set to 3 and then to "a" holds only the
  // string.
  it->second = std::move(value);
}

}  // namespace hr
