#include "app/Application.h"

#include <malloc.h>

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/Options.h"
#include "platform/base/Log.h"
#include "platform/prefs/SqlitePreferences.h"

namespace hr {
namespace {

int PrintPrefs(const Options& o) {
  auto dir = o.dataDir.empty() ? Game::DefaultDataDir() : o.dataDir;
  auto file = dir / "preferences.db";
  if (!std::filesystem::exists(file)) {
    std::cout << "{}\n";
    return 0;
  }
  Log::SetEchoToStderr(true);
  // Read only: a dump never migrates, repairs or moves the file, and a running game is no obstacle.
  SqlitePreferences prefs(file, SqlitePreferences::Access::ReadOnly);
  if (prefs.state() == SqlitePreferences::State::MemoryOnly) return 1;
  std::cout << DumpJson(prefs).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
  return 0;
}

// Pictures and their GPU copies are megabytes each and come and go with the scenes. By default
// the allocator moves its threshold for mapping blocks of their own up past the first one freed,
// after which they are carved from heaps that keep the freed space resident: the process would
// hold every scene's worth of pixels. A fixed threshold hands each one back as it is freed.
void ReturnFreedPicturesToTheSystem() {
  constexpr int kOwnMappingBytes = 512 * 1024;
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
}

}  // namespace

int RunApplication(int argc, char** argv) {
  ReturnFreedPicturesToTheSystem();
  Options o = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!o.error.empty()) {
    std::fprintf(stderr, "hidden-route: %s\n%s", o.error.c_str(), UsageText().c_str());
    return 2;
  }
  if (o.showHelp) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (o.showVersion) {
    std::printf("hidden-route %s\n", HR_VERSION);
    return 0;
  }
  if (o.printPrefs) return PrintPrefs(o);
  // The terminal is for what needs a look; the log file in the data folder has every line.
  Log::SetMinimumLevel(o.verbose ? LogLevel::Debug : LogLevel::Warning);
  Game game(o);
  if (!game.Init()) return 1;
  return game.Run();
}

}  // namespace hr
