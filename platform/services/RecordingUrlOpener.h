#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace hr {

// Writes down what would have been opened, for tests and headless runs.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(std::string_view url) override;

  const std::vector<std::string>& opened() const { return opened_; }
  const std::vector<std::string>& refused() const { return refused_; }

 private:
  std::vector<std::string> opened_;
  std::vector<std::string> refused_;
};

}  // namespace hr
