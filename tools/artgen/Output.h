/*
 * Collects what the jobs produce under one root folder and declares the functions that add work to
 * a shared job list. A job receives the Output as its argument and writes through Png or Bytes.
 * Both update the atomic counters, so Ok and Written describe a whole run only once its jobs have
 * ended.
 */
#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace hr::artgen {

// The Resources folder being written; safe to use from several jobs at once.
class Output {
 public:
  explicit Output(std::filesystem::path root) : root_(std::move(root)) {}
  void Png(const std::string& rel, const Canvas& c);
  void Bytes(const std::string& rel, const std::string& data);
  bool Ok() const { return failures_ == 0; }
  int Written() const { return written_; }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path Prepare(const std::string& rel);
  std::filesystem::path root_;
  std::atomic<int> failures_{0}, written_{0};
};

using Job = std::function<void(Output&)>;

void AddObjectJobs(std::vector<Job>& jobs, bool contactSheet);
void AddLevelJobs(std::vector<Job>& jobs);
void AddMapJobs(std::vector<Job>& jobs);
void AddUiJobs(std::vector<Job>& jobs);
void AddSoundJobs(std::vector<Job>& jobs);
void AddStoryJobs(std::vector<Job>& jobs);
void AddGalleryJobs(std::vector<Job>& jobs);

}  // namespace hr::artgen
