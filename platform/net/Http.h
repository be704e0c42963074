#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Answers.h"

namespace hr {

struct HttpRequest {
  std::string url;             // http or https only
  double timeoutSeconds = 15;  // connect and whole transfer
  size_t maxBytes = 8 * 1024 * 1024;
  bool warnOnFailure = true;  // false: the caller says what a failure means; only the file logs it
};

struct HttpResponse {
  bool ok = false;    // transfer succeeded and the status is 2xx
  long status = 0;    // 0 when no answer arrived
  std::string body;   // raw bytes; empty when the transfer failed
  std::string error;  // short message when !ok: "timeout", "too large", "HTTP 404", curl's text
};

// GET requests run on one worker thread shared by every client, at most kMaxRunning at once and
// the rest in the order asked; answers come back on the game thread through MainThread::Post.
// Create and destroy a client on the game thread: destruction drops its requests, waiting or in
// flight, and no answer of a destroyed client is ever delivered. A component that asks binds
// `done` to itself with AnswerTo(this, ...), so an answer after its end is dropped too.
class HttpClient {
 public:
  using Done = std::function<void(const HttpResponse&)>;
  static constexpr int kMaxRunning = 4;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Any thread. `done` always runs later, on the game thread, never inside Get.
  void Get(HttpRequest request, Done done);

 private:
  class Worker;
  Answers answers_;
  std::shared_ptr<Worker> worker_;
  uint64_t id_ = 0;
};

// Percent-encodes everything but RFC 3986 unreserved characters, for query values.
std::string UrlEncode(std::string_view text);

}  // namespace hr
