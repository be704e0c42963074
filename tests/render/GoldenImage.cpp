/*
 * Compares pictures pixel by pixel and turns the result into a gtest verdict, leaving PNG files
 * behind on failure. Both public checks end in Judge, which tests the sizes, counts mismatches
 * through CompareImages and weighs their share against the allowed fraction. The golden check
 * takes its expected picture from disk, or overwrites it when an update is requested; the other is
 * handed both pictures.
 */
#include "tests/render/GoldenImage.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/render/Png.h"
#include "tests/support/TempDir.h"

namespace hr::test {
namespace {

// Just the exact value 1 counts, so 0, true or an empty variable leaves the references alone.
bool UpdateRequested() {
  const char* v = std::getenv("HR_UPDATE_GOLDEN");
  return v && std::strcmp(v, "1") == 0;
}

std::filesystem::path GoldenPath(const std::string& name) {
  return SourceDir() / "tests" / "render" / "golden" / (name + ".png");
}

::testing::AssertionResult Judge(const Image& expected, const Image& actual,
                                 const std::string& name, int tolerance, double maxFraction) {
  // Sizes come first because CompareImages pairs pixels by index, which matches positions only
  // when the widths agree. No diff picture is made in this case.
  if (expected.width != actual.width || expected.height != actual.height) {
    Png::Write(actual, TestOutputDir() / (name + ".actual.png"));
    return ::testing::AssertionFailure()
           << name << ": size " << actual.width << "x" << actual.height << ", expected "
           << expected.width << "x" << expected.height;
  }
  ImageDiff d = CompareImages(expected, actual, tolerance);
  // The floor of 1 avoids 0/0 for empty pictures. For 96x96 pixels and a limit of 0.002, 18
  // mismatches pass (0.00195) and 19 fail (0.00206).
  double fraction = double(d.mismatched) / double(std::max<size_t>(actual.pixels.size(), 1));
  if (fraction <= maxFraction) return ::testing::AssertionSuccess();
  auto dir = TestOutputDir();
  auto actualPath = dir / (name + ".actual.png");
  auto diffPath = dir / (name + ".diff.png");
  Png::Write(actual, actualPath);
  Png::Write(d.diff, diffPath);
  return ::testing::AssertionFailure()
         << name << ": " << d.mismatched << " pixels differ by more than " << tolerance << " (max "
         << d.maxDelta << "), see " << actualPath.string() << " and " << diffPath.string();
}

}  // namespace

ImageDiff CompareImages(const Image& expected, const Image& actual, int tolerance) {
  ImageDiff d;
  d.diff = Image(actual.width, actual.height);
  for (size_t i = 0; i < actual.pixels.size() && i < expected.pixels.size(); ++i) {
    const Color32 e = expected.pixels[i], a = actual.pixels[i];
    int delta = std::max(
        {std::abs(e.r - a.r), std::abs(e.g - a.g), std::abs(e.b - a.b), std::abs(e.a - a.a)});
    // Updated before the tolerance test, so maxDelta also covers differences that are tolerated.
    d.maxDelta = std::max(d.maxDelta, delta);
    if (delta > tolerance) {
      ++d.mismatched;
      d.diff.pixels[i] = {255, 0, 0, 255};
    } else {
      // Grey runs from 64 for black to 127 for white, so the red marks stand out. Alpha does not
      // enter into it.
      auto y = uint8_t(64 + (a.r + a.g + a.b) / 12);
      d.diff.pixels[i] = {y, y, y, 255};
    }
  }
  return d;
}

std::filesystem::path TestOutputDir() {
  std::filesystem::path dir;
  // An empty variable counts as unset.
  if (const char* v = std::getenv("HR_TEST_OUTPUT"); v && *v)
    dir = v;
  else
    dir = BinaryDir() / "test-output";
  std::error_code ec;
  // The error_code overload keeps a failed creation from throwing; the path is returned either
  // way.
  std::filesystem::create_directories(dir, ec);
  return dir;
}

::testing::AssertionResult MatchesGolden(const Image& actual, const std::string& name,
                                         int tolerance, double maxMismatchFraction) {
  auto path = GoldenPath(name);
  if (UpdateRequested()) {
    if (!Png::Write(actual, path))
      return ::testing::AssertionFailure() << "cannot write " << path.string();
    std::cout << "[golden] wrote " << path.string() << "\n";
    return ::testing::AssertionSuccess();
  }
  auto expected = Png::Read(path);
  if (!expected) {
    Png::Write(actual, TestOutputDir() / (name + ".actual.png"));
    return ::testing::AssertionFailure()
           << "no reference " << path.string() << " (run with HR_UPDATE_GOLDEN=1 to make it)";
  }
  return Judge(*expected, actual, name, tolerance, maxMismatchFraction);
}

::testing::AssertionResult ImagesMatch(const Image& expected, const Image& actual,
                                       const std::string& name, int tolerance,
                                       double maxMismatchFraction) {
  auto result = Judge(expected, actual, name, tolerance, maxMismatchFraction);
  // Judge has already saved the actual picture, and the diff if the sizes agreed. The expected one
  // was made in memory, so it is saved here to complete the set.
  if (!result) Png::Write(expected, TestOutputDir() / (name + ".expected.png"));
  return result;
}

}  // namespace hr::test
