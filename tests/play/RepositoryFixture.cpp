/*
 * Builds a small scene around the repository panel and gives tests the means to add items, drag
 * them and see where they ended up. The constructor writes templates, rules and pictures to a
 * temporary folder, joins generated JSON for the slots and six cells into one scene, loads it,
 * then loads the rules and runs one step. It points the global preferences and input at the
 * fixture's own members, and the destructor undoes this. The helpers reach the cells through
 * `repo`, which is set once the scene is loaded.
 */
#include "tests/play/RepositoryFixture.h"

#include <filesystem>

#include "core/GameLogicRegistry.h"
#include "platform/base/Image.h"
#include "platform/render/Png.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "scripting/GamePlayManager.h"

namespace hr::test {
namespace {

// Writes a JSON array, such as ["a", "b"], or [] for no ids. Nothing is escaped, so ids must not
// hold quotes or backslashes.
std::string List(const std::vector<std::string>& ids) {
  std::string s = "[";
  for (size_t i = 0; i < ids.size(); ++i) s += (i ? ", \"" : "\"") + ids[i] + "\"";
  return s + "]";
}

std::string Num(float v) { return std::to_string(v); }

// The anchors come as a corner and a size but JSON wants two corners: {0.1, 0.2, 0.3, 0.4} becomes
// [0.1, 0.2, 0.4, 0.6]. With a sizeDelta of 0 the slot fills exactly that part of the picture.
std::string SlotJson(const SlotSpec& s) {
  const Rect& a = s.anchors;
  return R"({"name": ")" + s.name + R"(", "rect": {"anchors": [)" + Num(a.x) + ", " + Num(a.y) +
         ", " + Num(a.x + a.width) + ", " + Num(a.y + a.height) +
         R"(], "sizeDelta": [0, 0]},
    "components": [{"type": "Image"}, {"type": "Button", "transition": "None"},
      {"type": "PlaceKeysController", "itemType": ")" +
         std::string(s.active ? "active" : "passive") + R"(", "waitID": )" + List(s.waitID) +
         R"(, "acceptID": )" + List(s.acceptID) + "}]}";
}

// Cells are 80 wide and 95 apart, so the six run from x = 10 to 565 inside the 600 wide panel.
// They start inactive, and the key sits on the child "Entry", not on the cell.
std::string CellJson(int i) {
  return R"({"name": "Cell)" + std::to_string(i) +
         R"(", "active": false, "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0],
      "anchoredPosition": [)" +
         std::to_string(10 + i * 95) + R"(, 10], "sizeDelta": [80, 80]},
    "components": [{"type": "Image"}],
    "children": [{"name": "Entry", "rect": {"anchors": [0.1, 0.1, 0.9, 0.9], "sizeDelta": [0, 0]},
      "components": [{"type": "Image"}, {"type": "TransformKeys"}]}]})";
}

}  // namespace

