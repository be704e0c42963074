#pragma once
#include <string>
#include <string_view>

namespace hr {

// The system clipboard, text only.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string GetText() const = 0;
  virtual void SetText(std::string_view text) = 0;
};

}  // namespace hr
