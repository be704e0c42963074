#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/FileText.h"
#include "platform/base/Log.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The log file of one test, closed again at its end; the terminal quiet meanwhile.
struct LogFile {
  explicit LogFile(const fs::path& file) : file(file) {
    Log::SetEchoToStderr(false);
    opened = Log::OpenFile(file, error);
  }
  ~LogFile() {
    Log::CloseFile();
    Log::SetEchoToStderr(true);
  }
  fs::path file;
  std::string error;
  bool opened = false;
};

TEST(LogTest, ControlCharactersAreEscapedAndTextStaysAsItIs) {
  struct Case {
    std::string text, written;
  };
  const Case cases[] = {
      {"picture http://x/a.png\n[error] FAKE LINE", "picture http://x/a.png\\n[error] FAKE LINE"},
      {"a\r\tb", "a\\r\\tb"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      {"csi\xc2\x9b"
       "2J",
       "csi\\u009b2J"},  // the one-character escape of the second set
      {"Привет, 日本語, café \\ C:\\dir", "Привет, 日本語, café \\ C:\\dir"},
      {"\xc2\xa0no-break space", "\xc2\xa0no-break space"},
  };
  for (const auto& c : cases) EXPECT_EQ(Log::Escape(c.text), c.written) << c.written;
}

TEST(LogTest, LongNamesAndMessagesAreCutWithTheirLength) {
  EXPECT_EQ(Log::Name("Canvas/Level1Button"), "Canvas/Level1Button");
  const std::string name = "Canvas/" + std::string(2'000'000, 'A') + "/Stars";
  const std::string shown = Log::Name(name);
  EXPECT_LE(shown.size(), Log::kMaxNameBytes + 40);
  EXPECT_EQ(shown.rfind("Canvas/AAA", 0), 0u) << shown;
  EXPECT_NE(shown.find("(2000013 bytes)"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 6), "/Stars");
  // Cut between whole characters: the result is still valid UTF-8.
  for (size_t extra = 0; extra < 3; ++extra) {
    std::string text = std::string(extra, 'x');
    while (text.size() < 3 * Log::kMaxNameBytes) text += "日";
    const std::string cut = Log::Name(text);
    for (size_t i = 0; i < cut.size();) {
      const auto c = static_cast<unsigned char>(cut[i]);
      ASSERT_NE(c & 0xC0, 0x80) << "a character split at " << i << " (" << extra << ")";
      i += c < 0x80 ? 1 : 3;
    }
  }

  LogCapture log;
  Log::SetEchoToStderr(false);
  Log::Error("object '" + name + "' threw");
  Log::SetEchoToStderr(true);
  ASSERT_EQ(log.messages().size(), 1u);
  const std::string& message = log.messages()[0].text;
  EXPECT_LE(message.size(), Log::kMaxMessageBytes + 40);
  EXPECT_NE(message.find("(" + std::to_string(name.size() + 15) + " bytes)"), std::string::npos);
  EXPECT_EQ(message.substr(message.size() - 13), "/Stars' threw");
}

// Every line goes to the file, one line a message, whatever the terminal shows; the file of the
// run before is kept once, and what stood at the file's name is moved aside, never written into.
TEST(LogTest, TheFileHasEveryLineAndKeepsThePreviousRun) {
  test::TempDir dir;
  const fs::path file = dir / "hidden-route.log";
  Log::SetMinimumLevel(LogLevel::Error);
  {
    LogFile f(file);
    ASSERT_TRUE(f.opened) << f.error;
    Log::Debug("first run: debug");
    Log::Info("remote text\n[error] FAKE LINE");
    Log::Warning("first run: warning");
  }
  Log::SetMinimumLevel(LogLevel::Info);
  EXPECT_EQ(Lines(file), (std::vector<std::string>{"[debug] first run: debug",
                                                   "[info] remote text\\n[error] FAKE LINE",
                                                   "[warning] first run: warning"}));
  {
    LogFile f(file);
    Log::Info("second run");
  }
  EXPECT_EQ(Lines(file), std::vector<std::string>{"[info] second run"});
  EXPECT_EQ(Lines(dir / "hidden-route.log.1").size(), 3u);
  {
    LogFile f(file);
    Log::Info("third run");
  }
  EXPECT_EQ(Lines(dir / "hidden-route.log.1"), std::vector<std::string>{"[info] second run"});

  // A link or a pipe at the log's name: moved aside, and its target keeps its text.
  const fs::path target = dir.Write("elsewhere.txt", "keep me\n");
  fs::remove(file);
  fs::create_symlink(target, file);
  {
    LogFile f(file);
    EXPECT_TRUE(f.opened) << f.error;
    Log::Info("after a link");
  }
  EXPECT_EQ(ReadFileText(target), "keep me\n");
  EXPECT_TRUE(fs::is_symlink(dir / "hidden-route.log.1"));
  EXPECT_EQ(Lines(file), std::vector<std::string>{"[info] after a link"});
  fs::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
  {
    LogFile f(file);  // would hang on a pipe no one reads
    EXPECT_TRUE(f.opened) << f.error;
  }
  EXPECT_EQ(fs::status(dir / "hidden-route.log.1").type(), fs::file_type::fifo);

  // When nothing can be moved aside (the kept name is a full folder), a link is refused.
  fs::remove(file);
  fs::remove(dir / "hidden-route.log.1");
  dir.Write("hidden-route.log.1/x", "");
  fs::create_symlink(target, file);
  {
    LogFile f(file);
    EXPECT_FALSE(f.opened);
    EXPECT_FALSE(f.error.empty());
    Log::Info("nowhere");
  }
  EXPECT_EQ(ReadFileText(target), "keep me\n");
}

TEST(LogTest, AFullFileTakesNoMoreLines) {
  test::TempDir dir;
  const fs::path file = dir / "hidden-route.log";
  const std::string block(Log::kMaxMessageBytes - 100, 'x');
  {
    LogFile f(file);
    for (size_t written = 0; written < Log::kMaxFileBytes + block.size(); written += block.size())
      Log::Info(block);
    Log::Error("after the end");
  }
  EXPECT_LE(fs::file_size(file), Log::kMaxFileBytes + 100);
  const auto lines = Lines(file);
  EXPECT_NE(lines.back().find("the file is full"), std::string::npos);
  EXPECT_EQ(lines.back().rfind("[error] ", 0), 0u);
}

}  // namespace
}  // namespace hr
