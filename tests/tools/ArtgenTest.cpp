// Checks what the game relies on in the pictures and sounds the art generator drew for the build.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// Each name stands for four files: a picture and a contour under Images/Objects, a contour under
// Attic and a picture under Cellar. A name added here is expected in all four places and also goes
// through the cut-out test.
const char* const kObjects[] = {"key",  "cup",   "candle", "book",    "clock", "lamp",
                                "coin", "shell", "star",   "bell",    "leaf",  "ring",
                                "vase", "ball",  "hat",    "feather", "apple", "bottle"};
// The menu's and every location's loop.
const char* const kMusic[] = {"menu",   "attic",   "library", "garden", "market",
                              "bridge", "kitchen", "harbour", "cellar"};

// Decoded pixels in rows packed without padding, four bytes a pixel. A picture that could not be
// loaded keeps a width and height of 0.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  // No bounds check, so callers must keep x and y inside. In a picture 400 wide, pixel (3, 2)
  // starts at byte (2 * 400 + 3) * 4 = 3212.
  const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

// Converts whatever format the file has to one byte order, red, green, blue, alpha, so index 3 of
// a pixel is its alpha in every test. A failed decode or conversion returns an empty Picture.
Picture Load(const fs::path& p) {
  Picture pic;
  SDL_Surface* raw = IMG_Load(p.c_str());
  if (!raw) return pic;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return pic;
  pic.w = s->w, pic.h = s->h;
  pic.rgba.resize(size_t(s->w) * s->h * 4);
  // Copied row by row because an SDL surface's pitch can be longer than its width * 4, and that
  // padding would shift every later row.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&pic.rgba[size_t(y) * s->w * 4],
                static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch, size_t(s->w) * 4);
  SDL_FreeSurface(s);
  return pic;
}

// With exceptions off, a missing or malformed file gives a discarded value, so callers check
// is_object() before indexing.
nlohmann::json ReadJson(const fs::path& p) {
  std::ifstream f(p);
  return nlohmann::json::parse(f, nullptr, false);
}

// Compares colour only: a change in alpha alone does not count. Both pictures must contain (x, y).
bool Differs(const Picture& a, const Picture& b, int x, int y) {
  const uint8_t *p = a.At(x, y), *q = b.At(x, y);
  return p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
}

// The build draws the art once (the demo_art target, into an empty folder): every case reads that
// copy, the one the game and the other tests use, instead of drawing it again.
class ArtgenTest : public ::testing::Test {
 protected:
  static fs::path Res(const std::string& rel) {
    return BinaryDir() / "content-gen" / "Resources" / rel;
  }
};

TEST_F(ArtgenTest, WritesEveryListedFile) {
  // A missing stamp ends the test here, before an unfinished run is reported as a long list of
  // absent files.
  ASSERT_TRUE(fs::is_regular_file(BinaryDir() / "content-gen" / "artgen.stamp"))
      << "artgen did not finish";
  std::vector<std::string> files = {"Images/Levels/Attic/background.png",
                                    "Images/Levels/Library/background.png",
                                    "Images/Levels/Garden/background.png",
                                    "Images/Levels/Garden/background_differences.png",
                                    "Images/Levels/Garden/differences.json",
                                    "Images/Levels/Bridge/background.png",
                                    "Images/Levels/Kitchen/background.png",
                                    "Images/Levels/Harbour/puzzle.png",
                                    "Images/Levels/Harbour/puzzle_2.png",
                                    "Images/Levels/Market/background.png",
                                    "Images/Levels/Market/parallax.png",
                                    "Images/Levels/Cellar/background.png",
                                    "Images/Map/map.png",
                                    "Images/Map/point.png",
                                    "Images/Map/point_locked.png",
                                    "Images/Map/point_done.png"};
  for (const char* ui : {"button",
                         "button_pressed",
                         "button_round",
                         "panel",
                         "star_full",
                         "star_empty",
                         "lootbox_gold",
                         "lootbox_silver",
                         "lootbox_bronze",
                         "hint",
                         "photo_hint",
                         "menu",
                         "close",
                         "lock",
                         "logo",
                         "premenu_background",
                         "loadscreen_background",
                         "spinner",
                         "scope",
                         "bubble_centerBottom",
                         "bubble_rightTop"})
    files.push_back(std::string("Images/UI/") + ui + ".png");
  for (const char* p : {"spark", "glow", "dust", "smoke"})
    files.push_back(std::string("Images/Particles/") + p + ".png");
  for (const char* s : {"click", "hint", "found", "penalty", "rotate", "star", "win"})
    files.push_back(std::string("Sounds/") + s + ".wav");
  for (const char* m : kMusic) files.push_back(std::string("Sounds/Music/") + m + ".wav");
  for (const char* o : kObjects) {
    files.push_back(std::string("Images/Objects/") + o + ".png");
    files.push_back(std::string("Images/Objects/") + o + "_contour.png");
    files.push_back(std::string("Images/Levels/Attic/") + o + "_contour.png");
    files.push_back(std::string("Images/Levels/Cellar/") + o + ".png");
  }
  for (const char* l : {"Attic", "Library", "Kitchen", "Cellar", "Market"})
    files.push_back(std::string("Images/Levels/") + l + "/foreground.png");
  for (const char* strip : {"background", "foreground", "parallax"})
    for (int k = 0; k < 8; ++k)
      files.push_back("Images/Levels/Market/" + std::string(strip) + "_" + std::to_string(k) +
                      ".png");
  uintmax_t total = 0;
  for (const auto& f : files) {
    EXPECT_TRUE(fs::is_regular_file(Res(f))) << f;
    // file_size throws on a missing file, which would end the test before the remaining names are
    // checked.
    if (fs::is_regular_file(Res(f))) total += fs::file_size(Res(f));
  }
  // The limit is 15,728,640 bytes and covers the listed files only; others in the folder are not
  // added.
  EXPECT_LT(total, 15u * 1024 * 1024);
}

