/*
 * Runs the puzzle scene without a real pointer: it writes the game's files to a temporary folder,
 * loads a scene from text and drives the pieces through their own handlers. The constructor only
 * prepares the surroundings; Load creates the scene and sets the puzzle kind, and Start also runs
 * the first frames. Drag and Solve then act on pieces looked up afresh from the controller and use
 * Settle to wait for running animations, because positions are only reliable once the pieces are
 * at rest.
 */
#include "tests/play/PuzzleFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/GameLogicRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Text.h"

namespace hr::test {

namespace {

// A file that can't be opened gives an empty string, not an error.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The paths in the controller's fields point at objects further down in this text, so renaming an
// object means changing its path as well. The two pictures go with two offsets here and with the
// two textures added by Load.
const char* kScene = R"({"objects": [
  {"name": "Rules", "components": [{"type": "GamePlayManager"}]},
  {"name": "GameController", "components": [
    {"type": "GameLogicPuzzle", "puzzlePrefab": "PuzzlePiece", "items": "LevelCanvas/Area/Items",
     "autoPuzzleList": ["LevelCanvas/Area/Items/Picture1", "LevelCanvas/Area/Items/Picture2"],
     "fonOffsetList": [[10, 20], [0, 0]], "puzzleFonSize": [640, 360], "levelSize": [640, 360], "textureUnscaledSize": [700, 400],
     "isAutopuzzle": true, "puzzleSize": "80", "left": "40", "right": "40", "top": "40",
     "bottom": "40", "findText": "GuiCanvas/TextPanel", "timer": "GuiCanvas/Clock/Time"},
    {"type": "EndGame"}]},
  {"name": "LevelCanvas", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
   "components": [{"type": "Canvas"}],
   "children": [{"name": "Area", "rect": {"anchors": [0.5, 0.5, 0.5, 0.5], "sizeDelta": [640, 360]},
     "children": [{"name": "Items", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
       "children": [
         {"name": "Picture1", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
          "components": [{"type": "Image"}]},
         {"name": "Picture2", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
          "components": [{"type": "Image"}]}]}]}]},
  {"name": "GuiCanvas", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
   "components": [{"type": "Canvas", "sortingOrder": 1}],
   "children": [
     {"name": "TextPanel", "rect": {"anchors": [0, 0, 1, 0], "sizeDelta": [0, 80]},
      "components": [{"type": "Text", "enabled": false}, {"type": "TextPanelWorker"}]},
     {"name": "Clock", "active": false, "children": [{"name": "Time", "components": [{"type": "Text"}]}]}]}
]})";

}  // namespace

// Red grows with x and green with y, so a pixel's colour tells where it came from, and blue tells
// which picture. At width 1400, x = 700 gives red 700 * 255 / 1400 = 127.
std::shared_ptr<Image> PuzzleFixture::Picture(int width, int height, uint8_t blue) {
  auto image = std::make_shared<Image>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image->at(x, y) = {uint8_t(x * 255 / width), uint8_t(y * 255 / height), blue, 255};
  return image;
}

// The folder and resources are members declared for this fixture alone, and the files are written
// before Load so that the scene can find them. `rules` is placed as it is inside the gameplay
// element.
PuzzleFixture::PuzzleFixture(PuzzleKind k, std::string rules)
    : kind(k), resources(dir.path()), fx(dir.path(), &resources) {
  Log::SetDevelopmentBuild(true);
  Engine::prefs = &prefs;
  Engine::resources = &resources;
  GameLogicRegistry::Clear();
  // The screen has the same 16:9 shape as the 640 x 360 play area.
  Canvas::SetScreenSize({1280, 720});
  dir.Write("Templates/PuzzlePiece.json",
            Slurp(SourceDir() / "content/Templates/PuzzlePiece.json"));
  dir.Write("Resources/Images/Map/stand.xml",
            R"(<stand><reward location="Harbour" name="a" timeout="60"/>
                      <reward location="Harbour" name="b" timeout="200"/></stand>)");
  dir.Write("Resources/Images/Map/gameplay.xml", "<gameplay>" + rules + "</gameplay>");
  fx.scenes.SetBuildList({"PreMenu", "MainMenu", "Harbour", "LoadScreen"});
}

