#pragma once
#include <string_view>

namespace hr {

class SceneObject;

// What level play asks of the in-scene panel and its fit, which belong to the HUD above it. Each
// HUD component derives from its interface here and sets itself as the LiveInstance while it
// lives, so play reaches it with LiveInstance<panel::X>::Get(); without a panel nothing is called.
namespace panel {

class GameButtonsPanel {
 public:
  virtual ~GameButtonsPanel() = default;
  // The task-word choice mode (highlighted, tappable task entries) on or off.
  virtual void LightItem(bool value) = 0;
  // A tap on a highlighted task entry.
  virtual void textItemClick(std::string_view itemName) = 0;
  // Hints given in this location; 0 means it was played without one.
  virtual int hintsGiven() const = 0;
  // Where in-scene story scripts play; may be empty.
  virtual SceneObject* prescriptPanelObject() const = 0;
};

class GUIPanelResizer {
 public:
  virtual ~GUIPanelResizer() = default;
  // Lays out the repository and the task panel again after the repository changed.
  virtual void ResizeRepository() = 0;
  // The "found / to find" counter; may be empty.
  virtual SceneObject* itemCountPanelObject() const = 0;
  // The object of the task list's TextPanelWorker; may be empty.
  virtual SceneObject* textPanelObject() const = 0;
};

}  // namespace panel
}  // namespace hr