RepositoryFixture::RepositoryFixture(std::vector<SlotSpec> slots, std::string rules,
                                     std::vector<std::string> pictures, std::string description)
    : resources(dir.path()), fx(dir.path(), &resources) {
  Engine::prefs = &prefs;
  Input::SetCurrent(&input);
  input.setMousePresent(true);
  // The registry is global, so entries left by an earlier test are dropped before the scene is
  // built.
  GameLogicRegistry::Clear();
  Canvas::SetScreenSize({1280, 720});
  // The name must match popupBubblePrefab in the scene below, and the file must exist before the
  // scene is loaded.
  dir.Write("Templates/PopupBubble.json",
            R"({"name": "PopupBubble", "rect": {"sizeDelta": [320, 110]},
                "components": [{"type": "PopupInfoBubbleManager"}],
                "children": [{"name": "Text", "components": [{"type": "Text"}]}]})");
  if (!rules.empty())
    dir.Write("Resources/Images/Test/gameplay.xml", "<gameplay>" + rules + "</gameplay>");
  if (!description.empty()) dir.Write("Resources/Images/Map/repository.xml", description);
  std::filesystem::create_directories(dir.path() / "Resources/Images/Repository");
  for (auto& name : pictures)
    Png::Write(Image(4, 4, {200, 100, 50, 255}),
               dir.path() / ("Resources/Images/Repository/" + name + ".png"));

  std::string slotJson, slotPaths, cells, cellPaths, entryPaths;
  for (size_t i = 0; i < slots.size(); ++i) {
    slotJson += (i ? ", " : "") + SlotJson(slots[i]);
    // These paths have to follow the object tree in the scene text below; renaming a parent there
    // means changing them here too.
    slotPaths +=
        std::string(i ? ", " : "") + "\"LevelCanvas/BackgroundArt/Slots/" + slots[i].name + "\"";
  }
  for (int i = 0; i < 6; ++i) {
    cells += (i ? ", " : "") + CellJson(i);
    // The closing quote is left off on purpose, so the same start serves for the cell and for its
    // "/Entry" child.
    std::string cell = "\"GuiCanvas/GuiPanel/RepositoryPanel/Cell" + std::to_string(i);
    cellPaths += (i ? ", " : "") + cell + "\"";
    entryPaths += (i ? ", " : "") + cell + "/Entry\"";
  }
  fx.LoadJson(R"({"objects": [
    {"name": "App", "components": [{"type": "AppController", "popupBubblePrefab": "PopupBubble"}]},
    {"name": "Rules", "components": [{"type": "GamePlayManager"}]},
    {"name": "GameController", "components": [{"type": "EndGame"}]},
    {"name": "LevelCanvas", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Canvas"}],
     "children": [{"name": "BackgroundArt", "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0],
         "anchoredPosition": [0, 120], "sizeDelta": [1280, 600]},
       "components": [{"type": "Image"}],
       "children": [{"name": "Slots", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
         "children": [)" +
                  slotJson + R"(]}]}]},
    {"name": "GuiCanvas", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Canvas", "sortingOrder": 1}],
     "children": [{"name": "GuiPanel", "rect": {"anchors": [0, 0, 1, 0], "pivot": [0.5, 0],
         "sizeDelta": [0, 120]},
       "children": [{"name": "RepositoryPanel", "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0],
           "anchoredPosition": [300, 10], "sizeDelta": [600, 100]},
         "components": [{"type": "Image"}, {"type": "RepositoryCatcher", "repoSlots": [)" +
                  cellPaths + R"(], "repoItems": [)" + entryPaths + R"(], "slots": [)" + slotPaths +
                  R"(]}],
         "children": [)" +
                  cells + R"(]}]}]}]})",
              "Test", 2);
  // Taken only after loading, since the catcher is a component of the scene just read.
  repo = RepositoryCatcher::Instance.get();
  if (auto* rulesObj = SceneObject::Find("Rules"))
    rulesObj->GetComponent<GamePlayManager>()->LoadRulesForScene("Test", "Test");
  fx.Step();
}

// The body runs before the members are destroyed, so the globals no longer point at `prefs` and
// `input` when those go away.
RepositoryFixture::~RepositoryFixture() {
  Engine::prefs = nullptr;
  Input::SetCurrent(nullptr);
  Canvas::SetScreenSize({0, 0});
  GameLogicRegistry::Clear();
}

// An index of -1 leaves the choice to the repository, which uses repoIndex. That is read before
// the call, because adding an item may move it on.
TransformKeys* RepositoryFixture::Add(const std::string& id, int index) {
  int at = index == -1 ? repo->repoIndex : index;
  repo->AddItemToRepository(id, index, "", "");
  return KeyAt(at);
}

SceneObject* RepositoryFixture::Cell(int i) const { return repo->repoSlots.at(size_t(i)).get(); }

// Gives null for a cell out of range, an entry that is gone or one without a key, so tests can ask
// about empty cells.
TransformKeys* RepositoryFixture::KeyAt(int cell) const {
  if (cell < 0 || size_t(cell) >= repo->repoItems.size()) return nullptr;
  auto* e = repo->repoItems[size_t(cell)].get();
  return e ? e->GetComponent<TransformKeys>() : nullptr;
}

PlaceKeysController* RepositoryFixture::Slot(const std::string& name) const {
  auto* o = SceneObject::Find("LevelCanvas/BackgroundArt/Slots/" + name);
  return o ? o->GetComponent<PlaceKeysController>() : nullptr;
}

// The slot must exist; its pointer is used without a check.
Vec2 RepositoryFixture::SlotCentre(const std::string& name) const {
  Rect r;
  Canvas::ScreenRectOf(Slot(name)->gameObject(), r);
  return r.center();
}

Vec2 RepositoryFixture::ArtPoint(float x, float yFromTop) const {
  // The picture's top edge lies 720 - 120 - 600 = 0 pixels from the window's top.
  return {x, yFromTop};
}

// Applies the move at once, so the new position can be read without waiting for a frame.
void RepositoryFixture::PointerAt(Vec2 screen) {
  input.Push(MouseMoveEvent{screen});
  input.ApplyPending();
}

// Plays a whole drag with a frame between the stages. If `over` names a slot, the pointer enters
// it before going on to `at`; an empty name means no slot is touched.
void RepositoryFixture::Drag(TransformKeys& key, Vec2 at, const std::string& over) {
  key.OnBeginDrag();
  fx.Step();
  if (!over.empty()) {
    PointerAt(SlotCentre(over));
    Slot(over)->OnMouseEnter();
    fx.Step();
  }
  PointerAt(at);
  // Leaving is judged by x alone: a drop on the slot's centre keeps it entered, and `at` must
  // differ in x to count as outside.
  if (!over.empty() && SlotCentre(over).x != at.x) Slot(over)->OnMouseExit();
  fx.Step();
  key.OnEndDrag();
}

// The parent's name tells which object holds the key now; it is empty for a key without a parent.
std::string RepositoryFixture::PlaceOf(const TransformKeys& key) const {
  auto* parent = key.gameObject().parent();
  return parent ? parent->name() : "";
}

}  // namespace hr::test
