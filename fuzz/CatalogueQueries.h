#pragma once
#include <string>

#include "core/AppController.h"
#include "tests/core/CoreFixture.h"

namespace hr::fuzz {

// What the map, the route and the scene changes ask of the catalogue, for every location in it.
inline void AskEveryLocation(AppController& app) {
  app.IsSkipMap();
  app.GetMenuBackgroundMusic();
  auto names = app.GetEachLocationsName();
  for (size_t i = 0; i < names.size(); ++i) {
    const auto& name = names[i];
    app.GetLevelParameters(name);
    app.GetIndexByLevelName(name);
    app.GetLevelNameByIndex(int(i));
    app.GetXMLFileNameByLevelName(name);
    app.GetLevelTypeByLevelName(name);
    app.GetMusicForLevel(int(i) + 2);
    app.ShowEndscreen(name);
    app.GetPassForLevel(name);
    app.GetLevelNameKeyForLevel(name);
    app.GetMaxItemsForLevel(name);
    app.GetMaxCollectiblesForLevel(name);
    app.GetPreviousStarsForLevel(name);
    app.GetRequiredStarsForLevel(name);
    app.GetFirstRouteByLocation(name);
  }
  app.GetLocationWithLessPassesAndStandItems();
  app.GetLocationDiffWithLessPassesAndStandItems();
  app.GetLocationPuzzleWithLessStandItems();
  app.GetLocationPairsWithLessStandItems();
  app.PickLocation();
}

// The controller started on a catalogue of two described locations, one of its files (under
// Resources/) replaced by `text`, then asked about every location.
inline void StartWith(const std::string& file, const std::string& text) {
  test::Disk disk;
  disk.WriteCatalogue({"Attic", "Library"});
  disk.WriteContent("Resources/" + file, text);
  test::CoreRun run(disk);
  run.StartController();
  if (AppController::Instance) AskEveryLocation(*AppController::Instance);
}

}  // namespace hr::fuzz
