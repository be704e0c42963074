#include <gtest/gtest.h>

#include <string>

#include "platform/base/JsonText.h"
#include "platform/base/Log.h"

namespace hr {
namespace {

std::string Nested(int levels, std::string_view inner = "1") {
  return std::string(size_t(levels), '[') + std::string(inner) + std::string(size_t(levels), ']');
}

// 240 kB of brackets crashed every reader before; the limit now refuses them before any value is
// built, and brackets inside strings are text, not nesting.
TEST(JsonTextTest, DocumentsNestedPastTheLimitAreRefused) {
  struct Case {
    std::string text;
    bool parses;
  };
  const Case cases[] = {
      {Nested(120000), false},
      {R"({"a":)" + Nested(120000) + "}", false},
      {Nested(kMaxJsonDepth + 1), false},
      {Nested(kMaxJsonDepth), true},
      {Nested(kMaxJsonDepth - 1, R"("[[[[{{\"[[")"), true},
      {"[1,", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string error;
    auto doc = ParseJson(c.text, &error);
    EXPECT_EQ(doc.has_value(), c.parses) << error;
    if (!c.parses) EXPECT_FALSE(error.empty());
  }
  std::string error;
  ParseJson(Nested(120000), &error);
  EXPECT_EQ(error, "nested deeper than 128 levels at byte 128");
}

TEST(JsonTextTest, DeepValuesBuiltInCodeAreNotWritten) {
  // Built in place: a copy of it would recurse as deep as it is.
  nlohmann::json deep = nlohmann::json::array();
  nlohmann::json* last = &deep;
  for (int i = 0; i < 100000; ++i) last = &last->emplace_back(nlohmann::json::array());
  EXPECT_GT(JsonDepth(deep), kMaxJsonDepth);
  LogCapture log;
  EXPECT_EQ(JsonText(deep), "null");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "nested deeper than 128 levels"));

  auto fine = ParseJson(R"({"a":[1,{"b":[]}],"c":"\u00e9"})");
  ASSERT_TRUE(fine.has_value());
  EXPECT_EQ(JsonDepth(*fine), 4);
  EXPECT_EQ(JsonText(*fine), R"({"a":[1,{"b":[]}],"c":"é"})");
  EXPECT_EQ(JsonText(nlohmann::json("bad \xff byte")), "\"bad \xEF\xBF\xBD byte\"");
}

}  // namespace
}  // namespace hr
