/*
 * Checks which URLs the openers take, without launching anything: RecordingUrlOpener puts accepted
 * ones in a list, and SdlUrlOpener is given URLs it has to turn down. A refusal must return false
 * and log a warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/SdlUrlOpener.h"

namespace hr {
namespace {

TEST(UrlOpenerTest, OpensOnlyTheGamesSchemes) {
  // The capitalised ones show that schemes match in either case; the list then holds the URL as it
  // was given.
  const std::vector<std::string> accepted{
      "https://example.com/page?x=1",       "HTTPS://Example.com",
      "market://details?id=com.example",    "Market://details?id=com.example",
      "samsungapps://ProductDetail/com.ex", "amzn://apps/android?p=com.example",
  };
  for (const auto& url : accepted) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open(url)) << url;
    EXPECT_EQ(opener.opened(), std::vector<std::string>{url});
  }
}

TEST(UrlOpenerTest, RefusesEverythingElseNamingTheScheme) {
  struct Case {
    std::string url;
    std::string logged;
  };
  // "httpsx" shows that the whole scheme must match, and "//example.com" has none, so the quoted
  // name is empty. "market:details" counts as having nothing after the scheme because the two
  // slashes are missing. The \x01 text is joined from two pieces since "\x01b" in one literal
  // would read as the single character 0x1b.
  const std::vector<Case> refused{
      {"http://example.com", "'http'"},
      {"file:///etc/passwd", "'file'"},
      {"javascript:alert(1)", "'javascript'"},
      {"intent://scan/#Intent;scheme=zxing;end", "'intent'"},
      {"httpsx://example.com", "'httpsx'"},
      {"//example.com", "''"},
      {"", "empty"},
      {"https://exa mple.com", "spaces or control"},
      {" https://example.com", "spaces or control"},
      {"https://example.com/\n", "spaces or control"},
      {std::string("https://a\x01") + "b", "spaces or control"},
      {"https://example.com/\x7f", "spaces or control"},
      {"https:", "nothing after"},
      {"https://", "nothing after"},
      {"market:details?id=x", "nothing after"},
  };
  for (const auto& c : refused) {
    LogCapture log;
    RecordingUrlOpener opener;
    EXPECT_FALSE(opener.Open(c.url)) << c.url;
    EXPECT_TRUE(opener.opened().empty()) << c.url;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << c.url;
  }
}

TEST(UrlOpenerTest, DesktopCannotOpenStoreLinks) {
  LogCapture log;
  SdlUrlOpener opener;
  EXPECT_FALSE(opener.Open("market://details?id=com.example"));
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  // The store link has an allowed scheme and is remembered although it was not opened; the file
  // URL fails the scheme check and is not.
  EXPECT_EQ(opener.unopenedStoreLinks(),
            std::vector<std::string>{"market://details?id=com.example"});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be opened on this platform"));
}

}  // namespace
}  // namespace hr
