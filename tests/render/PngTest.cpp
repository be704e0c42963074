/*
 * Writes and reads pictures in a temporary folder to check that pixels survive unchanged and that
 * failures come back as false results with log messages.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/render/Png.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

TEST(Png, RoundTripKeepsChannelsAndAlpha) {
  test::TempDir dir;
  Image img(3, 2);
  img.at(0, 0) = {255, 0, 0, 255};
  img.at(1, 0) = {0, 255, 0, 128};
  // Fully transparent but still blue: the exact comparison below fails if colour is dropped or
  // scaled by alpha on the way.
  img.at(2, 0) = {0, 0, 255, 0};
  img.at(0, 1) = {10, 20, 30, 40};
  ASSERT_TRUE(Png::Write(img, dir / "a.png"));
  auto back = Png::Read(dir / "a.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_TRUE(back->pixels == img.pixels);
}

TEST(Png, BadFilesAreLoggedNotThrown) {
  test::TempDir dir;
  LogCapture log;
  EXPECT_FALSE(Png::Read(dir.Write("bad.png", "not a picture")));
  EXPECT_FALSE(Png::Read(dir / "missing.png"));
  EXPECT_FALSE(Png::Write(Image(), dir / "empty.png"));
  // The parent folders do not exist, and Write is expected to fail rather than create them.
  EXPECT_FALSE(Png::Write(Image(1, 1), dir / "no" / "such" / "folder.png"));
  EXPECT_TRUE(log.Contains("bad.png: not a PNG or JPEG picture"));
  EXPECT_TRUE(log.Contains("missing.png: No such file"));
  EXPECT_EQ(log.Count("Png:"), 2);
}

}  // namespace
}  // namespace hr
