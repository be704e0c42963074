#pragma once
#include <string_view>

namespace hr {

// The game's only way to log. Ordinary and warning lines appear in development builds only;
// warnings and errors also refresh the crash report's "GameStats" and leave a breadcrumb, in every
// build. Safe before the application controller exists.
class BrelUtils {
 public:
  static void BrelDebugOut(std::string_view message);
  static void BrelDebugWarning(std::string_view message);
  static void BrelDebugError(std::string_view message);

 private:
  static bool DevelopmentBuild();
  static void FeedCrashReport(std::string_view message);
};

}  // namespace hr
