/*
 * Reads typed settings from the tag store and parses their text without regard to the system
 * locale. Each getter fetches a string through GetStringConfig; the numeric ones then parse it and
 * throw ConfigFormatError when the value is missing or malformed, while the boolean one falls back
 * to false. Floats go through a scanner that first reduces the accepted spellings to a plain
 * number and then converts it. The advertising and master pack decisions are built on these
 * getters, so they depend on AppController and its tags manager being present.
 */
#include <algorithm>
#include <charconv>
#include <limits>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/ConfigFormatError.h"
#include "core/HelpFunctions.h"
#include "core/TAGsManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/services/Services.h"

namespace hr {
namespace {

constexpr std::string_view kCurrency = "\xC2\xA4";  // U+00A4, the invariant culture's currency sign

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks a text the way a culture-invariant number reader does.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : s_(text) {}

  // Runs the stages in text order, each moving i_ past what it accepts, and converts the rebuilt
  // text at the end. "(1,234.5e1)" gives negative_, mantissa "1234.5" and exponent "1", so
  // "-1234.5e1" is converted to -12345. The text is put together after Trailing because a sign may
  // stand behind the number: "5-" is -5. A value out of float range gives nullopt.
  std::optional<float> Float() {
    if (!Leading() || !Digits()) return std::nullopt;
    Exponent();
    if (!Trailing()) return std::nullopt;
    std::string number =
        (negative_ ? "-" : "") + mantissa_ + (exponent_.empty() ? "" : "e" + exponent_);
    float value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
  }

 private:
  // Relies on i_ never passing the end, since substr throws beyond it; at the end it compares an
  // empty piece.
  bool At(std::string_view token) const { return s_.substr(i_, token.size()) == token; }
  bool More() const { return i_ < s_.size(); }
  // Call only after More() has said yes.
  char Peek() const { return s_[i_]; }

  bool Sign() {
    if (!More() || (Peek() != '+' && Peek() != '-')) return false;
    negative_ = Peek() == '-';
    signed_ = true;
    ++i_;
    return true;
  }

  bool Currency() {
    if (currencySeen_ || !At(kCurrency)) return false;
    currencySeen_ = true;
    i_ += kCurrency.size();
    return true;
  }

  // White space may lead the number, and follow the currency sign, but not a bare sign.
  bool Leading() {
    // Each turn either moves i_ or leaves the loop; the empty branch is right because Sign() has
    // already moved on. "- 5" stops at the space and is then refused by Digits, whereas a currency
    // sign between the minus and the space lets it through.
    while (More()) {
      if (IsWhite(Peek()) && (!signed_ || currencySeen_)) {
        ++i_;
      } else if (!signed_ && Sign()) {
      } else if (!signed_ && Peek() == '(') {
        // An opening parenthesis counts as the sign, so "-(5)" is refused, and it must be closed
        // later.
        signed_ = parens_ = negative_ = true;
        ++i_;
      } else if (!Currency()) {
        break;
      }
    }
    return true;
  }

  bool Digits() {
    bool digits = false, point = false;
    while (More()) {
      char c = Peek();
      // Commas are dropped wherever they follow a digit and precede the point, without checking
      // group sizes: "1,23" reads as 123. A second point, or a comma after the point, ends the
      // number.
      if (IsDigit(c)) {
        digits = true;
        mantissa_ += c;
      } else if (c == '.' && !point) {
        point = true;
        mantissa_ += '.';
      } else if (c == ',' && digits && !point) {
        // a thousands separator
      } else {
        break;
      }
      ++i_;
    }
    // A lone "." fails here, while ".5" and "5." pass.
    return digits;
  }

  // An 'e' without digits after it is not part of the number.
  void Exponent() {
    if (!More() || (Peek() != 'e' && Peek() != 'E')) return;
    size_t j = i_ + 1;
    std::string exp;
    if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) exp += s_[j++];
    size_t firstDigit = j;
    while (j < s_.size() && IsDigit(s_[j])) exp += s_[j++];
    // i_ still stands on the 'e', which Trailing does not accept, so "5e" as a whole is refused.
    if (j == firstDigit) return;
    exponent_ = exp;
    i_ = j;
  }

  bool Trailing() {
    while (More()) {
      if (IsWhite(Peek())) {
        ++i_;
      } else if (!signed_ && Sign()) {
      } else if (parens_ && Peek() == ')') {
        parens_ = false;
        ++i_;
      } else if (!Currency()) {
        break;
      }
    }
    // Leftover text or an unclosed parenthesis makes the whole input invalid: "5x" and "(5" both
    // fail.
    return !More() && !parens_;
  }

