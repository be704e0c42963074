#include "platform/prefs/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hr {

FolderLock::FolderLock(const std::filesystem::path& lockFile) {
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A lock file left in a folder that is read-only now still serves.
  if (fd_ < 0) fd_ = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) {
    int openError = errno;
    error_ = lockFile.string() + ": " + std::strerror(openError);
    // Something that is there and cannot be opened would let every copy start unguarded.
    struct stat st;
    if (::lstat(lockFile.c_str(), &st) == 0) {
      result_ = Result::Refused;
      if (S_ISLNK(st.st_mode)) error_ = lockFile.string() + " is a symbolic link";
    }
    return;
  }
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    result_ = Result::Locked;
    return;
  }
  result_ = errno == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
  error_ = lockFile.string() + ": " + std::strerror(errno);
  ::close(fd_);
  fd_ = -1;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace hr
