/*
 * Builds WAV files in memory for audio tests. MakeWav assembles the format chunk first, then a
 * body that starts at the WAVE tag, and puts the RIFF header in front last, when the size of the
 * body is known. PutLE writes every number in both.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace hr::test {

// Appends the low `bytes` bytes of v, lowest first: 0x1234 with 2 bytes adds 0x34, then 0x12.
// `bytes` must not exceed 4, as v has only 32 bits to shift.
inline void PutLE(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A PCM WAV holding a quiet 440 Hz tone; `extraChunk` adds an odd-sized chunk before the data,
// as some editors write.
inline std::string MakeWav(int rate, int channels, int bits, float seconds,
                           bool extraChunk = false) {
  int frames = static_cast<int>(std::lround(rate * seconds));
  int bytesPerSample = bits / 8;
  uint32_t dataSize = static_cast<uint32_t>(frames * channels * bytesPerSample);
  std::string fmt;
  PutLE(fmt, 1, 2);
  PutLE(fmt, static_cast<uint32_t>(channels), 2);
  PutLE(fmt, static_cast<uint32_t>(rate), 4);
  PutLE(fmt, static_cast<uint32_t>(rate * channels * bytesPerSample), 4);
  PutLE(fmt, static_cast<uint32_t>(channels * bytesPerSample), 2);
  PutLE(fmt, static_cast<uint32_t>(bits), 2);
  std::string body = "WAVEfmt ";
  PutLE(body, static_cast<uint32_t>(fmt.size()), 4);
  body += fmt;
  if (extraChunk) {
    body += "LIST";
    // The size counts the three letters and not the pad byte, so a reader has to round it up to 4
    // to find the data chunk.
    PutLE(body, 3, 4);
    body += std::string("abc") + '\0';  // padded to even
  }
  body += "data";
  PutLE(body, dataSize, 4);
  for (int f = 0; f < frames; ++f) {
    double s = std::sin(2 * 3.14159265358979 * 440.0 * f / rate) * 0.2;
    for (int c = 0; c < channels; ++c) {
      if (bytesPerSample == 1) {
        // 8-bit samples are unsigned around 128, so at this volume they stay between 102 and 153;
        // 16-bit samples are signed around 0.
        body.push_back(static_cast<char>(static_cast<uint8_t>(128 + s * 127)));
      } else {
        PutLE(body, static_cast<uint32_t>(static_cast<int16_t>(s * 32767)) & 0xFFFF, 2);
      }
    }
  }
  std::string wav = "RIFF";
  // The RIFF size leaves out its own tag and size field, 8 bytes in all.
  PutLE(wav, static_cast<uint32_t>(body.size()), 4);
  return wav + body;
}

}  // namespace hr::test
