#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class GameAssetManager;

// The order in which the asset-pack loader opens packs: the pack of the scene wanted first, then
// the packs of the route's coming locations, then every other install-time pack, and the
// on-demand packs only once the player has consented.
class AssetBundleQueue {
 public:
  struct Request {
    bool firstLoad = true;
    std::string folder;  // picture folder of the scene wanted first (later runs: the scene to load)
    std::vector<std::string> routeFolders;  // first run: folders of the route from its current step
    bool consent = false;
  };

  static std::vector<std::string> Build(const GameAssetManager& registry, const Request& request);

 private:
  AssetBundleQueue(const GameAssetManager& registry, bool consent)
      : registry_(registry), consent_(consent) {}
  void FirstRun(const Request& request);
  void LaterRun(const Request& request);
  void Remaining();

  void Enqueue(const std::string& name) { names_.push_back(name); }
  bool Queued(std::string_view name) const;
  bool Missing(std::string_view name) const;
  void EnqueueIfNew(const std::string& name) {
    if (Missing(name) && !Queued(name)) Enqueue(name);
  }
  std::string PackOf(std::string_view folder) const;
  bool Installtime(std::string_view pack) const;
  bool Ondemand(std::string_view pack) const;

  const GameAssetManager& registry_;
  bool consent_;
  std::vector<std::string> names_;
};

}  // namespace hr
