#pragma once
#include <string>
#include <string_view>

#include "platform/services/Clipboard.h"

namespace hr {

// A clipboard of this process only, for headless runs and tests.
class MemoryClipboard : public Clipboard {
 public:
  std::string GetText() const override { return text_; }
  void SetText(std::string_view text) override { text_ = text; }

 private:
  std::string text_;
};

}  // namespace hr
