/*
 * Gives each object a folder of its own, named from the process id and a shared counter, and
 * returns source and build roots fixed at compile time.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <fstream>

namespace hr::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / ("hr-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // False means the name already exists, so the loop tries the next counter value.
    if (std::filesystem::create_directory(p)) {
      path_ = p;
      break;
    }
  }
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& rel, const std::string& text) const {
  auto p = path_ / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

std::filesystem::path SourceDir() { return HR_SOURCE_DIR; }

std::filesystem::path BinaryDir() { return HR_BINARY_DIR; }

}  // namespace hr::test
