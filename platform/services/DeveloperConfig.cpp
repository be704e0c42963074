/*
 * Turns a JSON text into the settings for the local services, keeping whatever is usable. Parse
 * rejects a document that is not a JSON object as a whole, then hands each field to Reader, which
 * checks its type, range or name on its own. A faulty field costs a warning and keeps its default,
 * while the others still apply. Optional fields stay empty when absent, so the user of the config
 * can tell an unset value from an explicit false.
 */
#include "platform/services/DeveloperConfig.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/base/JsonText.h"
#include "platform/base/Log.h"

namespace hr {
namespace {

// Far past any screen; a larger figure is a typing slip.
constexpr double kMaxDpi = 10000;
// More titles than a maker lists.
constexpr size_t kMaxInstalledApps = 256;

using nlohmann::json;

// Pairs of the text accepted in the document and the value it stands for, searched in order with
// an exact, case-sensitive match.
template <class T>
using Names = std::vector<std::pair<const char*, T>>;

const Names<Reachability> kReachability{{"none", Reachability::None},
                                        {"carrier", Reachability::ViaCarrier},
                                        {"localArea", Reachability::ViaLocalArea}};
const Names<LocalRemoteConfig::Mode> kModes{{"normal", LocalRemoteConfig::Mode::Normal},
                                            {"late", LocalRemoteConfig::Mode::Late},
                                            {"never", LocalRemoteConfig::Mode::Never},
                                            {"error", LocalRemoteConfig::Mode::Error},
                                            {"cache", LocalRemoteConfig::Mode::FromCache}};
// ConsentStatus::Unknown has no text here, so a document cannot ask for it; "unknown" is warned
// about and leaves the field unset.
const Names<ConsentStatus> kConsent{{"obtained", ConsentStatus::Obtained},
                                    {"required", ConsentStatus::Required},
                                    {"notRequired", ConsentStatus::NotRequired}};
const Names<NotificationPermission> kPermission{
    {"granted", NotificationPermission::Granted},
    {"denied", NotificationPermission::Denied},
    {"deniedForGood", NotificationPermission::DeniedForGood},
    {"blocked", NotificationPermission::Blocked},
    {"pending", NotificationPermission::Pending},
    {"notDetermined", NotificationPermission::NotDetermined}};

// Checks and converts single fields of one document. Enum and Number take the object to search, so
// they also serve the nested remoteConfig; Bool and Texts look at the top level only. It holds
// references, so the document and the source name must outlive it.
class Reader {
 public:
  Reader(const json& doc, const std::string& source) : doc_(doc), source_(source) {}

  template <class T>
  void Enum(const json& object, const char* key, const Names<T>& names,
            std::optional<T>& out) const {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_string()) {
      for (const auto& [name, value] : names) {
        if (*it == name) {
          out = value;
          return;
        }
      }
    }
    // Reached both by a text that is not in the table and by a value that is not a text; out is
    // untouched in either case.
    Bad(key, "unknown value " + it->dump());
  }

  void Bool(const char* key, std::optional<bool>& out) const {
    auto it = doc_.find(key);
    if (it == doc_.end()) return;
    if (it->is_boolean()) {
      out = it->get<bool>();
      return;
    }
    Bad(key, "expected true or false");
  }

  // Returns nullopt both for a missing key, silently, and for a bad value, with a warning. The
  // default maximum is the largest float, so the narrowing at the end cannot overflow: 1e39 is
  // refused, not converted.
  std::optional<float> Number(const json& object, const char* key,
                              double max = std::numeric_limits<float>::max()) const {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // Written as a negated comparison so that a NaN would be refused along with negative numbers;
    // 0 is accepted.
    if (!it->is_number() || !(it->get<double>() >= 0)) {
      Bad(key, "expected a number of at least 0");
      return std::nullopt;
    }
    if (it->get<double>() > max) {
      Bad(key, "out of range (at most " + JsonText(max) + ")");
      return std::nullopt;
    }
    return static_cast<float>(it->get<double>());
  }