TEST_F(ArtgenTest, PicturesHaveTheirSizes) {
  struct Case {
    const char* file;
    int w, h;
  };
  const Case cases[] = {{"Images/Levels/Attic/background.png", 1280, 720},
                        {"Images/Levels/Market/background.png", 2560, 720},
                        {"Images/Levels/Market/parallax.png", 2560, 720},
                        {"Images/Levels/Harbour/puzzle.png", 1280, 720},
                        {"Images/Levels/Harbour/puzzle_2.png", 1280, 720},
                        {"Images/Map/map.png", 2400, 1350},
                        {"Images/UI/premenu_background.png", 1280, 720}};
  for (const Case& c : cases) {
    // A picture that fails to load measures 0 × 0, so it fails the size checks with its file
    // named.
    Picture p = Load(Res(c.file));
    EXPECT_EQ(p.w, c.w) << c.file;
    EXPECT_EQ(p.h, c.h) << c.file;
  }
}

TEST_F(ArtgenTest, ObjectsAreCutOutAndMatchTheirContours) {
  for (const char* name : kObjects) {
    Picture obj = Load(Res(std::string("Images/Objects/") + name + ".png"));
    Picture contour = Load(Res(std::string("Images/Objects/") + name + "_contour.png"));
    // An unloaded picture would pass the border check with a sum of 0, so its width is asserted
    // first.
    ASSERT_GT(obj.w, 0) << name;
    // The longer side decides: 60 × 150 passes, 100 × 100 does not.
    EXPECT_GE(std::max(obj.w, obj.h), 120) << name;
    EXPECT_LE(std::max(obj.w, obj.h), 210) << name;
    EXPECT_EQ(contour.w, obj.w) << name;
    EXPECT_EQ(contour.h, obj.h) << name;
    // Sums alpha along the four edge lines. Corners are added twice, which does not matter because
    // only a sum of exactly 0 passes: one pixel of alpha 1 on an edge is enough to fail.
    int border = 0;
    for (int x = 0; x < obj.w; ++x) border += obj.At(x, 0)[3] + obj.At(x, obj.h - 1)[3];
    for (int y = 0; y < obj.h; ++y) border += obj.At(0, y)[3] + obj.At(obj.w - 1, y)[3];
    EXPECT_EQ(border, 0) << name << " touches its border";
    int opaque = 0, soft = 0;
    // Starting at 3 and stepping by 4 visits just the alpha bytes. A 120 × 120 picture needs more
    // than 1,440 fully opaque pixels, and at least one that is partly clear.
    for (size_t i = 3; i < obj.rgba.size(); i += 4) {
      opaque += obj.rgba[i] == 255;
      soft += obj.rgba[i] > 0 && obj.rgba[i] < 255;
    }
    EXPECT_GT(opaque, obj.w * obj.h / 10) << name;
    EXPECT_GT(soft, 0) << name << " has hard, aliased edges";
  }
}

