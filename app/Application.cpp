#include "app/Application.h"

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

}  // namespace

int RunApplication(int argc, char** argv) {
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
