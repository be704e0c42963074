/*
 * Serves a fixed remote document to a started controller and checks how its text values are read
 * as booleans, whole numbers and floats. The fixture waits for the fetch to finish before a test
 * body runs, so the readers see the document's values. The float parser is also tested directly,
 * without a controller. The last test reads a bad number inside a running sequence and checks that
 * the game carries on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ConfigFormatError.h"
#include "core/HelpFunctions.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

class ConfigReadTest : public ::testing::Test {
 protected:
  ConfigReadTest() {
    disk.WriteRemote(R"({"yes": "yes", "true": "true", "YES": "YES", "True": "True", "one": "1",
      "int_blanks": " \t42 \n", "int_minus": "-7", "int_plus": "+5", "int_inner_blank": "1 2",
      "int_trailing_sign": "5-", "int_point": "1.0", "int_word": "abc", "int_big": "2147483648",
      "int_min": "-2147483648", "float_thousands": "1,234.5", "float_word": "half",
      "HintTimeout": "", "adsLimitRam": "{}"})");
    run.StartController();
    // The fetch finishes some frames after the start. Reading earlier could miss the document's
    // values.
    run.StepUntil([this] { return tags()->isConfigFetched; });
  }
  TAGsManager* tags() { return SceneObject::Find("AppController")->GetComponent<TAGsManager>(); }

  test::Disk disk;
  test::CoreRun run{disk};
};

TEST_F(ConfigReadTest, BooleansAreTrueOnlyForLowerCaseTrueOrYes) {
  struct Case {
    const char* key;
    bool expected;
  };
  // A key that is missing reads as false and does not throw, unlike the whole-number reader below.
  // "1" is not accepted as true.
  for (auto [key, expected] : {Case{"yes", true}, Case{"true", true}, Case{"YES", false},
                               Case{"True", false}, Case{"one", false}, Case{"no_such_key", false}})
    EXPECT_EQ(HelpFunctions::GetBoolConfig(key), expected) << key;
}

TEST_F(ConfigReadTest, IntegersAllowBlanksAroundAndOneLeadingSign) {
  EXPECT_EQ(HelpFunctions::GetIntConfig("int_blanks"), 42);
  EXPECT_EQ(HelpFunctions::GetIntConfig("int_minus"), -7);
  EXPECT_EQ(HelpFunctions::GetIntConfig("int_plus"), 5);
  // Written as a subtraction because 2147483648 does not fit in an int, so negating that literal
  // would not have type int.
  EXPECT_EQ(HelpFunctions::GetIntConfig("int_min"), -2147483647 - 1);
  // int_big is 2147483648, one more than an int can hold; it is refused and not wrapped. A missing
  // key throws too.
  for (auto key :
       {"int_inner_blank", "int_trailing_sign", "int_point", "int_word", "int_big", "no_such_key"})
    EXPECT_THROW(HelpFunctions::GetIntConfig(key), ConfigFormatError) << key;
}

// The document holds "" and "{}" for these two keys, and the built-in defaults 30 and 1792 are
// returned instead of an error.
TEST_F(ConfigReadTest, EmptyOrEmptyObjectRemoteValuesFallBackToTheDefault) {
  EXPECT_EQ(HelpFunctions::GetIntConfig("HintTimeout"), 30);
  EXPECT_EQ(HelpFunctions::GetIntConfig("adsLimitRam"), 1792);
  EXPECT_FLOAT_EQ(HelpFunctions::GetFloatConfig("float_thousands"), 1234.5f);
  EXPECT_THROW(HelpFunctions::GetFloatConfig("float_word"), ConfigFormatError);
}

TEST(InvariantFloatTest, ReadsNumbersAsTheInvariantCultureWritesThem) {
  struct Case {
    const char* text;
    std::optional<float> expected;
  };
  // Commas are dropped as group separators, so "0,5" is 5 and not a half, but a comma can't come
  // first. A sign may lead or trail, not both, and brackets mean negative. The bytes C2 A4 are the
  // currency sign in UTF-8; its literal is split before "3.5" because a hex escape would otherwise
  // swallow the 3.
  const Case cases[] = {
      {"0.5", 0.5f},
      {"  1.5\t", 1.5f},
      {"-2", -2.0f},
      {"+2", 2.0f},
      {"5-", -5.0f},
      {"5+", 5.0f},
      {"(2.5)", -2.5f},
      {"1,234.5", 1234.5f},
      {"0,5", 5.0f},
      {"1e3", 1000.0f},
      {"2.5E-1", 0.25f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"\xC2\xA4"
       "3.5",
       3.5f},
      {"-\xC2\xA4 3", -3.0f},
      {"3\xC2\xA4", 3.0f},
      {"", std::nullopt},
      {" ", std::nullopt},
      {".", std::nullopt},
      {",5", std::nullopt},
      {"1e", std::nullopt},
      {"1.2.3", std::nullopt},
      {"- 5", std::nullopt},
      {"--5", std::nullopt},
      {"+5-", std::nullopt},
      {"(5", std::nullopt},
      {"(-5)", std::nullopt},
      {"$1", std::nullopt},
      {"1,5 kg", std::nullopt},
      {"NaN", std::nullopt},
      {"0x10", std::nullopt},
      {"1e99", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = HelpFunctions::ParseInvariantFloat(c.text);
    // An assertion, not an expectation, so the values are compared only when both sides agree on
    // whether there is one.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << "'" << c.text << "'";
    if (got) {
      EXPECT_FLOAT_EQ(*got, *c.expected) << "'" << c.text << "'";
    }
  }
}

// Reads a bad number in the middle of a sequence, the way the game's readers do.
class NumberReader : public Component {
 public:
  bool before = false, after = false;
  void Start() override { StartSequence(Read()); }
  Sequence Read() {
    before = true;
    // Waiting a frame moves the bad read out of Start and into a later resumption of the sequence.
    co_await Wait::Frame();
    // Throws ConfigFormatError for "abc", so the line after it must not be reached.
    HelpFunctions::GetIntConfig("int_word");
    after = true;
  }
};

TEST_F(ConfigReadTest, ABadNumberEndsOnlyTheSequenceThatReadIt) {
  LogCapture log;
  auto* reader = SceneObject::Create("Reader")->AddComponent<NumberReader>();
  // Enough frames for Start to run and for the sequence to resume after its one-frame wait.
  run.Step(5);
  EXPECT_TRUE(reader->before);
  EXPECT_FALSE(reader->after);
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "value of \"int_word\" is not a whole number: \"abc\""));
  run.Step(5);  // the game goes on
  EXPECT_TRUE(SceneObject::Find("AppController"));
}

}  // namespace
}  // namespace hr
