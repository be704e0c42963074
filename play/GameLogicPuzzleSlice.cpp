/*
 * Gets the puzzle's picture and cuts it into pieces on the board. GetPuzzleForPass comes first,
 * because it sets passCount and currentfonTexture, from the scene's own pictures or, with modes
 * on, from a camera shot of the level. SlicePuzzle then lets MeasureGrid turn the scene settings
 * into a Grid and the row and column counts, and calls Cut for a sprite and MakePiece for its
 * object. Positions are design units counted from the bottom, which Cut converts to texture
 * pixels. Bad settings are reported through Fault and replaced with usable values.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RenderTexture.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicController.h"
#include "play/GameLogicPuzzle.h"
#include "play/PuzzlePick.h"

namespace hr {

namespace {

// More would only come from a broken size; a board this large is already unplayable.
constexpr int kMaxGridSide = 32;

void Fault(const std::string& what) {
  BrelUtils::BrelDebugError("GameLogicPuzzle : " + what + " in " + HelpFunctions::GetSceneName(-1));
}

bool Positive(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0 && v.y > 0; }

void HideWithShadows(SceneObject* o) {
  if (!o) return;
  o->SetActive(false);
  HelpFunctions::DeactivateShadows(o);
}

}  // namespace

// The measures of one cut. Side, margins and offset are in design units; scale turns them into
// texture pixels and stays 1 for a camera shot. The counts live in the members columnCount and
// rowCount.
struct GameLogicPuzzle::Grid {
  float side = 0;
  float left = 0, right = 0, top = 0, bottom = 0;
  float scale = 1;
  Vec2 offset;
};

std::string GameLogicPuzzle::GetValue(std::string_view value) const {
  return HelpFunctions::GetVarFromGamemap(value);
}

// The text passes through GetValue's lookup before it is parsed. A result that is no number, or is
// infinite or NaN, is reported and gives the fallback.
float GameLogicPuzzle::ResolveNumber(const std::string& field, const std::string& value,
                                     float fallback) const {
  auto number = HelpFunctions::ParseInvariantFloat(GetValue(value));
  if (number && std::isfinite(*number)) return *number;
  Fault(field + " \"" + value + "\" is not a number");
  return fallback;
}

// Tries 2, 3 and 4 rows and keeps the split with the least unused width plus height. For 24 pieces
// in 1024 by 576, 12 by 2 wastes 405.3, 8 by 3 wastes 192 and 6 by 4 wastes 160, so it picks 6
// columns, 4 rows and side 144. A count that none of these divides returns 0 and leaves rowCount
// and columnCount as they were.
float GameLogicPuzzle::CalculateSquareSideLength(float width, float height, int squareCount) {
  float side = 0, best = std::numeric_limits<float>::infinity();
  if (squareCount <= 0) return 0;
  for (int rows : {2, 3, 4}) {
    if (squareCount % rows != 0) continue;
    int columns = squareCount / rows;
    float s = std::min(width / float(columns), height / float(rows));
    float waste = (width - s * float(columns)) + (height - s * float(rows));
    if (waste >= best) continue;
    best = waste;
    side = s;
    rowCount = rows;
    columnCount = columns;
  }
  return side;
}

void GameLogicPuzzle::GetPuzzleForPass() {
  if (GameSettings::haveModes) return PictureForModes();
  std::string scene = HelpFunctions::GetSceneName(-1);
  int pictures = static_cast<int>(autoPuzzleList.size());
  if (pictures == 0) {
    Fault("no whole-picture objects (autoPuzzleList)");
    pictures = static_cast<int>(fonTexturesList.size());
  }
  passCount = HelpFunctions::GetPassCountForLevel(scene);
  if (passCount < 0) {
    Fault("pass count " + std::to_string(passCount) + " is below 0");
    passCount = 0;
  }
  // A pass beyond the last picture takes a random one: with 5 pictures, pass 3 uses picture 3,
  // while pass 7 draws among the five.
  if (passCount >= pictures) passCount = pictures > 0 ? Random::Range(0, pictures) : 0;
  currentAutoPuzzle = passCount < int(autoPuzzleList.size()) ? autoPuzzleList[size_t(passCount)]
                                                             : Handle<SceneObject>();
  for (const auto& h : autoPuzzleList)
    if (auto* o = objects::Present(h); o && o != currentAutoPuzzle.get()) o->SetActive(false);
  currentfonTexture = nullptr;
  if (passCount < int(fonTexturesList.size()) && fonTexturesList[size_t(passCount)])
    currentfonTexture = fonTexturesList[size_t(passCount)].sprite->texture;
  if (currentfonTexture) return;
  Fault("no picture texture for pass picture " + std::to_string(passCount));
  for (const auto& ref : fonTexturesList)
    if (ref) {
      currentfonTexture = ref.sprite->texture;
      return;
    }
  currentfonTexture = std::make_shared<Image>(16, 16, Color32{96, 96, 96, 255});
}

void GameLogicPuzzle::PictureForModes() {
  std::string scene = HelpFunctions::GetSceneName(-1);
  passCount = std::max(0, HelpFunctions::GetPassCountForLevel(scene, GameType::Puzzle));
  if (passCount >= int(rects.size()))
    passCount = rects.empty() ? 0 : Random::Range(0, int(rects.size()));
  // Hiding comes before the photograph, or the objects left out of this pass would still be in the
  // picture.
  RemoveInactiveItems();
  Rect shot = rects.empty() ? Rect{0, 0, levelSize.x, levelSize.y} : rects[size_t(passCount)];
  currentfonTexture = GetCanvasRenderTexture(shot);
  if (!currentfonTexture || currentfonTexture->empty())
    currentfonTexture = std::make_shared<Image>(16, 16, Color32{96, 96, 96, 255});
  if (auto* board = items.get()) {
    for (auto* child : board->children()) child->Destroy();
    if (auto* picture = MakePiece("picture", Sprite::FromImage(currentfonTexture))) {
      for (auto* c : picture->GetComponents<Button>()) c->Destroy();
      for (auto* c : picture->GetComponents<PuzzlePick>()) c->Destroy();
      auto* rt = picture->rect();
      rt->pivot = {0, 0};
      rt->anchorMin = {0, 0};
      rt->anchorMax = {1, 1};
      rt->anchoredPosition = {0, 0};
      rt->sizeDelta = {0, 0};
      currentAutoPuzzle = picture;
    }
  }
  if (auto* art = SceneObject::Find("BackgroundArt"); art && art->rect())
    art->rect()->sizeDelta = shot.size();
  Vec2 screen = Canvas::ScreenSize();
  if (!Positive(shot.size()) || !Positive(screen)) return;
  // Takes the largest area with the screen's proportions that fits in the shot: a 400 by 300 shot
  // on a 1600 by 900 screen compares 4 with 3, keeps the width and gives 400 by 225.
  if (screen.x / shot.width < screen.y / shot.height)
    puzzleFonSize = {screen.x / screen.y * shot.height, shot.height};
  else
    puzzleFonSize = {shot.width, screen.y / screen.x * shot.width};
}

// Thins out the level in two steps: one random member stays in each group not marked SaveInactive,
// then a limit is applied to allActiveItems, which is shuffled in place. When neither the level's
// limit nor the global one is above 0, the second step is skipped.
void GameLogicPuzzle::RemoveInactiveItems() {
  for (const auto& g : exclusiveGroups) {
    if (g.SaveInactive || g.GroupItems.empty()) continue;
    int keep = Random::Range(0, static_cast<int>(g.GroupItems.size()));
    for (int i = 0; i < static_cast<int>(g.GroupItems.size()); ++i)
      if (i != keep) HideWithShadows(objects::Present(g.GroupItems[size_t(i)]));
  }
  auto* app = AppController::Instance.get();
  auto params = app ? app->GetLevelParameters(HelpFunctions::GetSceneName(-1)) : std::nullopt;
  int drawLimit = params ? params->DrawInactiveLimit : 0;
  if (drawLimit <= 0 && GameSettings::maxActiveItemsToDraw <= 0) return;
  HelpFunctions::RandomizeList(allActiveItems);
  int limit = drawLimit != 0 ? drawLimit : GameSettings::maxActiveItemsToDraw;
  int shown = 0;
  for (const auto& h : allActiveItems) {
    auto* o = objects::Present(h);
    if (!o) continue;
    if (shown <= limit) {
      // An object that is already inactive, such as one hidden with its group, does not use up the
      // limit.
      if (o->activeInHierarchy()) ++shown;
    } else {
      HideWithShadows(o);
    }
  }
}

std::shared_ptr<Image> GameLogicPuzzle::GetCanvasRenderTexture(Rect rect) {
  Camera* camera = nullptr;
  if (auto* controller = GameLogicController::Instance.get())
    if (auto* holder = controller->Camera.get()) camera = holder->GetComponent<Camera>();
  if (!camera) camera = Camera::main();
  if (!camera) {
    Fault("no camera to photograph the level");
    return nullptr;
  }
  int w = std::clamp(static_cast<int>(levelSize.x), 1, 8192);
  int h = std::clamp(static_cast<int>(levelSize.y), 1, 8192);
  auto target = std::make_shared<RenderTexture>(w, h);
  auto previous = camera->targetTexture;
  camera->targetTexture = target;
  camera->Render();
  camera->targetTexture = previous;
  // The rectangle counts y from the bottom; the target's pixels from the top.
  Rect clipped = Rect::MinMax({std::max(rect.x, 0.f), std::max(rect.y, 0.f)},
                              {std::min(rect.xMax(), float(w)), std::min(rect.yMax(), float(h))});
  if (clipped.width <= 0 || clipped.height <= 0) return nullptr;
  // In a target 720 high, a rectangle from y 100 to 300 starts at row 420 from the top.
  clipped.y = float(h) - clipped.yMax();
  auto shot = std::make_shared<Image>(target->ReadPixels(clipped));
  for (auto& p : shot->pixels) p.a = 255;
  return shot;
}

// Needs currentfonTexture to be set. The side is settled before the counts, because a missing
// count is found by dividing by it, and the bounds come last, after the screen shape has changed
// the columns.
GameLogicPuzzle::Grid GameLogicPuzzle::MeasureGrid() {
  Grid g;
  Image& texture = *currentfonTexture;
  if (!Positive(puzzleFonSize)) {
    Fault("puzzleFonSize is not a positive size");
    puzzleFonSize = Positive(textureUnscaledSize)
                        ? textureUnscaledSize
                        : Vec2{float(texture.width), float(texture.height)};
  }
  if (textureUnscaledSize.x == 0 && textureUnscaledSize.y == 0) textureUnscaledSize = puzzleFonSize;
  if (!Positive(textureUnscaledSize)) {
    Fault("textureUnscaledSize is not a positive size");
    textureUnscaledSize = puzzleFonSize;
  }
  if (passCount < int(fonOffsetList.size()))
    g.offset = fonOffsetList[size_t(passCount)];
  else
    Fault("no picture offset for pass picture " + std::to_string(passCount));
  if (GameSettings::haveModes) {
    // A tenth stays free at each edge and 24 pieces share the middle. CalculateSquareSideLength
    // also sets both counts, so the counting below leaves them alone.
    g.left = g.right = 0.1f * puzzleFonSize.x;
    g.top = g.bottom = 0.1f * puzzleFonSize.y;
    g.side = CalculateSquareSideLength(0.8f * puzzleFonSize.x, 0.8f * puzzleFonSize.y, 24);
  } else {
    // A texture 2048 wide with an unscaled width of 1024 gives 2 pixels per unit.
    g.scale = float(texture.width) / textureUnscaledSize.x;
    g.left = ResolveNumber("left", left, 0);
    g.right = ResolveNumber("right", right, 0);
    g.top = ResolveNumber("top", top, 0);
    g.bottom = ResolveNumber("bottom", bottom, 0);
    g.side = ResolveNumber("puzzleSize", puzzleSize, 0);
  }
  // Written as a negation so that NaN is caught too.
  if (!(g.side > 0)) {
    Fault("piece side " + std::to_string(g.side) + " is not above 0");
    g.side = std::min(puzzleFonSize.x, puzzleFonSize.y) / 3;
  }
  // A count above 0 stands; otherwise the whole pieces that fit are counted, so 1000 free units at
  // side 150 give 6. The clamp keeps the value within int before the cast.
  auto count = [&](int& n, const char* what, float free) {
    if (n < 0) Fault(std::string(what) + " " + std::to_string(n) + " is below 0");
    if (n <= 0) n = static_cast<int>(std::clamp(std::floor(free / g.side), -1.f, 1000.f));
  };
  count(columnCount, "columnCount", puzzleFonSize.x - (g.left + g.right));
  count(rowCount, "rowCount", puzzleFonSize.y - (g.top + g.bottom));
  // Narrower screens lose columns: 16 to 9 keeps them, 16 to 10 loses one and 4 to 3 loses two.
  if (rects.empty()) {
    Vec2 screen = Canvas::ScreenSize();
    float aspect = screen.y > 0 ? screen.x / screen.y : 16.f / 9.f;
    if (aspect < 1.77f) --columnCount;
    if (aspect < 1.55f) --columnCount;
  }
  auto bound = [](int& n, const char* what) {
    if (n >= 1 && n <= kMaxGridSide) return;
    Fault(std::string(what) + " " + std::to_string(n) + " is outside 1 to " +
          std::to_string(kMaxGridSide));
    n = std::clamp(n, 1, kMaxGridSide);
  };
  bound(columnCount, "columnCount");
  bound(rowCount, "rowCount");
  return g;
}

std::shared_ptr<Sprite> GameLogicPuzzle::Cut(Rect r, float scale) {
  const Image& texture = *currentfonTexture;
  Rect px{std::ceil(scale * r.x), std::ceil(scale * r.y), std::ceil(scale * r.width),
          std::ceil(scale * r.height)};
  // The size is limited before the position, so the position's upper bound cannot fall below 0. A
  // piece 100 wide at 980 in a texture 1024 wide moves to 924 and keeps its size.
  float w = std::clamp(px.width, 1.f, float(texture.width));
  float h = std::clamp(px.height, 1.f, float(texture.height));
  float x = std::clamp(px.x, 0.f, float(texture.width) - w);
  float y = std::clamp(px.y, 0.f, float(texture.height) - h);
  if ((x != px.x || y != px.y || w != px.width || h != px.height) && !clampLogged_) {
    clampLogged_ = true;
    Fault("a piece's picture lies outside the texture");
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = currentfonTexture;
  // Cut from the bottom of the picture; sprites count rows from the top.
  sprite->rect = {x, float(texture.height) - (y + h), w, h};
  return sprite;
}

// Returns null only without a board; a missing template is replaced by a plain object with the
// same kind of parts. Both anchors sit in the lower left corner, so anchoredPosition counts from
// there.
SceneObject* GameLogicPuzzle::MakePiece(const std::string& name, std::shared_ptr<Sprite> sprite) {
  auto* board = items.get();
  if (!board) return nullptr;
  auto* scenes = SceneManager::Current();
  SceneObject* piece =
      scenes && !puzzlePrefab.empty() ? scenes->loader().Instantiate(puzzlePrefab, board) : nullptr;
  if (!piece) {
    if (!templateLogged_) Fault("no piece template \"" + puzzlePrefab.name + "\"");
    templateLogged_ = true;
    piece = SceneObject::Create(name, board, true);
    piece->AddComponent<UIImage>();
    piece->AddComponent<Button>();
    piece->AddComponent<PuzzlePick>();
  }
  piece->setName(name);
  if (auto* image = piece->GetComponent<UIImage>()) image->SetSprite(std::move(sprite));
  auto* rt = piece->rect();
  rt->anchorMin = rt->anchorMax = {0, 0};
  return piece;
}

void GameLogicPuzzle::SlicePuzzle() {
  auto* board = items.get();
  if (!board || !board->rect()) {
    Fault("no board (items) to cut the picture onto");
    return;
  }
  if (!currentfonTexture || currentfonTexture->empty())
    currentfonTexture = std::make_shared<Image>(16, 16, Color32{96, 96, 96, 255});
  Grid g = MeasureGrid();
  if (!GameSettings::haveModes)
    if (auto* picture = objects::Present(currentAutoPuzzle))
      if (auto* image = picture->GetComponent<UIImage>())
        image->SetSprite(Cut({g.offset.x, g.offset.y, puzzleFonSize.x, puzzleFonSize.y}, g.scale));
  const Vec2 cells{float(columnCount), float(rowCount)};
  // Centres the grid in the picture, then the picture in the level. With a 1000 by 700 picture, 6
  // by 4 pieces of side 150 and a 1280 by 720 level, gridOffset is (50, 50) and frame is (190,
  // 60).
  const Vec2 gridOffset = (puzzleFonSize - Vec2::Scale(cells, {g.side, g.side})) / 2;
  const Vec2 frame = gridOffset + (levelSize - puzzleFonSize) / 2;

  if (auto* back = MakePiece("back", Cut({0, 0, 4, 4}, 1))) {
    for (auto* c : back->GetComponents<Button>()) c->Destroy();
    for (auto* c : back->GetComponents<PuzzlePick>()) c->Destroy();
    back->SetSiblingIndex(SiblingAbovePicture(1));
    if (auto* image = back->GetComponent<UIImage>()) image->color = {0, 0, 0, 1};
    auto* rt = back->rect();
    rt->pivot = {0, 0};
    rt->anchoredPosition = frame - Vec2{0.01f, 0.01f} * g.side;
    rt->sizeDelta = cells * g.side + Vec2{0.02f, 0.02f} * g.side;
    back->transform().setLocalScale({1, 1, 1});
    puzzleBack = back;
  }
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < columnCount; ++c) {
      Vec2 cell = Vec2{g.side * float(c), g.side * float(r)} + frame;
      auto sprite = Cut({cell.x + g.offset.x, cell.y + g.offset.y, g.side, g.side}, g.scale);
      // Names count from 1, row by row from the bottom: with 6 columns, row 2 and column 3 give
      // 16. PieceIndex reads the number back.
      auto* piece = MakePiece(std::to_string(r * columnCount + c + 1), std::move(sprite));
      if (!piece) continue;
      piece->SetSiblingIndex(SiblingAbovePicture(2));
      piece->rect()->sizeDelta = {g.side, g.side};
      piece->transform().setLocalScale({0.98f, 0.98f, 1});
      Vec2 at = cell + Vec2{g.side / 2, g.side / 2};
      piece->rect()->anchoredPosition = at;
      // Home and piece are added together; a piece that could not be made adds neither.
      startPositions.push_back(at);
      allActiveItems.push_back(piece);
    }
  if (GameSettings::haveModes)
    if (auto* canvas = Canvas::Of(*board)) canvas->renderMode = RenderMode::ScreenSpaceOverlay;
}

}  // namespace hr
