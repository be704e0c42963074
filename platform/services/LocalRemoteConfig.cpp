/*
 * Loads a source over HTTP or from disk, parses it into a flat map of strings and hands the result
 * to Answer, which replaces the values, sets the origin and raises fetchCompleted. Failures travel
 * the same path as an empty result, so the cache fallback lives in one place. In Late mode the
 * loaded result is parked in late_ until an Update reaches its time. File reads and failures are
 * posted through answers_ instead of being answered inside Fetch.
 */
#include "platform/services/LocalRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>
#include <utility>

#include "platform/base/FileText.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"
#include "platform/net/Http.h"

namespace hr {
namespace {

void LogBadSource(const std::string& source, const std::string& message) {
  Log::Warning("In: " + source + " error: " + message);
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(std::string source, std::filesystem::path cacheFile)
    : source_(std::move(source)), cacheFile_(std::move(cacheFile)) {}

// Defined here because the header only forward-declares HttpClient, and destroying the unique_ptr
// needs the complete type.
LocalRemoteConfig::~LocalRemoteConfig() = default;

void LocalRemoteConfig::SetMode(Mode mode, float lateSeconds) {
  mode_ = mode;
  // NaN, infinite and negative delays become 0; an infinite one would otherwise never fall due.
  lateSeconds_ = std::isfinite(lateSeconds) && lateSeconds > 0 ? lateSeconds : 0;
}

void LocalRemoteConfig::Fetch(Attributes userAttributes, Attributes appAttributes) {
  int fetch = ++fetchCount_;
  userAttributes_ = std::move(userAttributes);
  appAttributes_ = std::move(appAttributes);
  switch (mode_) {
    case Mode::Never: return;
    case Mode::Error: FailLater("the service answered an error"); return;
    // Posts an empty result to reach the cache fallback, without the failure log line that
    // FailLater writes.
    case Mode::FromCache: answers_.Post([this] { Answer(std::nullopt); }); return;
    case Mode::Normal:
    case Mode::Late: break;
  }
  if (online_ && !online_()) {
    FailLater("no network");
    return;
  }
  if (source_.empty()) {
    FailLater("no remote source", LogLevel::Info);  // how this build plays by default
    return;
  }
  // The entry must exist before Load, because OnLoaded finds it by fetch number and otherwise
  // answers at once. With now_ at 10 and a delay of 2.5 it is due at 12.5. Offline and no-source
  // failures have returned above, so they are not delayed.
  if (mode_ == Mode::Late) late_.push_back({fetch, now_ + lateSeconds_, std::nullopt});
  Load(fetch);
}

void LocalRemoteConfig::Load(int fetch) {
  if (IsUrl()) {
    if (!http_) http_ = std::make_unique<HttpClient>();
    http_->Get({source_}, [this, fetch](const HttpResponse& response) {
      if (!response.ok) {
        LogBadSource(source_, response.error);
        OnLoaded(fetch, std::nullopt);
        return;
      }
      OnLoaded(fetch, ParseDocument(response.body, source_));
    });
    return;
  }
  // The file is read when the posted call runs, not when Fetch is called, and is held to the
  // default size limit of an HTTP request.
  answers_.Post([this, fetch] {
    std::string error;
    auto text = ReadFileText(source_, HttpRequest{}.maxBytes, &error);
    if (!text) {
      LogBadSource(source_, "cannot read the file: " + error);
      OnLoaded(fetch, std::nullopt);
      return;
    }
    OnLoaded(fetch, ParseDocument(*text, source_));
  });
}

void LocalRemoteConfig::OnLoaded(int fetch, Loaded loaded) {
  for (auto& late : late_) {
    if (late.fetch != fetch) continue;
    // A failed load still fills the outer optional, with an inner nullopt, so Update can tell a
    // failure from a load still under way.
    late.loaded.emplace(std::move(loaded));
    return;
  }
  Answer(std::move(loaded));
}

void LocalRemoteConfig::Update(float gameTime) {
  now_ = gameTime;
  // Due answers are moved out before any is delivered: a fetchCompleted listener may call Fetch,
  // which can add to late_ while it is being walked.
  std::vector<Loaded> due;
  std::erase_if(late_, [&](LateAnswer& late) {
    if (!late.loaded || gameTime < late.dueAt) return false;
    due.push_back(std::move(*late.loaded));
    return true;
  });
  for (auto& loaded : due) Answer(std::move(loaded));
}

void LocalRemoteConfig::FailLater(const std::string& why, LogLevel level) {
  Log::Write(level, "RemoteConfig: fetch failed: " + why);
  answers_.Post([this] { Answer(std::nullopt); });
}

void LocalRemoteConfig::Answer(Loaded loaded) {
  if (loaded) {
    values_ = std::move(*loaded);
    origin_ = ConfigOrigin::Remote;
    // Even an empty object counts as a good answer: it replaces the values and the cache with
    // nothing.
    lastGood_ = values_;
    SaveCache(values_);
  } else if (auto cache = Cache()) {
    values_ = std::move(*cache);
    origin_ = ConfigOrigin::Cached;
  } else {
    values_.clear();
    origin_ = ConfigOrigin::Default;
  }
  Log::Info(std::string("RemoteConfig: answered ") + ToString(origin_) + " with " +
            std::to_string(values_.size()) + " values");
  fetchCompleted.Raise(origin_);
}

std::optional<LocalRemoteConfig::Values> LocalRemoteConfig::Cache() const {
  // This run's copy comes before the file, so the fallback works even when no cache file is set or
  // saving failed.
  if (lastGood_) return lastGood_;
  if (cacheFile_.empty()) return std::nullopt;
  auto text = ReadFileText(cacheFile_);
  if (!text) return std::nullopt;
  return ParseDocument(*text, cacheFile_.string());
}

void LocalRemoteConfig::SaveCache(const Values& values) {
  if (cacheFile_.empty()) return;
  std::error_code ec;
  // A bare file name has no parent to create. An error in ec is not reported here; the write below
  // fails and logs it.
  if (cacheFile_.has_parent_path())
    std::filesystem::create_directories(cacheFile_.parent_path(), ec);
  auto error = WriteFileAtomically(cacheFile_, JsonText(nlohmann::json(values), 2));
  if (!error.empty()) Log::Warning("RemoteConfig: cache not saved: " + error);
}

bool LocalRemoteConfig::IsUrl() const {
  auto scheme = source_.substr(0, source_.find("://"));
  auto is = [&](std::string_view name) {
    return std::equal(scheme.begin(), scheme.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
  };
  return source_.find("://") != std::string::npos && (is("http") || is("https"));
}

std::optional<std::string> LocalRemoteConfig::GetString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> LocalRemoteConfig::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

std::optional<LocalRemoteConfig::Values> LocalRemoteConfig::ParseDocument(
    const std::string& text, const std::string& source) {
  std::string error;
  auto parsed = ParseJson(text, &error);
  if (!parsed) {
    LogBadSource(source, error);
    return std::nullopt;
  }
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object()) {
    LogBadSource(source, "expected an object of key/value pairs");
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, value] : doc.items()) {
    // Strings are stored without quotes, so the string "5" and the number 5 both read back as the
    // text 5.
    values[key] = value.is_string() ? value.get<std::string>() : JsonText(value);
  }
  return values;
}

}  // namespace hr