TEST_F(ArtgenTest, GardenPicturesDifferExactlyInTheListedRects) {
  Picture left = Load(Res("Images/Levels/Garden/background_differences.png"));
  Picture right = Load(Res("Images/Levels/Garden/background.png"));
  nlohmann::json j = ReadJson(Res("Images/Levels/Garden/differences.json"));
  ASSERT_TRUE(j.is_object());
  ASSERT_EQ(left.w, right.w);
  ASSERT_EQ(left.h, right.h);
  const auto& rects = j["differences"];
  // A missing key reads as null, whose size is 0, so it fails here too.
  ASSERT_EQ(rects.size(), 5u);
  // One byte a pixel, set to 1 inside a rectangle. The first pass fills it and counts the changes
  // in each rectangle; the second uses it to look for changes everywhere else.
  std::vector<uint8_t> inside(size_t(left.w) * left.h, 0);
  for (const auto& r : rects) {
    int x0 = r["x"], y0 = r["y"], w = r["w"], h = r["h"];
    // Checked before the loops because neither the mask nor At checks bounds. A rectangle may end
    // exactly on the edge: x 1200 with w 80 fits a width of 1280.
    ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x0 + w <= left.w && y0 + h <= left.h);
    int changed = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        // Without this, one changed area could count for two listed differences.
        EXPECT_EQ(inside[size_t(y) * left.w + x], 0) << "rects overlap at " << x << "," << y;
        inside[size_t(y) * left.w + x] = 1;
        changed += Differs(left, right, x, y);
      }
    // A 10 × 10 rectangle fails even when every pixel in it changed, as 100 is not above 100.
    EXPECT_GT(changed, 100) << "rect at " << x0 << "," << y0;
  }
  // Outside the rectangles nothing is tolerated: a single pixel with one channel off by 1 fails
  // the test.
  int stray = 0;
  for (int y = 0; y < left.h; ++y)
    for (int x = 0; x < left.w; ++x)
      stray += !inside[size_t(y) * left.w + x] && Differs(left, right, x, y);
  EXPECT_EQ(stray, 0);
}

// Each difference's patch is opaque over its whole rectangle and carries the picture with the
// difference drawn in, so a twin laid over the plain picture shows the difference there and
// nothing else: no soft edge is left for a scaled draw to turn into an outline.
TEST_F(ArtgenTest, GardenPatchesDrawTheirDifferenceOverThePlainPicture) {
  Picture shown = Load(Res("Images/Levels/Garden/background_differences.png"));
  Picture plain = Load(Res("Images/Levels/Garden/background.png"));
  nlohmann::json j = ReadJson(Res("Images/Levels/Garden/differences.json"));
  ASSERT_TRUE(j.is_object());
  // Runs over as many entries as the file lists; the test before this one asserts that there are
  // five. The index k also names the patch file.
  for (size_t k = 0; k < j["differences"].size(); ++k) {
    const auto& r = j["differences"][k];
    Picture patch = Load(Res("Images/Levels/Garden/difference_" + std::to_string(k) + ".png"));
    // The sizes must agree because a patch pixel is matched to the full pictures by adding the
    // rectangle's corner to it.
    ASSERT_EQ(patch.w, int(r["w"]));
    ASSERT_EQ(patch.h, int(r["h"]));
    // wrong and seam count colour channels, up to three a pixel, while clear counts pixels.
    int wrong = 0, clear = 0, seam = 0;
    for (int y = 0; y < patch.h; ++y)
      for (int x = 0; x < patch.w; ++x) {
        int sx = int(r["x"]) + x, sy = int(r["y"]) + y;
        const uint8_t* p = patch.At(x, y);
        clear += p[3] != 255;
        bool edge = x == 0 || y == 0 || x == patch.w - 1 || y == patch.h - 1;
        for (int c = 0; c < 3; ++c) {
          // Against the picture with the differences, a channel may be off by 1: 200 and 201 pass,
          // 200 and 202 count.
          wrong += std::abs(int(p[c]) - int(shown.At(sx, sy)[c])) > 1;
          // The outermost pixels must also match the plain picture within 2 a channel, so the
          // patch meets its surroundings without a visible frame.
          seam += edge && std::abs(int(p[c]) - int(plain.At(sx, sy)[c])) > 2;
        }
      }
    EXPECT_EQ(wrong, 0) << "difference " << k;
    EXPECT_EQ(clear, 0) << "difference " << k;
    EXPECT_EQ(seam, 0) << "difference " << k;
  }
  Picture ring = Load(Res("Images/UI/circle.png"));
  EXPECT_GT(ring.w, 0);
  EXPECT_EQ(ring.At(ring.w / 2, ring.h / 2)[3], 0);  // a ring: clear in the middle
}

