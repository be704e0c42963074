/*
 * Implements the Preferences interface over a map of variants, with each typed setter wrapping its
 * value for Set. Nothing is written anywhere, so Commit and Save have no work to do.
 */
#pragma once
#include <map>
#include <string>

#include "platform/prefs/Preferences.h"

namespace hr {

// Preferences held in memory only: for tests, and the read cache behind the SQLite store.
class MemoryPreferences : public Preferences {
 public:
  int GetInt(std::string_view key, int def = 0) const override;
  float GetFloat(std::string_view key, float def = 0) const override;
  std::string GetString(std::string_view key, std::string_view def = "") const override;
  void SetInt(std::string_view key, int value) override { Set(key, value); }
  void SetFloat(std::string_view key, float value) override { Set(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    Set(key, std::string(value));
  }
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override { values_.clear(); }
  std::vector<PrefEntry> Entries() const override;
  void Commit() override {}
  void Save() override {}

  // Takes a value whose type is known only at run time, such as one from a PrefEntry.
  void Set(std::string_view key, PrefValue value);

 private:
  template <class T>
  const T* Find(std::string_view key) const;

  // std::less<> lets find compare a string_view directly, without building a std::string for each
  // lookup.
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace hr
