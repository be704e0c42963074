/*
 * Decides which links may leave the game, by scheme and basic shape. IsAllowed runs its checks in
 * order, and the first to fail logs the reason and ends it; IsStoreLink narrows the result to the
 * store schemes.
 */
#include "platform/services/UrlOpener.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/base/Log.h"

namespace hr {
namespace {

constexpr std::array<std::string_view, 3> kStoreSchemes{"market", "samsungapps", "amzn"};
constexpr size_t kMaxLoggedScheme = 32;

bool SpaceOrControl(char c) {
  auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7f;
}

std::string LowerScheme(std::string_view url) {
  auto colon = url.find(':');
  // Without a colon the scheme is empty, which equals none of the allowed ones, so such a url is
  // refused.
  std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

void Refuse(std::string_view why, std::string_view scheme) {
  std::string shown(scheme.substr(0, kMaxLoggedScheme));
  for (char& c : shown) {
    if (SpaceOrControl(c) && c != ' ') c = '?';  // keeps the log line one line
  }
  Log::Warning("UrlOpener: refused " + std::string(why) + " (scheme '" + shown + "')");
}

bool IsStoreScheme(std::string_view scheme) {
  for (auto s : kStoreSchemes) {
    if (scheme == s) return true;
  }
  return false;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  std::string scheme = LowerScheme(url);
  if (url.empty()) {
    Refuse("an empty url", scheme);
    return false;
  }
  for (char c : url) {
    if (SpaceOrControl(c)) {
      Refuse("a url with spaces or control characters", scheme);
      return false;
    }
  }
  if (scheme != "https" && !IsStoreScheme(scheme)) {
    Refuse("a url", scheme);
    return false;
  }
  std::string_view rest = url.substr(scheme.size());
  if (!rest.starts_with("://") || rest.size() == 3) {
    Refuse("a url with nothing after the scheme", scheme);
    return false;
  }
  return true;
}

bool UrlOpener::IsStoreLink(std::string_view url) {
  // The scheme is tested first, so a web link returns false without a warning.
  return IsStoreScheme(LowerScheme(url)) && IsAllowed(url);
}

}  // namespace hr
