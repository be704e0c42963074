#pragma once
#include <string>
#include <string_view>

#include "platform/services/MemoryClipboard.h"

namespace hr {

// The desktop clipboard through SDL. SDL needs its video subsystem for it, so while video is not
// running (checked on every call) the text is kept in memory instead.
class SdlClipboard : public Clipboard {
 public:
  std::string GetText() const override;
  void SetText(std::string_view text) override;

 private:
  MemoryClipboard fallback_;
};

}  // namespace hr
