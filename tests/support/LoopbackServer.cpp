#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

namespace hr::test {
namespace {

// Upper limit for a hung request; the destructor ends it sooner.
constexpr int kHangLimitMs = 30000;
constexpr size_t kChunkBytes = 4096;

std::string ContentTypeFor(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> kTypes = {
      {".json", "application/json"}, {".txt", "text/plain"},  {".xml", "application/xml"},
      {".html", "text/html"},        {".png", "image/png"},   {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},       {".webp", "image/webp"}, {".gif", "image/gif"},
  };
  auto it = kTypes.find(file.extension().string());
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

// Compares whole path components, so /a/bc is not inside /a/b as a string prefix test would claim.
// Both paths must be canonical already, because ".." is not resolved here.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& candidate) {
  auto [r, c] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
  return r == root.end();
}

}  // namespace

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
  // One request per connection, so stopping never waits out a client's idle keep-alive.
  server_->set_keep_alive_max_count(1);
  server_->set_keep_alive_timeout(1);
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    {
      // Held in a scope of its own: Handle locks mutex_ itself and may wait for seconds, during
      // which other requests must get through.
      std::lock_guard lock(mutex_);
      peakInFlight_ = std::max(peakInFlight_, ++inFlight_);
    }
    Handle(req.path, res);
    std::lock_guard lock(mutex_);
    --inFlight_;
    // Ends httplib's own routing, so the answer depends on the path and not on the request method.
    return httplib::Server::HandlerResponse::Handled;
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  // No thread is started in this case, which the destructor recognises by joinable().
  if (port_ <= 0) {
    ADD_FAILURE() << "LoopbackServer: could not bind a port on 127.0.0.1";
    return;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is a no-op until the listen loop runs, so the destructor must not get there first.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!server_->is_running()) ADD_FAILURE() << "LoopbackServer: listen loop did not start";
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so a handler cannot miss it between checking the flag and going to
    // sleep.
    stopping_ = true;
  }
  // Comes before stop and join, which would otherwise wait for a hanging handler to reach its
  // limit.
  stopCv_.notify_all();
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

std::string LoopbackServer::Url(std::string_view path) const {
  std::string url = "http://127.0.0.1:" + std::to_string(port_);
  if (path.empty() || path.front() != '/') url += '/';
  url += path;
  return url;
}

void LoopbackServer::ServeFolder(std::filesystem::path root) {
  std::error_code ec;
  // IsInside needs a resolved root. The error code turns a missing folder into a test failure
  // instead of an exception.
  auto canonical = std::filesystem::canonical(root, ec);
  if (ec || !std::filesystem::is_directory(canonical)) {
    ADD_FAILURE() << "LoopbackServer: no folder to serve at " << root;
    return;
  }
  std::lock_guard lock(mutex_);
  root_ = canonical;
}

// Creates the route if the path has none and runs `edit` with mutex_ held, so `edit` must not call
// a method that locks. Edits add up: SetStatus followed by SetText gives that status with that
// body.
template <class Edit>
void LoopbackServer::EditRoute(const std::string& path, Edit edit) {
  std::lock_guard lock(mutex_);
  edit(routes_[path]);
}

void LoopbackServer::SetBody(const std::string& path, std::string body, std::string contentType,
                             bool chunked) {
  EditRoute(path, [&](Route& r) {
    r.answers = true;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    r.chunked = chunked;
  });
}

void LoopbackServer::SetText(const std::string& path, std::string body, std::string contentType) {
  SetBody(path, std::move(body), std::move(contentType), false);
}

void LoopbackServer::SetBytes(const std::string& path, std::string bytes, std::string contentType) {
  SetBody(path, std::move(bytes), std::move(contentType), false);
}

void LoopbackServer::SetChunked(const std::string& path, std::string bytes,
                                std::string contentType) {
  SetBody(path, std::move(bytes), std::move(contentType), true);
}

void LoopbackServer::SetStatus(const std::string& path, int status) {
  EditRoute(path, [&](Route& r) {
    r.answers = true;
    r.status = status;
  });
}

void LoopbackServer::SetRedirect(const std::string& path, std::string location, int status) {
  EditRoute(path, [&](Route& r) {
    r.answers = true;
    r.status = status;
    r.location = std::move(location);
  });
}

void LoopbackServer::SetHang(const std::string& path) {
  // Leaves `answers` alone; Handle looks at `hang` before anything else in the route.
  EditRoute(path, [](Route& r) { r.hang = true; });
}

void LoopbackServer::SetDelay(const std::string& path, int milliseconds) {
  // Does not mark the route as answering, so a delay on a file's path slows that file down and
  // still serves it.
  EditRoute(path, [&](Route& r) { r.delayMs = milliseconds; });
}

// Counted when a request arrives, so one that is still hanging, or that ends in 404, is included.
int LoopbackServer::HitCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

int LoopbackServer::PeakConcurrent() const {
  std::lock_guard lock(mutex_);
  return peakInFlight_;
}

bool LoopbackServer::WaitUnlessStopping(int milliseconds) {
  std::unique_lock lock(mutex_);
  // wait_for returns the predicate's value, true when stopping, so the negated result means the
  // full time went by. If the flag is set already, it returns without waiting.
  return !stopCv_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [this] { return stopping_; });
}

void LoopbackServer::Handle(const std::string& path, httplib::Response& res) {
  Route route;
  {
    std::lock_guard lock(mutex_);
    ++hits_[path];
    // A copy, so the reply is built without the lock and a later edit does not affect a request
    // under way.
    if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
  }
  if (route.hang) {
    WaitUnlessStopping(kHangLimitMs);
    res.status = 503;
    return;
  }
  if (route.delayMs > 0 && !WaitUnlessStopping(route.delayMs)) {
    res.status = 503;
    return;
  }
  if (!route.answers) {
    ServeFile(path, res);
    return;
  }
  res.status = route.status;
  if (!route.location.empty()) res.set_header("Location", route.location);
  if (!route.chunked) {
    res.set_content(route.body, route.contentType);
    return;
  }
  // httplib calls the provider after Handle has returned and `route` is gone, so the body is kept
  // alive by shared ownership.
  auto body = std::make_shared<std::string>(std::move(route.body));
  res.set_chunked_content_provider(route.contentType,
                                   [body](size_t offset, httplib::DataSink& sink) {
                                     // A body of 10000 bytes goes out as 4096, 4096 and 1808. An
                                     // empty one gives n = 0, skips the write and is done at once.
                                     size_t n = std::min(kChunkBytes, body->size() - offset);
                                     if (n > 0 && !sink.write(body->data() + offset, n))
                                       return false;
                                     if (offset + n >= body->size()) sink.done();
                                     return true;
                                   });
}

void LoopbackServer::ServeFile(const std::string& path, httplib::Response& res) {
  std::filesystem::path root;
  {
    std::lock_guard lock(mutex_);
    root = root_;
  }
  // Stands for each early return below; 200 replaces it once the bytes are read.
  res.status = 404;
  if (root.empty()) return;
  std::error_code ec;
  // relative_path drops the leading slash, without which joining would discard the root. Resolving
  // ".." and links before the IsInside check keeps requests within the folder, and the weak form
  // accepts a file that does not exist.
  auto file =
      std::filesystem::weakly_canonical(root / std::filesystem::path(path).relative_path(), ec);
  if (ec || !IsInside(root, file) || !std::filesystem::is_regular_file(file, ec)) return;
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has its fail bit set without eof, so the answer stays 404.
  if (!in.good() && !in.eof()) return;
  res.status = 200;
  res.set_content(bytes, ContentTypeFor(file));
}

}  // namespace hr::test
