/*
 * Checks that clipboard text survives a round trip both before SDL video starts and while it runs.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/services/SdlClipboard.h"

namespace hr {
namespace {

TEST(ClipboardTest, SdlClipboardWorksWithAndWithoutVideo) {
  SdlClipboard clipboard;
  clipboard.SetText("before video");
  EXPECT_EQ(clipboard.GetText(), "before video");

  // Must precede the init, which picks the driver.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  clipboard.SetText("код 42");
  EXPECT_EQ(clipboard.GetText(), "код 42");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace hr
