#pragma once
#include <filesystem>
#include <string>

namespace hr {

// Holds an exclusive lock on a lock file for the life of the object, so that two processes never
// share one data folder. The system drops the lock when the process ends, however it ends.
class FolderLock {
 public:
  enum class Result {
    Locked,         // this process holds the folder
    HeldElsewhere,  // another process holds it
    Unavailable,    // no lock can be taken here (see error()), e.g. a read-only folder
    Refused,        // the lock file is there but cannot serve (see error()), e.g. a symlink
  };

  explicit FolderLock(const std::filesystem::path& lockFile);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  Result result() const { return result_; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  Result result_ = Result::Unavailable;
  std::string error_;
};

}  // namespace hr