  // A list of texts; anything else in it is left out with a warning.
  std::vector<std::string> Texts(const char* key, size_t max) const {
    std::vector<std::string> out;
    auto it = doc_.find(key);
    if (it == doc_.end()) return out;
    if (!it->is_array()) {
      Bad(key, "expected a list of texts");
      return out;
    }
    for (const auto& item : *it) {
      // Warnings here do not go through Bad, whose "default used" would be untrue: the texts
      // already collected are kept. ["a", 5, "b"] gives a and b with one warning.
      if (!item.is_string()) {
        Log::Warning("In: " + source_ + " error: '" + key + "': expected texts, found " +
                     item.type_name() + "; left out");
      } else if (out.size() == max) {
        Log::Warning("In: " + source_ + " error: '" + key + "': more than " + std::to_string(max) +
                     " entries; the rest are left out");
        break;
      } else {
        out.push_back(item.get<std::string>());
      }
    }
    return out;
  }

  // A dpi of -5 from a source named dev.json logs: In: dev.json error: 'dpi': expected a number of
  // at least 0; default used. Callers must leave the field unchanged for that to hold.
  void Bad(const char* key, const std::string& message) const {
    Log::Warning("In: " + source_ + " error: '" + key + "': " + message + "; default used");
  }

  // A misspelt key would otherwise leave its setting at the default without a word.
  void WarnUnknown(const json& object, std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : object.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end())
        Log::Warning("In: " + source_ + " error: '" + key + "': unknown key; ignored");
    }
  }

 private:
  const json& doc_;
  const std::string& source_;
};

}  // namespace

DeveloperConfig DeveloperConfig::Parse(std::string_view text, const std::string& source) {
  DeveloperConfig config;
  // No text means no config, which is normal and gives no warning, unlike text that fails to
  // parse.
  if (text.empty()) return config;
  std::string error;
  auto parsed = ParseJson(text, &error);
  if (!parsed) {
    Log::Warning("In: " + source + " error: " + error);
    return config;
  }
  const json& doc = *parsed;
  if (!doc.is_object()) {
    Log::Warning("In: " + source + " error: expected an object");
    return config;
  }
  Reader read(doc, source);
  // This list has to match the keys read below; a setting added there but not here would work and
  // still be reported as unknown.
  read.WarnUnknown(doc, {"reachability", "remoteConfig", "consent", "review", "notifications",
                         "crashDependencies", "developmentBuild", "dpi", "installedApps"});
  read.Enum(doc, "reachability", kReachability, config.reachability);
  read.Enum(doc, "consent", kConsent, config.consent);
  read.Enum(doc, "notifications", kPermission, config.notificationAnswer);
  read.Bool("review", config.reviewShows);
  read.Bool("crashDependencies", config.crashDependencies);
  read.Bool("developmentBuild", config.developmentBuild);
  // The limit itself is allowed: 10000 is kept, 10001 is refused and leaves dpi unset.
  config.dpi = read.Number(doc, "dpi", kMaxDpi);
  config.installedApps = read.Texts("installedApps", kMaxInstalledApps);
  if (auto remote = doc.find("remoteConfig"); remote != doc.end()) {
    if (remote->is_object()) {
      read.WarnUnknown(*remote, {"mode", "seconds", "source"});
      // Each nested field stands alone: {"mode": "fast", "seconds": 3} warns about the mode,
      // leaves it unset and still takes the 3 seconds.
      read.Enum(*remote, "mode", kModes, config.remoteConfigMode);
      config.remoteConfigSeconds = read.Number(*remote, "seconds").value_or(0);
      if (auto src = remote->find("source"); src != remote->end()) {
        // Only the type is checked here; whether the text names something that can be loaded is
        // not.
        if (src->is_string())
          config.remoteConfigSource = src->get<std::string>();
        else
          read.Bad("source", "expected a file or an http(s) address");
      }
    } else {
      read.Bad("remoteConfig", "expected an object");
    }
  }
  return config;
}

}  // namespace hr
