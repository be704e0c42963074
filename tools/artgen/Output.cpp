/*
 * Writes pictures and raw data below the root folder, creating parent folders on the way, and
 * counts each call as one success or one failure.
 */
#include "tools/artgen/Output.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace hr::artgen {

std::filesystem::path Output::Prepare(const std::string& rel) {
  std::filesystem::path p = root_ / rel;
  // Passing an error_code keeps a folder failure from throwing; the path is returned anyway, so
  // the caller's write decides what is counted.
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  if (ec)
    std::fprintf(stderr, "artgen: cannot create %s: %s\n", p.parent_path().c_str(),
                 ec.message().c_str());
  return p;
}

void Output::Png(const std::string& rel, const Canvas& c) {
  if (c.SavePng(Prepare(rel).string()))
    ++written_;
  else
    ++failures_;
}

void Output::Bytes(const std::string& rel, const std::string& data) {
  std::filesystem::path p = Prepare(rel);
  std::ofstream f(p, std::ios::binary);
  f.write(data.data(), std::streamsize(data.size()));
  if (f) {
    ++written_;
    return;
  }
  std::fprintf(stderr, "artgen: cannot write %s\n", p.c_str());
  ++failures_;
}

}  // namespace hr::artgen
