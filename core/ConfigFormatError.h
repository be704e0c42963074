#pragma once
#include <stdexcept>
#include <string>

namespace hr {

// A remote value that a number read cannot use: missing, or not a number of the asked kind.
// Whoever reads numbers runs in a sequence or a component call, which logs it and ends only that.
class ConfigFormatError : public std::runtime_error {
 public:
  ConfigFormatError(std::string key, std::string value, const std::string& what)
      : std::runtime_error(what), key_(std::move(key)), value_(std::move(value)) {}
  const std::string& key() const { return key_; }
  const std::string& value() const { return value_; }

 private:
  std::string key_;
  std::string value_;
};

}  // namespace hr
