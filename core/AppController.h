#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/LevelParameters.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

class TAGsManager;
class BrelPlayer;

// The early application controller: identity, the catalogue and the sibling components. The full
// controller replaces it.
class AppController : public Component {
 public:
  static inline Handle<AppController> Instance;

  void Awake() override;
  void Start() override;

  // Reads "Images/Map/gamemap" and the description of every location, once per run.
  void FillLevelsData();
  int GetIndexByLevelName(std::string_view levelName) const;
  std::string GetLevelNameByIndex(int locationIndex) const;
  // Every `location` element of the catalogue, at any depth, in document order.
  const std::vector<pugi::xml_node>& locationElements() const { return locations_; }
  bool catalogueLoaded() const { return xmlGamemap != nullptr; }

  // Replaces the crash reporter's "GameStats" section with the current state.
  void UpdateMetaData();

  hr::TAGsManager* TAGsManager();
  hr::BrelPlayer* BrelPlayer();

  bool isDebugBuild = false;
  bool loadSceneInProgress = false;
  bool gamepadButtonsBlocked = false;
  bool isTestDialogMode = false;
  bool prescriptInProgress = false;
  int levelToLoad = 0;
  bool isSkipMap = true;
  std::shared_ptr<pugi::xml_document> xmlGamemap;
  std::map<std::string, LevelParameters, std::less<>> LevelsData;

 private:
  void ParseCatalogue();
  void ReadLocation(const pugi::xml_node& location, int index);
  void SetSkipMap();

  std::vector<pugi::xml_node> locations_;
  Handle<hr::TAGsManager> tagsManager_;
  Handle<hr::BrelPlayer> brelPlayer_;
};

}  // namespace hr
