#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/Image.h"

namespace hr::test {

struct ImageDiff {
  int mismatched = 0;  // pixels with some channel off by more than the tolerance
  int maxDelta = 0;
  Image diff;  // red where pixels differ, a faded copy elsewhere
};

ImageDiff CompareImages(const Image& expected, const Image& actual, int tolerance);

// Where failing tests leave pictures: $HR_TEST_OUTPUT, else <build>/test-output, else temp.
std::filesystem::path TestOutputDir();

// Compares with tests/render/golden/<name>.png (per-channel tolerance, allowed fraction of
// mismatched pixels). On failure writes <name>.actual.png and <name>.diff.png to TestOutputDir().
// HR_UPDATE_GOLDEN=1 rewrites the reference instead and passes.
::testing::AssertionResult MatchesGolden(const Image& actual, const std::string& name,
                                         int tolerance = 2, double maxMismatchFraction = 0.002);

// The same check between two pictures made here (e.g. two backends).
::testing::AssertionResult ImagesMatch(const Image& expected, const Image& actual,
                                       const std::string& name, int tolerance,
                                       double maxMismatchFraction);

}  // namespace hr::test
