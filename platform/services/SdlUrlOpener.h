#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace hr {

// Web pages open in the desktop's browser. Store app links have no handler on a desktop: they
// are written down and logged, and Open answers false so the game can offer something else.
class SdlUrlOpener : public UrlOpener {
 public:
  bool Open(std::string_view url) override;

  const std::vector<std::string>& unopenedStoreLinks() const { return storeLinks_; }

 private:
  std::vector<std::string> storeLinks_;
};

}  // namespace hr