// The scene goes first, with one step to finish its removal, while preferences and resources are
// still reachable. Only then are the engine's pointers cleared.
PuzzleFixture::~PuzzleFixture() {
  fx.scenes.LoadEmptyScene("Teardown");
  fx.Step();
  Canvas::SetScreenSize({0, 0});
  GameLogicRegistry::Clear();
  Engine::prefs = nullptr;
  Engine::resources = nullptr;
}

void PuzzleFixture::Load() {
  fx.LoadJson(kScene, "Harbour", 2);
  logic = SceneObject::Find("GameController")->GetComponent<GameLogicPuzzle>();
  // Turn leaves both flags false. The flags and textures are set before Start runs its frames; a
  // test that needs other settings can call Load, change them and step by itself.
  logic->isSwapable = kind == PuzzleKind::Swap;
  logic->isSwapableAndRotating = kind == PuzzleKind::SwapAndTurn;
  logic->isPrescriptEnds = true;
  // Drawn once: the pictures are only read.
  static const auto first = Picture(1400, 800, 1), second = Picture(1400, 800, 2);
  for (const auto& picture : {first, second})
    logic->fonTexturesList.push_back({"", Sprite::FromImage(picture)});
}

void PuzzleFixture::Start() {
  Load();
  Step(30);
}

// Builds a new list on each call and leaves out pool objects that have no PuzzlePick.
std::vector<PuzzlePick*> PuzzleFixture::Pieces() const {
  std::vector<PuzzlePick*> out;
  for (auto* o : objects::Raw(logic->allActiveItems))
    if (auto* p = o->GetComponent<PuzzlePick>()) out.push_back(p);
  return out;
}

// Pieces are named by their number in plain decimal; an unknown number gives null.
PuzzlePick* PuzzleFixture::Piece(int number) const {
  for (auto* p : Pieces())
    if (p->gameObject().name() == std::to_string(number)) return p;
  return nullptr;
}

// Half a unit of tolerance absorbs rounding. While a piece is moving its place may have no match
// and give null, so settle first.
PuzzlePick* PuzzleFixture::PieceAt(Vec2 place) const {
  for (auto* p : Pieces())
    if (Vec2::Distance(p->position(), place) < 0.5f) return p;
  return nullptr;
}

// Looks before stepping, so pieces already at rest cost no frame. False means they were still busy
// at each of the `frames` looks.
bool PuzzleFixture::Settle(int frames) {
  for (int i = 0; i < frames; ++i) {
    bool busy = false;
    for (auto* p : Pieces()) busy = busy || p->runningSequences() > 0;
    if (!busy) return true;
    Step();
  }
  return false;
}

// The order matters: the press picks the piece up, entering `onto` marks the target, and only then
// does the release drop it there. OnBeginDrag is sent only for the kind where a press can also be
// a tap that turns the piece.
void PuzzleFixture::Drag(PuzzlePick& from, PuzzlePick& onto) {
  PointerEventData e(nullptr);
  from.OnPointerDown(e);
  if (kind == PuzzleKind::SwapAndTurn) from.OnBeginDrag(e);
  Step();
  onto.OnPointerEnter(e);
  from.OnPointerUp(e);
  Settle();
}

void PuzzleFixture::Solve() {
  if (kind != PuzzleKind::Turn)
    for (Vec2 place : logic->startPositions) {
      // Each drag brings one owner home and sends the piece it displaces to the owner's old place.
      // Places already done aren't disturbed, so one pass is enough: 21 pieces need at most 20
      // drags.
      PuzzlePick* owner = nullptr;
      for (auto* p : Pieces())
        if (Vec2::Distance(p->startPosition, place) < 0.5f) owner = p;
      // Looked up inside the loop because earlier drags may have changed who lies here.
      auto* there = PieceAt(place);
      if (owner && there && owner != there) Drag(*owner, *there);
    }
  if (kind == PuzzleKind::Swap) return;
  // The final turn can end the game, and the check on endGame stops further turns from then on.
  for (auto* p : Pieces())
    while (!p->IsUpright() && !logic->endGame) {
      p->RotatePuzzle();
      Settle();
    }
}

std::string PuzzleFixture::TaskText() const {
  auto* text = logic->findText.get();
  return text ? text->text : "";
}

}  // namespace hr::test
