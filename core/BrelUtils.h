#pragma once
#include <string_view>

namespace hr {

// The game's only way to log. Ordinary and warning lines appear in development builds only;
// notes, warnings and errors also refresh the crash report's "GameStats" and leave a breadcrumb,
// in every build. A note is a state change that matters after a crash but is no problem: it is
// an ordinary line, so the terminal (warnings and errors) stays for what needs a look. Safe before
// the application controller exists.
class BrelUtils {
 public:
  static void BrelDebugOut(std::string_view message);
  static void BrelDebugNote(std::string_view message);
  static void BrelDebugWarning(std::string_view message);
  static void BrelDebugError(std::string_view message);

 private:
  static bool DevelopmentBuild();
  static void FeedCrashReport(std::string_view message);
};

}  // namespace hr
