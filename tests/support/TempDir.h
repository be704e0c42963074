#pragma once
#include <filesystem>
#include <string>

namespace hr::test {

// A fresh folder under the system temp dir, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }
  // Writes text to a file under the folder, creating parent folders.
  std::filesystem::path Write(const std::string& rel, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// Source tree root, for reading committed fixtures and content.
std::filesystem::path SourceDir();
// Build tree root, for the programs the tests start.
std::filesystem::path BinaryDir();

}  // namespace hr::test
