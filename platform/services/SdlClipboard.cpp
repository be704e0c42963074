/*
 * Uses the system clipboard while SDL video runs and an in-memory one otherwise; text is not
 * carried over when that changes.
 */
#include "platform/services/SdlClipboard.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace hr {
namespace {
bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

std::string SdlClipboard::GetText() const {
  if (!VideoRunning()) return fallback_.GetText();
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string result(text);
  // SDL allocated this string, so it must be released with SDL_free after copying.
  SDL_free(text);
  return result;
}

void SdlClipboard::SetText(std::string_view text) {
  if (!VideoRunning()) {
    fallback_.SetText(text);
    return;
  }
  if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
    Log::Warning(std::string("Clipboard: cannot set text: ") + SDL_GetError());
  }
}

}  // namespace hr