TEST_F(ArtgenTest, MarketLayersTileLeftToRight) {
  for (const char* f :
       {"Images/Levels/Market/background.png", "Images/Levels/Market/parallax.png"}) {
    Picture p = Load(Res(f));
    // Also ensures that steps is not empty when the percentile is read from it.
    ASSERT_GT(p.w, 2);
    // The step across the wrap, from the last column to the first, should look like an ordinary
    // step inside the picture; a cut prop or a mismatched gradient makes it an outlier.
    auto step = [&](int xa, int xb) {
      // Adds the differences of all four channels down two columns and divides by the height,
      // giving an average per row. Columns that differ by 3 in each channel give 12.
      long sum = 0;
      for (int y = 0; y < p.h; ++y)
        for (int k = 0; k < 4; ++k) sum += std::abs(int(p.At(xa, y)[k]) - int(p.At(xb, y)[k]));
      return double(sum) / p.h;
    };
    std::vector<double> steps;
    for (int x = 0; x + 1 < p.w; ++x) steps.push_back(step(x, x + 1));
    std::sort(steps.begin(), steps.end());
    // The 95th percentile, not the largest step, so that a few sharp edges inside the picture do
    // not loosen the limit. A width of 2560 gives 2559 steps, and 2559 * 95 / 100 picks index
    // 2431.
    double inner = steps[steps.size() * 95 / 100];
    EXPECT_LE(step(p.w - 1, 0), inner) << f;
  }
}

