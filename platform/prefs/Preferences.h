#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hr {

enum class PrefType { Int, Float, String };

const char* ToString(PrefType type);  // "int", "float", "string"

using PrefValue = std::variant<int, float, std::string>;

PrefType TypeOf(const PrefValue& value);

struct PrefEntry {
  std::string key;
  PrefType type;
  PrefValue value;
  bool operator==(const PrefEntry&) const = default;
};

// The persistent key-value store that holds all progress. Game thread only.
// A key holds one typed value; a Set of another type replaces it. A Get of a different type than
// the stored one returns the default (GetInt on a string or float key, GetString on an int key,
// ...): values are never converted between types.
class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual int GetInt(std::string_view key, int def = 0) const = 0;
  virtual float GetFloat(std::string_view key, float def = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = "") const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Every entry, sorted by key.
  virtual std::vector<PrefEntry> Entries() const = 0;

  // Makes every change since the last commit durable in one transaction. The frame loop calls it
  // at the end of every frame, so it costs nothing when nothing changed.
  virtual void Commit() = 0;
  // Commits now, for callers that cannot wait for the end of the frame.
  virtual void Save() = 0;
};

// {"key": {"type": "int"|"float"|"string", "value": ...}, ...} with keys sorted. Strings are
// copied byte for byte: dump with error_handler_t::replace when they may not be UTF-8.
nlohmann::json DumpJson(const Preferences& prefs);

}  // namespace hr
