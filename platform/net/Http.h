#pragma once
#include <cstddef>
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
};

struct HttpResponse {
  bool ok = false;    // transfer succeeded and the status is 2xx
  long status = 0;    // 0 when no answer arrived
  std::string body;   // raw bytes; empty when the transfer failed
  std::string error;  // short message when !ok: "timeout", "too large", "HTTP 404", curl's text
};

// GET requests run on a worker thread; answers come back on the game thread through
// MainThread::Post. Create and destroy the client on the game thread: destruction aborts what is
// in flight and no answer of a destroyed client is ever delivered.
class HttpClient {
 public:
  using Done = std::function<void(const HttpResponse&)>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Any thread. `done` always runs later, on the game thread, never inside Get.
  void Get(HttpRequest request, Done done);

 private:
  class Worker;
  Answers answers_;  // outlives the worker, whose thread posts through it
  std::unique_ptr<Worker> worker_;
};

// Percent-encodes everything but RFC 3986 unreserved characters, for query values.
std::string UrlEncode(std::string_view text);

}  // namespace hr
