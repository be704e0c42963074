#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Answers.h"
#include "platform/base/Log.h"
#include "platform/services/RemoteConfigService.h"

namespace hr {

class HttpClient;

// Remote config served from a JSON document of key/value pairs: a file, or an http(s) URL. Values
// that are not strings are kept as their JSON text. What a fetch answers is set by the mode:
//   Normal    the document, origin Remote (and it becomes the cache);
//   Late      the same, but not before `lateSeconds` of game time after the fetch, measured from
//             the time Update last reported; only Update delivers it;
//   Never     no answer at all;
//   Error     a failed answer;
//   FromCache the cache, origin Cached.
// A failed answer (Error, offline, no source, a bad document) falls back as the real service does:
// Cached with the cache when one exists (this run's last good answer, else the cache file), else
// Default with no values. Before any answer there are no values.
class LocalRemoteConfig : public RemoteConfigService {
 public:
  enum class Mode { Normal, Late, Never, Error, FromCache };
  using Values = std::map<std::string, std::string, std::less<>>;

  // source: a path or an http(s) URL; empty means no remote. cacheFile: empty means no file.
  explicit LocalRemoteConfig(std::string source, std::filesystem::path cacheFile = {});
  ~LocalRemoteConfig() override;

  void Fetch(Attributes userAttributes, Attributes appAttributes) override;
  std::optional<std::string> GetString(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  ConfigOrigin origin() const override { return origin_; }
  void Update(float gameTime) override;

  void SetMode(Mode mode, float lateSeconds = 0);
  // Asked at every fetch; while it answers false fetches fail as offline.
  void SetOnlineCheck(std::function<bool()> online) { online_ = std::move(online); }

  int fetchCount() const { return fetchCount_; }
  const Attributes& lastUserAttributes() const { return userAttributes_; }
  const Attributes& lastAppAttributes() const { return appAttributes_; }

  // A key/value document; logs "In: <source> error: <message>" and answers nullopt when malformed.
  static std::optional<Values> ParseDocument(const std::string& text, const std::string& source);

 private:
  using Loaded = std::optional<Values>;  // nullopt: the fetch failed (already logged)
  struct LateAnswer {
    int fetch = 0;
    float dueAt = 0;
    std::optional<Loaded> loaded;
  };

  void Load(int fetch);
  void OnLoaded(int fetch, Loaded loaded);
  void Answer(Loaded loaded);
  void FailLater(const std::string& why, LogLevel level = LogLevel::Warning);
  std::optional<Values> Cache() const;
  void SaveCache(const Values& values);
  bool IsUrl() const;

  std::string source_;
  std::filesystem::path cacheFile_;
  Mode mode_ = Mode::Normal;
  float lateSeconds_ = 0;
  std::function<bool()> online_;
  Values values_;
  ConfigOrigin origin_ = ConfigOrigin::Default;
  std::optional<Values> lastGood_;
  std::vector<LateAnswer> late_;
  float now_ = 0;
  int fetchCount_ = 0;
  Attributes userAttributes_, appAttributes_;
  Answers answers_;
  std::unique_ptr<HttpClient> http_;  // last: destroyed first, so no answer outlives the rest
};

}  // namespace hr
