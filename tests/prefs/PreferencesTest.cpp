/*
 * Runs one set of checks against both the in-memory store and the SQLite store, so that code
 * tested with one can rely on the other. The tests write, commit, call Reopen and read again,
 * which for SQLite proves that the values went through the file. A separate test covers the JSON
 * dump, using the in-memory store alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/SqlitePreferences.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

// The variant holds one alternative at a time, so at most one of these setters runs.
void Put(Preferences& prefs, const std::string& key, const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value)) prefs.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) prefs.SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) prefs.SetString(key, *s);
}

// Both stores must behave the same; the SQLite one is also closed and reopened mid-test.
template <class Store>
class PrefsSemantics : public ::testing::Test {
 protected:
  PrefsSemantics() { Reopen(); }

  // The old SQLite store is closed before the new one opens; plain assignment would build the
  // second while the first still had the file open. The memory store is kept, since its values
  // live only in the object.
  void Reopen() {
    if constexpr (std::is_same_v<Store, SqlitePreferences>) {
      prefs_.reset();
      prefs_ = std::make_unique<SqlitePreferences>(dir_ / "preferences.db");
    } else if (!prefs_) {
      prefs_ = std::make_unique<MemoryPreferences>();
    }
  }

  Preferences& prefs() { return *prefs_; }

 private:
  // Declared before the store so that it is destroyed after it, when the database is already
  // closed.
  test::TempDir dir_;
  std::unique_ptr<Preferences> prefs_;
};

using Stores = ::testing::Types<MemoryPreferences, SqlitePreferences>;
TYPED_TEST_SUITE(PrefsSemantics, Stores);

TYPED_TEST(PrefsSemantics, ValuesReadBackOnlyAsTheirOwnType) {
  struct Case {
    std::string key;
    PrefValue value;
  };
  // The string with a NUL inside is given its length of 3, or it would end at "a". The empty key
  // and the key full of SQL are ordinary keys and must come back unchanged.
  const std::vector<Case> cases = {
      {"int.max", INT_MAX},
      {"int.min", INT_MIN},
      {"zero", 0},
      {"float", -2.75f},
      {"float.tiny", 1.0e-38f},
      {"float.fraction", 0.1f},
      {"string.empty", std::string()},
      {"string.utf8", std::string("H\xC3\xA4user \xE6\x9D\xB1\xE4\xBA\xAC")},
      {"string.nul", std::string("a\0b", 3)},
      {"it's'); DROP TABLE prefs;--", std::string("quote'd \"both\"")},
      {"", 7},
  };
  for (const auto& c : cases) Put(this->prefs(), c.key, c.value);

  // Pass 0 reads values that are set but not yet committed, pass 1 reads them after a commit and
  // reopen.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : cases) {
      SCOPED_TRACE("key '" + c.key + "', pass " + std::to_string(pass));
      // Fetched anew each time, because Reopen destroys the SQLite store that an older reference
      // points to.
      Preferences& p = this->prefs();
      EXPECT_TRUE(p.HasKey(c.key));
      const int* i = std::get_if<int>(&c.value);
      const float* f = std::get_if<float>(&c.value);
      const std::string* s = std::get_if<std::string>(&c.value);
      // Only the getter of the stored type may return the value. For "int.max" GetInt gives
      // INT_MAX, while GetFloat and GetString give their defaults, -9.5 and "def".
      EXPECT_EQ(p.GetInt(c.key, -99), i ? *i : -99);
      EXPECT_EQ(p.GetFloat(c.key, -9.5f), f ? *f : -9.5f);
      EXPECT_EQ(p.GetString(c.key, "def"), s ? *s : "def");
    }
    this->prefs().Commit();
    this->Reopen();
  }
  auto entries = this->prefs().Entries();
  ASSERT_EQ(entries.size(), cases.size());
  EXPECT_EQ(entries.front().key, "");
  EXPECT_EQ(entries.front().type, PrefType::Int);
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.key < b.key; }));
}

TYPED_TEST(PrefsSemantics, OverwriteDeleteAndDeleteAll) {
  Preferences& p = this->prefs();
  EXPECT_FALSE(p.HasKey("level"));
  EXPECT_EQ(p.GetInt("level", 4), 4);

  p.SetInt("level", 3);
  p.SetString("level", "three");  // another type replaces the value
  EXPECT_EQ(p.GetInt("level", -1), -1);
  EXPECT_EQ(p.GetString("level"), "three");
  p.SetInt("coins", 10);
  p.DeleteKey("coins");
  // Deleting a key that was never set is allowed and changes nothing.
  p.DeleteKey("never.set");
  EXPECT_FALSE(p.HasKey("coins"));
  EXPECT_EQ(p.GetInt("coins"), 0);
  p.Commit();
  this->Reopen();

  Preferences& q = this->prefs();
  EXPECT_EQ(q.Entries(), (std::vector<PrefEntry>{{"level", PrefType::String, "three"}}));
  q.SetFloat("volume", 0.5f);
  q.DeleteAll();
  EXPECT_TRUE(q.Entries().empty());
  q.SetInt("after.wipe", 1);  // the same frame as the wipe
  q.Commit();
  this->Reopen();
  // The wipe and the later write share one commit, so they must be applied in call order or the
  // new key would be lost too.
  EXPECT_EQ(this->prefs().Entries(), (std::vector<PrefEntry>{{"after.wipe", PrefType::Int, 1}}));
}

TEST(PrefsDumpJson, TypedEntriesSortedByKey) {
  MemoryPreferences prefs;
  EXPECT_EQ(DumpJson(prefs).dump(), "{}");
  // The keys are set out of order to show the sorting, and 0.25 is exact in binary, so it prints
  // without extra digits.
  prefs.SetFloat("b.volume", 0.25f);
  prefs.SetString("c.name", "Ann");
  prefs.SetInt("a.level", 3);
  EXPECT_EQ(DumpJson(prefs).dump(), R"({"a.level":{"type":"int","value":3},)"
                                    R"("b.volume":{"type":"float","value":0.25},)"
                                    R"("c.name":{"type":"string","value":"Ann"}})");
}

}  // namespace
}  // namespace hr
