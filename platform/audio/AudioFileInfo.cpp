/*
 * Works out a sound's length from a few small reads, without decoding samples. ReadAudioDuration
 * picks the WAV or Ogg reader by the file's first bytes, not by its extension. Both readers fetch
 * bytes through ReadAt and check the returned size before using them.
 */
#include "platform/audio/AudioFileInfo.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace hr {
namespace {

// Lowest byte first: 0x44 0xAC gives 0xAC44, which is 44100.
uint64_t ReadLE(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::string ReadAt(std::ifstream& in, uint64_t offset, size_t count) {
  std::string out(count, '\0');
  // An earlier read that met the file's end leaves the stream failed, and seekg would then do
  // nothing.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(out.data(), static_cast<std::streamsize>(count));
  out.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return out;
}

const unsigned char* Bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

std::optional<float> WavDuration(std::ifstream& in, uint64_t fileSize) {
  uint64_t byteRate = 0;
  // Chunks begin after the 12 bytes of "RIFF", size and "WAVE".
  uint64_t offset = 12;
  while (offset + 8 <= fileSize) {
    std::string header = ReadAt(in, offset, 8);
    if (header.size() < 8) return std::nullopt;
    uint64_t size = ReadLE(Bytes(header) + 4, 4);
    uint64_t body = offset + 8;
    if (header.compare(0, 4, "fmt ") == 0) {
      std::string fmt = ReadAt(in, body, 16);
      if (fmt.size() < 16) return std::nullopt;
      byteRate = ReadLE(Bytes(fmt) + 8, 4);
    } else if (header.compare(0, 4, "data") == 0) {
      // "fmt " has to come before "data"; without a byte rate there is nothing to divide by.
      // 352800 data bytes at 176400 per second give 2 seconds.
      if (byteRate == 0) return std::nullopt;
      // Streaming writers leave the size at its maximum; the file's end is the truth.
      uint64_t dataSize = std::min(size, fileSize - body);
      return static_cast<float>(double(dataSize) / double(byteRate));
    }
    // Chunks are padded to an even length: one of size 5 at offset 12 has its body at 20, and the
    // next starts at 26.
    offset = body + size + (size & 1);
  }
  return std::nullopt;
}

std::optional<float> OggDuration(std::ifstream& in, uint64_t fileSize) {
  // First page: 27-byte header, segment table, then the Vorbis identification packet.
  std::string first = ReadAt(in, 0, 27 + 255 + 30);
  if (first.size() < 28) return std::nullopt;
  // Byte 26 holds the number of segments, which is also the table's length in bytes; with one
  // segment the packet starts at 28.
  size_t packet = 27 + Bytes(first)[26];
  if (first.size() < packet + 16 || first.compare(packet, 7, "\x01vorbis") != 0)
    return std::nullopt;
  uint64_t rate = ReadLE(Bytes(first) + packet + 12, 4);
  if (rate == 0) return std::nullopt;
  // The last page's granule position is the stream's length in samples.
  uint64_t tailSize = std::min<uint64_t>(fileSize, 65536);
  // The largest Ogg page takes 27 + 255 + 255 * 255 = 65307 bytes, so a tail of 65536 reaches the
  // last page's header.
  std::string tail = ReadAt(in, fileSize - tailSize, tailSize);
  size_t last = tail.rfind("OggS");
  if (last == std::string::npos || last + 14 > tail.size()) return std::nullopt;
  uint64_t granule = ReadLE(Bytes(tail) + last + 6, 8);
  // All bits set means that no packet ends on this page, so it gives no length.
  if (granule == UINT64_MAX) return std::nullopt;
  return static_cast<float>(double(granule) / double(rate));
}

}  // namespace

std::optional<float> ReadAudioDuration(const std::filesystem::path& path) {
  std::error_code ec;
  uint64_t fileSize = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string magic = ReadAt(in, 0, 12);
  if (magic.size() == 12 && magic.compare(0, 4, "RIFF") == 0 && magic.compare(8, 4, "WAVE") == 0) {
    return WavDuration(in, fileSize);
  }
  if (magic.size() >= 4 && magic.compare(0, 4, "OggS") == 0) return OggDuration(in, fileSize);
  return std::nullopt;
}

}  // namespace hr
