#pragma once
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "play/PlaceKeysController.h"
#include "play/RepositoryCatcher.h"
#include "play/TransformKeys.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr::test {

// A repository bar of six cells at the bottom of a 1280 x 720 screen, over a scene picture
// "BackgroundArt" of 1280 x 600 units (one unit a pixel) with the slots given, a controller with
// the end of the scene, the rule engine with `rules` and the application controller for bubbles.
// Pictures: Images/Repository/<name>.png for every name in `pictures`.
struct SlotSpec {
  std::string name;
  Rect anchors;  // x, y = anchor minimum; width, height = anchor maximum − minimum
  std::vector<std::string> waitID;
  std::vector<std::string> acceptID = {};
  bool active = true;
};

class RepositoryFixture {
 public:
  explicit RepositoryFixture(std::vector<SlotSpec> slots, std::string rules = {},
                             std::vector<std::string> pictures = {}, std::string description = {});
  ~RepositoryFixture();

  TransformKeys* Add(const std::string& id, int index = -1);
  TransformKeys* KeyAt(int cell) const;
  PlaceKeysController* Slot(const std::string& name) const;
  SceneObject* Cell(int i) const;
  // Screen point (y down) of a slot's centre, or of a point of the scene picture given in its
  // own units from the top-left corner.
  Vec2 SlotCentre(const std::string& name) const;
  Vec2 ArtPoint(float x, float yFromTop) const;
  void PointerAt(Vec2 screen);
  // Picks the key up by a drag, moves over `over` (a slot's enter when it names one) and drops
  // at `at`, then lets the flight end.
  void Drag(TransformKeys& key, Vec2 at, const std::string& over = {});
  void Settle(int frames = 45) { fx.Step(frames); }
  std::string PlaceOf(const TransformKeys& key) const;

  TempDir dir;
  Resources resources;
  MemoryPreferences prefs;
  Input input;
  LogCapture log;
  SceneFixture fx;
  RepositoryCatcher* repo = nullptr;
};

}  // namespace hr::test
