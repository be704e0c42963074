/*
 * Stops disallowed and store links before SDL sees them; true means SDL accepted the request, not
 * that a page was seen to load.
 */
#include "platform/services/SdlUrlOpener.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace hr {

bool SdlUrlOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) return false;
  std::string text(url);
  if (IsStoreLink(url)) {
    storeLinks_.push_back(text);
    Log::Warning("UrlOpener: store links cannot be opened on this platform: " + text);
    return false;
  }
  if (SDL_OpenURL(text.c_str()) != 0) {
    Log::Warning("UrlOpener: cannot open " + text + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace hr
