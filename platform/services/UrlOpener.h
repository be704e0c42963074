#pragma once
#include <string_view>

namespace hr {

// Opens links outside the game: store pages and web pages. Only the schemes the game uses pass
// (https, market, samsungapps, amzn; any case); anything else is refused with a warning naming the
// scheme, so a bad link from remote data can never launch a local file or a script.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool Open(std::string_view url) = 0;  // false: refused or could not be opened

  static bool IsAllowed(std::string_view url);    // logs why when it refuses
  static bool IsStoreLink(std::string_view url);  // an allowed url with a store app's scheme
};

}  // namespace hr