// The scene shows the market's strips as pieces that wrap one by one: side by side, from the left,
// they are the strip itself.
TEST_F(ArtgenTest, MarketPiecesSideBySideAreTheirStrip) {
  for (const char* strip : {"background", "foreground", "parallax"}) {
    SCOPED_TRACE(strip);
    Picture whole = Load(Res("Images/Levels/Market/" + std::string(strip) + ".png"));
    ASSERT_EQ(whole.w, 2560);
    // x0 is the strip column where the current piece begins. It advances by each piece's own
    // width, so the pieces need not be equally wide.
    int x0 = 0, wrong = 0;
    for (int k = 0; k < 8; ++k) {
      Picture piece = Load(
          Res("Images/Levels/Market/" + std::string(strip) + "_" + std::to_string(k) + ".png"));
      ASSERT_EQ(piece.h, whole.h);
      // Samples rows 0, 3, 6 and so on but every column, so a piece shifted sideways still shows
      // up for a third of the work.
      for (int y = 0; y < piece.h; y += 3)
        for (int x = 0; x < piece.w; ++x)
          wrong += std::memcmp(piece.At(x, y), whole.At(x0 + x, y), 4) != 0;
      x0 += piece.w;
    }
    // Catches pieces that match as far as they go but together do not reach the strip's right end.
    EXPECT_EQ(x0, whole.w);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(ArtgenTest, SpriteBordersFitTheirPictures) {
  for (const char* name : {"panel", "button"}) {
    nlohmann::json j = ReadJson(Res(std::string("Images/UI/") + name + ".sprite.json"));
    Picture p = Load(Res(std::string("Images/UI/") + name + ".png"));
    ASSERT_TRUE(j.is_object()) << name;
    const auto& b = j["border"];
    ASSERT_EQ(b.size(), 4u) << name;
    // Borders 0 and 2 share the width, 1 and 3 the height. The strict comparison leaves at least
    // one pixel between them: 30 + 30 fits 61 but not 60.
    EXPECT_LT(int(b[0]) + int(b[2]), p.w) << name;
    EXPECT_LT(int(b[1]) + int(b[3]), p.h) << name;
  }
}

// A bubble's pivot lies on its arrow's tip: on the picture's edge the tip is the only thing drawn,
// within a few pixels of the pivot, and every balloon has one size.
TEST_F(ArtgenTest, EachBalloonsArrowTipSitsAtItsBubblePivot) {
  struct Case {
    const char* name;
    float px, py;  // pivot, from the bottom left
  };
  const Case cases[] = {{"centerBottom", 0.5f, 0}, {"centerTop", 0.5f, 1},
                        {"left", 0, 0.5f},         {"right", 1, 0.5f},
                        {"leftBottom", 0.091f, 0}, {"rightBottom", 0.909f, 0},
                        {"leftTop", 0.091f, 1},    {"rightTop", 0.909f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = Load(Res(std::string("Images/UI/bubble_") + c.name + ".png"));
    ASSERT_EQ(p.w, 400);
    ASSERT_EQ(p.h, 200);
    // A py of 0 or 1 puts the pivot on the bottom or top edge, so a row is scanned; otherwise it
    // is on a side and a column is scanned.
    const bool onRow = c.py == 0 || c.py == 1;
    // The scanned line lies one pixel in from the edge. Pivots count up from the bottom but rows
    // count down from the top, so py 0 reads row 198 and py 1 reads row 1.
    const int line = onRow ? (c.py == 0 ? p.h - 2 : 1) : (c.px == 0 ? 1 : p.w - 2);
    // The tip's expected place along that line: leftBottom gives 0.091 * 400 = 36.4, and left
    // gives (1 - 0.5) * 200 = 100.
    const float want = onRow ? c.px * p.w : (1 - c.py) * p.h;
    int drawn = 0;
    for (int i = 0; i < (onRow ? p.w : p.h); ++i) {
      const uint8_t alpha = onRow ? p.At(i, line)[3] : p.At(line, i)[3];
      // Faint pixels, with alpha under 64, count as not drawn.
      if (alpha < 64) continue;
      ++drawn;
      // Adding 0.5 measures from the pixel's centre. For centerBottom the target is 200, so pixels
      // 194 to 205 pass.
      EXPECT_NEAR(float(i) + 0.5f, want, 6) << "drawn at " << i;
    }
    // An empty line would skip every check in the loop and pass without this.
    EXPECT_GT(drawn, 0);
  }
}

TEST_F(ArtgenTest, SoundsArePcmMonoAndMusicLoopsForSeconds) {
  auto header = [](const fs::path& p, uint32_t& rate, uint16_t& channels, uint16_t& bits,
                   uint32_t& bytes) {
    std::ifstream f(p, std::ios::binary);
    // Zero-filled so that a missing or short file leaves known bytes, and the RIFF test fails for
    // an empty one.
    char h[44] = {};
    f.read(h, 44);
    auto u32 = [&](int o) {
      // Joins the bytes lowest first, whatever the host's order. The uint8_t cast keeps a negative
      // char from spreading its sign bit: 0x22, 0x56, 0, 0 gives 22050.
      return uint32_t(uint8_t(h[o])) | uint32_t(uint8_t(h[o + 1])) << 8 |
             uint32_t(uint8_t(h[o + 2])) << 16 | uint32_t(uint8_t(h[o + 3])) << 24;
    };
    auto u16 = [&](int o) { return uint16_t(uint8_t(h[o]) | uint8_t(h[o + 1]) << 8); };
    // The offsets suit a 44-byte header whose data chunk directly follows a 16-byte format chunk;
    // an extra chunk between them would move the size away from offset 40.
    channels = u16(22), rate = u32(24), bits = u16(34), bytes = u32(40);
    // A format tag of 1 means uncompressed PCM.
    return std::string(h, 4) == "RIFF" && std::string(h + 8, 4) == "WAVE" && u16(20) == 1;
  };
  for (const char* m : kMusic) {
    uint32_t rate = 0, bytes = 0;
    uint16_t channels = 0, bits = 0;
    ASSERT_TRUE(header(Res(std::string("Sounds/Music/") + m + ".wav"), rate, channels, bits, bytes))
        << m;
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bits, 16);
    // Mono 16-bit sound takes 2 bytes a sample, so 22050 Hz is 44,100 bytes a second and 8 to 12
    // seconds is 352,800 to 529,200 bytes.
    double seconds = double(bytes) / (rate * 2);
    EXPECT_GE(seconds, 8.0) << m;
    EXPECT_LE(seconds, 12.0) << m;
  }
  for (const char* s : {"click", "hint", "found", "penalty", "rotate", "star", "win"}) {
    uint32_t rate = 0, bytes = 0;
    uint16_t channels = 0, bits = 0;
    EXPECT_TRUE(header(Res(std::string("Sounds/") + s + ".wav"), rate, channels, bits, bytes)) << s;
    EXPECT_EQ(rate, 22050u) << s;
    // Effects have no length window, unlike the music: a header that declares some sound data is
    // enough.
    EXPECT_GT(bytes, 0u) << s;
  }
}

}  // namespace
}  // namespace hr::test
