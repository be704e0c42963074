#include "platform/net/Http.h"

#include <curl/curl.h>

#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/base/Log.h"

namespace hr {
namespace {

constexpr double kDefaultTimeoutSeconds = 15;
constexpr double kMaxTimeoutSeconds = 3600;
constexpr long kMaxRedirects = 5;
constexpr const char* kAllowedSchemes = "http,https";

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long TimeoutMs(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) seconds = kDefaultTimeoutSeconds;
  if (seconds > kMaxTimeoutSeconds) seconds = kMaxTimeoutSeconds;
  long ms = std::lround(seconds * 1000);
  return ms < 1 ? 1 : ms;  // 0 would mean "no timeout" to curl
}

struct Job {
  HttpRequest request;
  HttpClient::Done done;
};

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

struct Transfer {
  Job job;
  std::unique_ptr<CURL, EasyDeleter> easy;
  std::string body;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (n > t->job.request.maxBytes - t->body.size()) {
    t->tooLarge = true;
    return 0;  // anything but n makes curl stop the transfer
  }
  t->body.append(data, n);
  return n;
}

std::string Describe(CURLcode code, const Transfer& t) {
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return "too large";
  if (code == CURLE_OPERATION_TIMEDOUT) return "timeout";
  if (t.errorText[0] != '\0') return t.errorText;
  return curl_easy_strerror(code);
}

HttpResponse MakeResponse(CURLcode code, Transfer& t) {
  HttpResponse r;
  curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &r.status);
  if (code != CURLE_OK) {
    r.error = Describe(code, t);
    return r;
  }
  r.body = std::move(t.body);
  if (r.status < 200 || r.status >= 300) {
    r.error = "HTTP " + std::to_string(r.status);
    return r;
  }
  r.ok = true;
  return r;
}

bool Configure(Transfer& t) {
  CURL* e = t.easy.get();
  const HttpRequest& req = t.job.request;
  long timeout = TimeoutMs(req.timeoutSeconds);
  bool ok = curl_easy_setopt(e, CURLOPT_URL, req.url.c_str()) == CURLE_OK;
#if LIBCURL_VERSION_NUM >= 0x075500
  ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedSchemes) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedSchemes) == CURLE_OK;
#else
  long schemes = CURLPROTO_HTTP | CURLPROTO_HTTPS;
  ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS, schemes) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, schemes) == CURLE_OK;
#endif
  if (!ok) return false;  // a scheme filter we could not set is no filter at all
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Refuses a declared Content-Length over the limit before any body byte is read.
  if (req.maxBytes <= static_cast<size_t>(std::numeric_limits<curl_off_t>::max())) {
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBytes));
  }
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "hidden-route");
  return true;
}

}  // namespace

// One thread drives every transfer through a curl multi handle, so a new request or shutdown
// wakes it at once instead of waiting for a transfer's progress tick.
class HttpClient::Worker {
 public:
  explicit Worker(Answers& answers) : answers_(answers), multi_(curl_multi_init()) {
    if (!multi_) {
      Log::Error("HttpClient: curl_multi_init failed; requests will fail");
      return;
    }
    thread_ = std::thread([this] { Run(); });
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      queue_.clear();
    }
    if (!multi_) return;
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
  }

  void Enqueue(Job job) {
    if (!multi_) {
      HttpResponse r;
      r.error = "network unavailable";
      Deliver(std::move(job), std::move(r));
      return;
    }
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    curl_multi_wakeup(multi_);
  }

 private:
  void Run() {
    for (;;) {
      std::deque<Job> fresh;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        fresh.swap(queue_);
      }
      for (auto& job : fresh) Start(std::move(job));
      int running = 0;
      curl_multi_perform(multi_, &running);
      CollectFinished();
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);  // curl shortens this for its own timers
    }
    for (auto& [easy, t] : transfers_) curl_multi_remove_handle(multi_, easy);
    transfers_.clear();
  }

  void Start(Job job) {
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    t->easy.reset(curl_easy_init());
    if (!t->easy || !Configure(*t) || curl_multi_add_handle(multi_, t->easy.get()) != CURLM_OK) {
      HttpResponse r;
      r.error = "could not start request";
      Deliver(std::move(t->job), std::move(r));
      return;
    }
    CURL* key = t->easy.get();
    transfers_.emplace(key, std::move(t));
  }

  void CollectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      CURLcode code = msg->data.result;
      auto it = transfers_.find(easy);
      if (it == transfers_.end()) continue;
      curl_multi_remove_handle(multi_, easy);
      HttpResponse r = MakeResponse(code, *it->second);
      Deliver(std::move(it->second->job), std::move(r));
      transfers_.erase(it);
    }
  }

  void Deliver(Job job, HttpResponse response) {
    answers_.Post([job = std::move(job), response = std::move(response)] {
      if (!response.ok) Log::Warning("HTTP GET " + job.request.url + ": " + response.error);
      if (job.done) job.done(response);
    });
  }

  Answers& answers_;
  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;  // worker thread only
};

HttpClient::HttpClient() {
  InitCurlOnce();
  worker_ = std::make_unique<Worker>(answers_);
}

HttpClient::~HttpClient() = default;

void HttpClient::Get(HttpRequest request, Done done) {
  worker_->Enqueue(Job{std::move(request), std::move(done)});
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                      u == '-' || u == '_' || u == '.' || u == '~';
    if (unreserved) {
      out.push_back(c);
      continue;
    }
    out.push_back('%');
    out.push_back(kHex[u >> 4]);
    out.push_back(kHex[u & 0x0F]);
  }
  return out;
}

}  // namespace hr