  std::string_view s_;
  size_t i_ = 0;
  // signed_ is set by a sign or a parenthesis, on either side of the digits, and permits just one
  // of them. parens_ is true only while a closing parenthesis is owed.
  bool negative_ = false, signed_ = false, parens_ = false, currencySeen_ = false;
  std::string mantissa_, exponent_;
};

std::string RequireValue(std::string_view key) {
  auto value = HelpFunctions::GetStringConfig(key);
  if (!value)
    throw ConfigFormatError(std::string(key), "",
                            "HelpFunctions: no value for \"" + std::string(key) + "\"");
  return *value;
}

// Builds the exception without throwing it; the throw stays in the getter.
ConfigFormatError NotANumber(std::string_view key, const std::string& value, const char* kind) {
  return ConfigFormatError(std::string(key), value,
                           "HelpFunctions: value of \"" + std::string(key) + "\" is not " + kind +
                               ": \"" + value + "\"");
}

}  // namespace

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part. The
// result therefore has at least one element, which lets callers read parts[0].
std::vector<std::string> HelpFunctions::SplitAtCommas(std::string_view text) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    size_t comma = text.find(',', start);
    parts.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

// Trims white space and takes one optional sign, so " -42 " is -42 but "+-5" fails on its second
// sign.
std::optional<int> HelpFunctions::ParseInteger(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsWhite(text[b])) ++b;
  while (e > b && IsWhite(text[e - 1])) --e;
  auto body = text.substr(b, e - b);
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (body.empty() || !std::all_of(body.begin(), body.end(), IsDigit)) return std::nullopt;
  // Digits are read without their sign into a wider type, because 2147483648 from "-2147483648"
  // does not fit an int until it is negated. Longer digit runs that overflow even this type are
  // caught through ec.
  long long value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec != std::errc()) return std::nullopt;
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

std::optional<float> HelpFunctions::ParseInvariantFloat(std::string_view text) {
  return NumberScanner(text).Float();
}

std::optional<std::string> HelpFunctions::GetStringConfig(std::string_view key) {
  auto* app = AppController::Instance.get();
  auto* tags = app ? app->TAGsManager() : nullptr;
  if (!tags) return std::nullopt;
  return tags->getTAGsValue(key);
}

bool HelpFunctions::GetBoolConfig(std::string_view key) {
  auto value = GetStringConfig(key);
  // The comparison is exact, so "True", "1" and a missing key all read as false.
  return value && (*value == "true" || *value == "yes");
}

int HelpFunctions::GetIntConfig(std::string_view key) {
  auto value = RequireValue(key);
  auto number = ParseInteger(value);
  if (!number) throw NotANumber(key, value, "a whole number");
  return *number;
}

float HelpFunctions::GetFloatConfig(std::string_view key) {
  auto value = RequireValue(key);
  auto number = ParseInvariantFloat(value);
  if (!number) throw NotANumber(key, value, "a number");
  return *number;
}

bool HelpFunctions::CheckAdsOff() {
  auto* device = Engine::services ? Engine::services->device.get() : nullptr;
  // The device test comes first, so without a device the setting is not read and a missing key
  // cannot throw. Equality counts as off: a limit of 1024 on a 1024 MB device gives true.
  return device && GetIntConfig("adsLimitRam") >= device->systemMemoryMB();
}

void HelpFunctions::RequestAds() {
  BrelUtils::BrelDebugOut("HelpFunctions: RequestAds: no advertisement is loaded in this build");
}

// Compares as text the location number, counted from one, with a setting of one or two numbers. A
// location index of 2 becomes "3": the setting "3" matches regardless of the stored counter,
// whereas "3,7" matches location 3 while the counter is 0 and location 7 once it is 1. Spaces are
// not trimmed, so "3, 7" would not match 7.
bool HelpFunctions::ShowMasterSpecial() {
  std::string n = std::to_string(GetLocationIndex("") + 1);
  std::string c = GetStringConfig("feature_ScenesWithMasterPackSpecial").value_or("");
  if (c == n) return true;
  if (c.find(',') == std::string::npos) return false;
  auto parts = SplitAtCommas(c);
  int shown = Engine::prefs ? Engine::prefs->GetInt("isMasterPackSpecialShown", 0) : 0;
  if (parts[0] == n && shown == 0) return true;
  return parts.size() > 1 && parts[1] == n && shown == 1;
}

}  // namespace hr
