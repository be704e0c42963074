#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayFlags.h"
#include "platform/base/Image.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "play/ExclusiveGroup.h"
#include "play/ObjectList.h"

namespace hr {

class Text;

// The picture puzzle: chooses the picture of the pass, cuts it into square pieces on a grid,
// scrambles them by swapping places, turning, or both, keeps the clock and notices when every
// piece is home and upright.
class GameLogicPuzzle : public Component, public PlayFlags {
 public:
  enum class PuzzleForm { triangle = 0, hexagonal = 1, circle = 2, square = 3 };

  static inline Handle<GameLogicPuzzle> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void GetPuzzleForPass();
  void SlicePuzzle();
  void ShufflePuzzle();
  void RandomRotatePuzzles(const ObjectList& pieces);
  void RemoveInactiveItems();
  std::shared_ptr<Image> GetCanvasRenderTexture(Rect rect);
  std::string GetValue(std::string_view value) const;
  float CalculateSquareSideLength(float width, float height, int squareCount);

  void CheckPuzzlePosition();
  void CheckPuzzleRotation();
  void CheckPuzzleRotationAndPosition();
  void CheckForSamePositions(Vec2 position);

  // The rotation step of a form, in degrees.
  static float RotationAngleFor(PuzzleForm form);
  // The flag index of a piece: its name as a number, minus 1; -1 (logged) when that is no piece.
  int PieceIndex(const SceneObject& piece) const;
  int PieceCount() const { return static_cast<int>(allActiveItems.size()); }
  // A sibling place this many above the whole picture, so pieces draw over it.
  int SiblingAbovePicture(int above) const;

  // ---- set in the scene ----
  PuzzleForm currentForm = PuzzleForm::square;
  ObjectList allActiveItems;
  std::vector<SpriteRef> fonTexturesList;
  std::vector<Vec2> fonOffsetList;
  std::vector<Rect> rects;
  Vec2 puzzleFonSize;
  Vec2 textureUnscaledSize;
  Vec2 levelSize{1280, 720};
  TemplateRef puzzlePrefab;
  Handle<SceneObject> items;
  ObjectList autoPuzzleList;
  std::vector<ExclusiveGroup> exclusiveGroups;
  Handle<Text> findText;
  Handle<Text> timer;
  bool isAutopuzzle = false;
  bool isSwapable = false;
  bool isSwapableAndRotating = false;
  std::string puzzleSize;
  std::string top, bottom, right, left;
  int columnCount = 0, rowCount = 0;

  // ---- state ----
  std::shared_ptr<Image> currentfonTexture;
  Handle<SceneObject> currentAutoPuzzle;
  Handle<SceneObject> puzzleBack;
  Handle<SceneObject> currentSwappingItem;
  std::vector<int> puzzlesWithCorrectRotation;
  std::vector<int> puzzlesWithCorrectPosition;
  bool isTimer = false;
  float timeSpend = 0;
  float rotationAngle = 90;
  std::vector<Vec2> startPositions;
  bool endGame = false;
  bool checkForTime = false;
  float sec = 0;
  int min = 0;
  int time = 0;
  int passCount = 0;

 private:
  struct Grid;
  void ResetFlags();
  void StartClock();
  void TickClock();
  void WriteFoundInTime();
  void ShowClock();
  void Complete();
  float ResolveNumber(const std::string& field, const std::string& value, float fallback) const;
  Grid MeasureGrid();
  std::shared_ptr<Sprite> Cut(Rect designRect, float scale);
  SceneObject* MakePiece(const std::string& name, std::shared_ptr<Sprite> sprite);
  void PictureForModes();
  bool clampLogged_ = false;
  bool templateLogged_ = false;
};

}  // namespace hr

HR_ENUM_NAMES(hr::GameLogicPuzzle::PuzzleForm, "triangle", "hexagonal", "circle", "square");
