#pragma once
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"

namespace hr {

// Where the values in use came from: none yet (Default), a cache a previous fetch activated
// (Cached), or this run's answer (Remote).
enum class ConfigOrigin { Default, Cached, Remote };
const char* ToString(ConfigOrigin origin);

// Remote configuration: values by key, fetched for a user and an application description.
class RemoteConfigService {
 public:
  using Attributes = std::map<std::string, std::string>;
  virtual ~RemoteConfigService() = default;

  // The answer comes through fetchCompleted, later, on the game thread. A fetch may never be
  // answered (no network, a slow service): the game has to live with that.
  virtual void Fetch(Attributes userAttributes, Attributes appAttributes) = 0;
  virtual std::optional<std::string> GetString(std::string_view key) const = 0;
  virtual std::vector<std::string> Keys() const = 0;
  virtual ConfigOrigin origin() const = 0;

  // The value's text parsed as JSON; nullopt when missing or not JSON.
  std::optional<nlohmann::json> GetJson(std::string_view key) const;

  // Once per frame with the game time, for answers that wait on it.
  virtual void Update(float /*gameTime*/) {}

  Event<ConfigOrigin> fetchCompleted;
};

}  // namespace hr
