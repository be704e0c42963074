#include "platform/base/FileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace hr {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string SystemMessage(int code) {
  return std::error_code(code, std::generic_category()).message();
}

}  // namespace

std::optional<std::string> ReadFileText(const std::filesystem::path& path, size_t maxBytes,
                                        std::string* error) {
  auto fail = [error](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Non-blocking, so opening a pipe with no writer does not wait; the type is checked on what was
  // opened, not on the name, so nothing can be swapped in between.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return fail(SystemMessage(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(SystemMessage(errno));
  if (S_ISDIR(st.st_mode)) return fail("is a directory, not a file");
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
  if (static_cast<uintmax_t>(st.st_size) > maxBytes)
    return fail("is larger than " + std::to_string(maxBytes) + " bytes");
  std::string text;
  text.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // One byte beyond the limit shows a file that grew while being read.
  while (got <= maxBytes) {
    if (got == text.size()) {
      // Whether there is more is asked with a small read first: growing the buffer at once would
      // clear as many bytes again as the file holds, for nothing in the usual case.
      char probe[4096];
      ssize_t n = ::read(fd.get(), probe, sizeof probe);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail(SystemMessage(errno));
      if (n == 0) break;
      text.append(probe, static_cast<size_t>(n));
      got += static_cast<size_t>(n);
      text.resize(std::max(got, std::min(maxBytes, std::max<size_t>(got * 2, 4096)) + 1));
      continue;
    }
    ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(SystemMessage(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > maxBytes) return fail("is larger than " + std::to_string(maxBytes) + " bytes");
  text.resize(got);
  return text;
}

std::string ReplaceFileAtomically(
    const std::filesystem::path& path,
    const std::function<std::string(const std::filesystem::path& temp)>& write) {
  // Two writers of one file (threads or processes) never share a temporary.
  static std::atomic<unsigned> counter{0};
  auto temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  std::error_code ec;
  if (auto error = write(temp); !error.empty()) {
    std::filesystem::remove(temp, ec);
    return error;
  }
  std::filesystem::rename(temp, path, ec);
  if (!ec) return {};
  std::string error = "cannot replace " + path.string() + ": " + ec.message();
  std::filesystem::remove(temp, ec);
  return error;
}

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  return ReplaceFileAtomically(path, [bytes](const std::filesystem::path& temp) -> std::string {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot open " + temp.string() + " for writing";
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return "cannot write " + temp.string();
    return {};
  });
}

}  // namespace hr
