/*
 * Checks the length ReadAudioDuration finds for WAV and Ogg files, and that it gives none for
 * input it cannot measure. The sounds are built as byte strings, written to a temporary directory
 * and read back by path. The damaged cases are cut from the same well-formed strings, so what
 * fails is the missing part and not the builder.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioFileInfo.h"
#include "tests/audio/TestWav.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

using namespace std::string_literals;

// Builds a page holding at most one packet. The packet has to stay under 255 bytes, because its
// size goes into a single segment entry and 255 there would mean that it continues. An empty
// packet gives a page with no segments.
std::string OggPage(uint8_t type, uint64_t granule, const std::string& packet) {
  std::string page = "OggS";
  page.push_back('\0');
  page.push_back(static_cast<char>(type));
  test::PutLE(page, static_cast<uint32_t>(granule), 4);
  test::PutLE(page, static_cast<uint32_t>(granule >> 32), 4);
  test::PutLE(page, 1234, 4);  // serial
  test::PutLE(page, 0, 4);     // sequence
  test::PutLE(page, 0, 4);     // checksum: the reader does not verify it
  page.push_back(packet.empty() ? '\0' : '\1');
  if (!packet.empty()) page.push_back(static_cast<char>(packet.size()));
  return page + packet;
}

// The first page carries the sample rate and the last one, through its granule, the total sample
// count. The 5000 bytes between them belong to no page, so the last page has to be found away from
// the header.
std::string MakeOgg(uint32_t rate, uint64_t samples) {
  std::string ident = "\x01vorbis";
  test::PutLE(ident, 0, 4);  // version
  ident.push_back('\2');     // channels
  test::PutLE(ident, rate, 4);
  ident += std::string(12, '\0');  // bitrates
  ident += "\xB8\x01";             // block sizes, framing
  return OggPage(2, 0, ident) + std::string(5000, 'x') + OggPage(4, samples, {});
}

TEST(AudioFileInfo, WavLengthComesFromTheHeader) {
  struct Case {
    int rate, channels, bits;
    float seconds;
    bool extraChunk;
  };
  // Length is data bytes over bytes per second; the second row, for example, has 44100 * 2 * 2 =
  // 176400 bytes a second.
  const Case cases[] = {{22050, 1, 16, 0.5f, false},
                        {44100, 2, 16, 1.25f, false},
                        {8000, 1, 8, 2.f, false},
                        {48000, 2, 16, 0.1f, true}};
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.rate << " Hz, " << c.channels << " ch, " << c.bits << " bit");
    auto path =
        dir.Write("tone.wav", test::MakeWav(c.rate, c.channels, c.bits, c.seconds, c.extraChunk));
    auto seconds = ReadAudioDuration(path);
    ASSERT_TRUE(seconds.has_value());
    EXPECT_NEAR(*seconds, c.seconds, 1e-3f);
  }
}

TEST(AudioFileInfo, StreamedWavWithoutSizeIsMeasuredToTheFileEnd) {
  test::TempDir dir;
  std::string wav = test::MakeWav(8000, 1, 16, 1.f);
  // The four bytes after the chunk name are its size; all ones stands for a size the writer did
  // not know.
  wav.replace(wav.find("data") + 4, 4, std::string(4, '\xFF'));
  auto seconds = ReadAudioDuration(dir.Write("stream.wav", wav));
  ASSERT_TRUE(seconds.has_value());
  EXPECT_NEAR(*seconds, 1.f, 1e-3f);
}

TEST(AudioFileInfo, OggLengthComesFromTheLastPage) {
  test::TempDir dir;
  // 154350 samples at 44100 Hz are 3.5 seconds.
  auto seconds = ReadAudioDuration(dir.Write("music.ogg", MakeOgg(44100, 44100 * 3 + 22050)));
  ASSERT_TRUE(seconds.has_value());
  EXPECT_NEAR(*seconds, 3.5f, 1e-3f);
}

TEST(AudioFileInfo, UnknownOrDamagedFilesHaveNoLength) {
  test::TempDir dir;
  std::string wav = test::MakeWav(8000, 1, 16, 1.f);
  std::string ogg = MakeOgg(44100, 1000);
  // The s suffix keeps the zero bytes of nofmt.wav, where a plain literal would end. The 40 bytes
  // of cut.ogg are 28 of page header and 12 of packet, which stops just before the rate.
  const std::pair<const char*, std::string> cases[] = {
      {"empty.wav", ""},
      {"text.wav", "just some text, not a sound"},
      {"cut.wav", wav.substr(0, 30)},
      {"nofmt.wav", "RIFF\x10\0\0\0WAVEdata\x04\0\0\0abcd"s},
      {"cut.ogg", ogg.substr(0, 40)},
      {"opus.ogg", OggPage(2, 0, "OpusHead\x01\x02") + OggPage(4, 480, {})},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_FALSE(ReadAudioDuration(dir.Write(name, bytes)).has_value()) << name;
  }
  EXPECT_FALSE(ReadAudioDuration(dir / "missing.wav").has_value());
  EXPECT_FALSE(ReadAudioDuration(dir.path()).has_value());
}

}  // namespace
}  // namespace hr
