/*
 * Keeps allowed and refused links in separate lists, in call order; opens nothing.
 */
#include "platform/services/RecordingUrlOpener.h"

namespace hr {

bool RecordingUrlOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    refused_.emplace_back(url);
    return false;
  }
  opened_.emplace_back(url);
  return true;
}

}  // namespace hr
