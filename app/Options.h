#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hr {

// The command line, parsed once.
struct Options {
  bool headless = false;
  int frames = -1;  // -1: until quit
  std::string screenshot;
  int screenshotEvery = 0;
  std::string screenshotDir;
  std::filesystem::path dataDir;     // empty: the platform's user data folder
  std::filesystem::path contentDir;  // empty: found next to the program
  std::string lang;
  uint64_t seed = 1;
  bool printPrefs = false;
  bool stats = false;
  bool autoplay = false;
  bool monkey = false;       // the bot also shakes every scene at random
  int maxLocations = -1;     // the bot stops after this many locations; -1: no limit
  std::string remoteConfig;  // file or http(s) address
  std::filesystem::path devConfig;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool showHelp = false;
  bool showVersion = false;
  bool release = false;  // behave as a release build (logging)
  bool verbose = false;  // every log line on the terminal too, not only warnings and errors
  std::string error;     // non-empty when the command line was bad
};

Options ParseOptions(const std::vector<std::string>& args);

// A drawing size scaled down, keeping its shape, to fit the display (0x0: none known) and so that
// one frame of it takes at most an eighth of `memoryBytes` (0: not known). `reason` says why it
// was made smaller; empty when the size fits as asked.
struct WindowFit {
  int width = 0, height = 0;
  std::string reason;
};
WindowFit FitWindow(int width, int height, int displayWidth, int displayHeight,
                    uint64_t memoryBytes);
std::string UsageText();

}  // namespace hr
