#pragma once
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace hr::test {

// An HTTP server on 127.0.0.1 with a free port, answering on its own threads until destroyed.
// Paths given a response (SetText, SetStatus, ...) answer that; other paths are looked up in the
// served folder, else 404. Every setter may be called while requests are running.
class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string Url(std::string_view path) const;  // "http://127.0.0.1:<port>/path"

  // Files under root answer at the same relative path; paths leaving root answer 404.
  void ServeFolder(std::filesystem::path root);

  void SetText(const std::string& path, std::string body, std::string contentType = "text/plain");
  void SetBytes(const std::string& path, std::string bytes,
                std::string contentType = "application/octet-stream");
  // Sent in chunks without a Content-Length, as streamed or generated answers are.
  void SetChunked(const std::string& path, std::string bytes,
                  std::string contentType = "application/octet-stream");
  // Keeps any body already set; a path with no body answers the status with an empty one.
  void SetStatus(const std::string& path, int status);
  void SetRedirect(const std::string& path, std::string location, int status = 302);
  // Never answers: the handler holds until the server stops (or 30 s pass).
  void SetHang(const std::string& path);
  // Waits before answering; combines with any of the above, or with a served file.
  void SetDelay(const std::string& path, int milliseconds);

  // Requests received for a path (query excluded), counted on arrival, before any delay.
  int HitCount(const std::string& path) const;
  // The most requests of any paths that were being answered at one time.
  int PeakConcurrent() const;

 private:
  struct Route {
    bool answers = false;
    int status = 200;
    std::string body;
    std::string contentType;
    bool chunked = false;
    std::string location;
    bool hang = false;
    int delayMs = 0;
  };

  template <class Edit>
  void EditRoute(const std::string& path, Edit edit);
  void SetBody(const std::string& path, std::string body, std::string contentType, bool chunked);
  void Handle(const std::string& path, httplib::Response& res);
  void ServeFile(const std::string& path, httplib::Response& res);
  bool WaitUnlessStopping(int milliseconds);  // false when the server is stopping

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;

  mutable std::mutex mutex_;
  std::condition_variable stopCv_;
  bool stopping_ = false;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
  int inFlight_ = 0, peakInFlight_ = 0;
  std::filesystem::path root_;
};

}  // namespace hr::test
