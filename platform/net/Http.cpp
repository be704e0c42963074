/*
 * Runs HTTP GETs for many clients on one background thread. A request is queued under a mutex,
 * picked up by the worker's loop as a Transfer, filled by curl's write callback and turned into an
 * HttpResponse that is posted back along with the client's liveness token. The queue, the cancel
 * list and its counters are shared under the mutex, while the table of running transfers belongs
 * to the worker thread and needs no lock. Cancelling is a handshake: the caller waits until the
 * loop has let go of its transfers.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Log.h"

namespace hr {
namespace {

constexpr double kDefaultTimeoutSeconds = 15;
constexpr double kMaxTimeoutSeconds = 3600;
constexpr long kMaxRedirects = 5;
constexpr const char* kAllowedSchemes = "http,https";

// curl's global setup has to finish before its other calls; call_once also holds back a second
// thread until the first one's setup is done.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// NaN, infinite, zero and negative values fall back to the default, and large ones are capped
// before the multiplication so the result fits a long. 0.25 gives 250; 0.0001 rounds to 0 and
// becomes 1.
long TimeoutMs(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) seconds = kDefaultTimeoutSeconds;
  if (seconds > kMaxTimeoutSeconds) seconds = kMaxTimeoutSeconds;
  long ms = std::lround(seconds * 1000);
  return ms < 1 ? 1 : ms;  // 0 would mean "no timeout" to curl
}

struct Job {
  uint64_t client = 0;
  std::weak_ptr<const void> alive;  // the asking client's; its answers die with it
  HttpRequest request;
  HttpClient::Done done;
};

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// curl keeps raw pointers to this object and to errorText, so it lives on the heap and must
// neither move nor die while its handle is in the multi handle.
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
  // The body never grows past maxBytes, so the subtraction cannot wrap. With a limit of 100 and 90
  // bytes held, a chunk of 10 fits and one of 11 stops the transfer.
  if (n > t->job.request.maxBytes - t->body.size()) {
    t->tooLarge = true;
    return 0;  // anything but n makes curl stop the transfer
  }
  t->body.append(data, n);
  return n;
}

std::string Describe(CURLcode code, const Transfer& t) {
  // Checked first, because curl reports a transfer stopped by OnWrite as a plain write error,
  // which would hide the reason.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return "too large";
  if (code == CURLE_OPERATION_TIMEDOUT) return "timeout";
  if (t.errorText[0] != '\0') return t.errorText;
  return curl_easy_strerror(code);
}

HttpResponse MakeResponse(CURLcode code, Transfer& t) {
  HttpResponse r;
  // Read before the error check, so a transfer that breaks off after the headers keeps its status.
  // A 404 also keeps its body, which is moved over before the status is judged.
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

// The URL and both scheme filters, one for the first address and one for redirects, must be
// accepted or the request is not started.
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
  // Keeps curl from using signals for its timeouts, since signals belong to the whole process and
  // this runs on a worker thread.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Refuses a declared Content-Length over the limit before any body byte is read.
  if (req.maxBytes <= static_cast<size_t>(std::numeric_limits<curl_off_t>::max())) {
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBytes));
  }
  // Counts bytes as they arrive, which covers an answer that declares no length.
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "hidden-route");
  return true;
}

}  // namespace

// One thread drives every transfer of every client through a curl multi handle, so a new request,
// a cancel or shutdown wakes it at once instead of waiting for a transfer's progress tick. At most
// kMaxRunning transfers run at once; the rest wait in order, so a long list of downloads never
// opens hundreds of sockets.
class HttpClient::Worker {
 public:
  // The worker of every client alive; made by the first, ended with the last.
  static std::shared_ptr<Worker> Shared() {
    // Only a weak_ptr is kept here, so the clients alone keep the worker alive. The mutex stops
    // two first clients from each making one.
    static std::mutex mutex;
    static std::weak_ptr<Worker> shared;
    std::lock_guard lock(mutex);
    auto worker = shared.lock();
    if (!worker) {
      worker = std::make_shared<Worker>();
      shared = worker;
    }
    return worker;
  }

  Worker() : multi_(curl_multi_init()) {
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
    // The loop sees stopping_ after the wakeup and detaches its transfers on the way out, so the
    // join has to come before the multi handle is cleaned up.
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
    // curl remembers a wakeup sent while nobody polls, so a job pushed just before the poll does
    // not wait for its timeout.
    curl_multi_wakeup(multi_);
  }

  // Drops a client's waiting and running requests; returns once the worker holds none of them.
  void Cancel(uint64_t client) {
    std::unique_lock lock(mutex_);
    std::erase_if(queue_, [client](const Job& j) { return j.client == client; });
    // Without a multi handle no thread was started, and nobody would ever raise cancelsDone_.
    if (!multi_) return;
    cancels_.push_back(client);
    // Two cancels asked before the worker's next pass get, say, tickets 4 and 5; that pass drops
    // both clients and sets cancelsDone_ to 5, which frees both callers. A cancel arriving during
    // the pass gets 6 and waits for the next one.
    uint64_t ticket = ++cancelsAsked_;
    curl_multi_wakeup(multi_);
    cancelled_.wait(lock, [&] { return cancelsDone_ >= ticket || stopping_; });
  }

 private:
  void Run() {
    for (;;) {
      std::vector<Job> fresh;
      std::vector<uint64_t> cancels;
      uint64_t ticket = 0;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        cancels.swap(cancels_);
        ticket = cancelsAsked_;
        // Jobs in fresh count too, as they are not in transfers_ yet: with 3 running and 5 queued,
        // one is taken.
        while (transfers_.size() + fresh.size() < size_t(kMaxRunning) && !queue_.empty()) {
          fresh.push_back(std::move(queue_.front()));
          queue_.pop_front();
        }
      }
      // Cancel empties the queue and adds its id under one lock, so fresh holds no job that these
      // cancels were meant for; such a job is either gone or already in transfers_.
      if (!cancels.empty()) {
        Drop(cancels);
        {
          std::lock_guard lock(mutex_);
          cancelsDone_ = ticket;
        }
        cancelled_.notify_all();
      }
      for (auto& job : fresh) Start(std::move(job));
      int running = 0;
      curl_multi_perform(multi_, &running);
      // A finished transfer frees a place for a waiting one without waiting out the poll.
      if (CollectFinished() && HasWaiting()) continue;
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);  // curl shortens this for its own timers
    }
    for (auto& [easy, t] : transfers_) curl_multi_remove_handle(multi_, easy);
    transfers_.clear();
  }

  bool HasWaiting() {
    std::lock_guard lock(mutex_);
    return !queue_.empty();
  }

  void Drop(const std::vector<uint64_t>& clients) {
    std::erase_if(transfers_, [&](auto& entry) {
      uint64_t client = entry.second->job.client;
      if (std::find(clients.begin(), clients.end(), client) == clients.end()) return false;
      // The handle must leave the multi handle before the erase frees it.
      curl_multi_remove_handle(multi_, entry.first);
      return true;
    });
  }

  void Start(Job job) {
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    t->easy.reset(curl_easy_init());
    // Whichever step fails, the caller gets an answer, and the unfinished Transfer is freed on
    // return.
    if (!t->easy || !Configure(*t) || curl_multi_add_handle(multi_, t->easy.get()) != CURLM_OK) {
      HttpResponse r;
      r.error = "could not start request";
      Deliver(std::move(t->job), std::move(r));
      return;
    }
    CURL* key = t->easy.get();
    transfers_.emplace(key, std::move(t));
  }

  // True when a transfer ended.
  bool CollectFinished() {
    bool any = false;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Handle and result are copied out first, because removing the handle invalidates msg.
      CURL* easy = msg->easy_handle;
      CURLcode code = msg->data.result;
      auto it = transfers_.find(easy);
      if (it == transfers_.end()) continue;
      curl_multi_remove_handle(multi_, easy);
      // Needs the easy handle for the status, so it runs before the erase frees it.
      HttpResponse r = MakeResponse(code, *it->second);
      Deliver(std::move(it->second->job), std::move(r));
      transfers_.erase(it);
      any = true;
    }
    return any;
  }

  static void Deliver(Job job, HttpResponse response) {
    // Copied out first, because the capture below moves the job and arguments are evaluated in no
    // fixed order.
    auto alive = job.alive;
    Answers::PostWhile(std::move(alive), [job = std::move(job), response = std::move(response)] {
      if (!response.ok)
        Log::Write(job.request.warnOnFailure ? LogLevel::Warning : LogLevel::Info,
                   "HTTP GET " + job.request.url + ": " + response.error);
      if (job.done) job.done(response);
    });
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cancelled_;
  std::deque<Job> queue_;
  std::vector<uint64_t> cancels_;
  uint64_t cancelsAsked_ = 0, cancelsDone_ = 0;
  bool stopping_ = false;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;  // worker thread only
};

HttpClient::HttpClient() {
  // Ids are not reused, so a cancel cannot hit the requests of a later client.
  static std::atomic<uint64_t> nextId{1};
  id_ = nextId++;
  // Has to precede Shared(), whose new worker calls curl_multi_init.
  InitCurlOnce();
  worker_ = Worker::Shared();
}

HttpClient::~HttpClient() { worker_->Cancel(id_); }

void HttpClient::Get(HttpRequest request, Done done) {
  // The token goes with the job because Cancel cannot reach an answer that has already been
  // posted.
  worker_->Enqueue(Job{id_, answers_.token(), std::move(request), std::move(done)});
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    // A plain char may be negative, which would make the shifted table index negative too. The two
    // UTF-8 bytes C3 A9 become "%C3%A9", and a space becomes "%20".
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
