#include <gtest/gtest.h>

#include "core/GUIParameters.h"
#include "hud/EndScreenResizer.h"
#include "hud/LevelController.h"
#include "hud/ParticleResizer.h"
#include "hud/PuzzleResiser.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "play/GameLogicPuzzle.h"
#include "play/PuzzlePick.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

// The art covers the screen (a difference picture fits its height); a later screen takes the
// art's present size, so each fit is the change since the last and the product is kept.
TEST(ArtFit, CoversTheScreenAndKeepsTheChange) {
  struct Case {
    Vec2 screen, art;
    bool difference;
    float zoom;
  };
  const Case cases[] = {
      {{1920, 1080}, {2048, 1536}, false, 0.9375f},
      {{1920, 1080}, {2048, 1536}, true, 0.703125f},
      {{2400, 1080}, {1920, 1440}, false, 1.25f},
      {{800, 600}, {1280, 720}, false, 600.f / 720},
      {{800, 600}, {1280, 720}, true, 600.f / 720},
      {{600, 800}, {1280, 720}, false, 800.f / 720},
      {{1557, 725}, {1280, 720}, false, 1557.f / 1280},
      {{1557, 725}, {1280, 720}, true, 725.f / 720},
      {{1920, 1080}, {0, 720}, false, 0},
      {{0, 0}, {1280, 720}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " art " << c.art.x << "x"
                                    << c.art.y << (c.difference ? " difference" : ""));
    EXPECT_FLOAT_EQ(LevelController::CoverFactor(c.screen, c.art, c.difference), c.zoom);
  }
}

// On a scene: the fit at creation, then a wider screen gives the change and the product; the
// engine's warning names the rectangle it started from.
struct ArtScene {
  explicit ArtScene(Vec2 art) {
    fx.LoadJson(R"({"objects": []})", "Attic", 2);
    auto* controller = SceneObject::Create("Controller");
    screen = controller->AddComponent<GUIParameters>();
    screen->setEnabled(false);
    Screen({1920, 1080});
    auto* canvas = SceneObject::Create("LevelCanvas", nullptr, true);
    object = SceneObject::Create("BackgroundArt", canvas, true);
    object->rect()->sizeDelta = art;
    level = object->AddComponent<LevelController>();
  }
  void Screen(Vec2 size) {
    screen->screenWidth = size.x;
    screen->screenHeight = size.y;
  }
  test::SceneFixture fx;
  GUIParameters* screen = nullptr;
  SceneObject* object = nullptr;
  LevelController* level = nullptr;
};

TEST(ArtFit, AResizeAppliesOnlyTheChange) {
  LogCapture log;
  ArtScene s({2048, 1536});
  EXPECT_FLOAT_EQ(s.level->zoom, 0.9375f);
  EXPECT_EQ(s.object->rect()->size(), (Vec2{1920, 1440}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "levelBaseRect = (x:-1024.00, y:-768.00, "
                           "width:2048.00, height:1536.00)"));
  s.Screen({2400, 1080});
  s.screen->ScreenSizeChanged.Raise(s.screen, ScreenSizeEventArgs{});
  EXPECT_FLOAT_EQ(s.level->zoom, 1.25f);
  EXPECT_FLOAT_EQ(s.level->cummulativeZoom, 1.171875f);
  EXPECT_EQ(s.object->rect()->size(), (Vec2{2400, 1800}));
  EXPECT_FLOAT_EQ(s.level->Zoom(), 1.25f);
  EXPECT_FLOAT_EQ(s.level->CummulativeZoom(), 1.171875f);
}

// Art of no size has nothing to cover: it keeps its size and factors, and says so once.
TEST(ArtFit, AnEmptyArtKeepsItsFitAndSaysSoOnce) {
  LogCapture log;
  ArtScene s({0, 720});
  s.screen->ScreenSizeChanged.Raise(s.screen, ScreenSizeEventArgs{});
  EXPECT_EQ(s.level->zoom, 0);
  EXPECT_EQ(s.level->cummulativeZoom, 1);
  EXPECT_EQ(s.object->rect()->size(), (Vec2{0, 720}));
  EXPECT_EQ(log.Count("its fit is left as it was"), 1);
}

// The board fits to the reference height above the share below it, or to the reference width;
// the pieces take the same factor and the screen's height over the board's is kept.
TEST(PuzzleBoard, FitsToTheReferenceHeightOrWidth) {
  struct Case {
    Vec2 board;
    float below;
    Vec2 reference, screen;
    bool autopuzzle;
    Vec2 size;
    float factor;
    bool matchWidth;
  };
  const Case cases[] = {
      {{1000, 800}, 0.2f, {1280, 720}, {1920, 1080}, false, {720, 576}, 0.72f, false},
      {{800, 1000}, 0, {1280, 720}, {1920, 1080}, false, {1280, 1600}, 1.6f, true},
      {{1280, 720}, 0, {1280, 720}, {800, 600}, true, {1280, 720}, 1, false},
      {{1280, 720}, 0, {1280, 720}, {1557, 725}, true, {1280, 720}, 1, true},
      {{0, 720}, 0, {1280, 720}, {1920, 1080}, true, {0, 0}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.board.x << "x" << c.board.y << " below " << c.below
                                    << " screen " << c.screen.x << "x" << c.screen.y);
    const auto fit = PuzzleResiser::Fit(c.board, c.below, c.reference, c.screen, c.autopuzzle);
    EXPECT_NEAR(fit.size.x, c.size.x, 1e-3);
    EXPECT_NEAR(fit.size.y, c.size.y, 1e-3);
    EXPECT_NEAR(fit.factor, c.factor, 1e-5);
    if (c.factor > 0) {
      EXPECT_EQ(fit.matchWidth, c.matchWidth);
      EXPECT_NEAR(c.screen.y / fit.size.y, c.screen.y / c.size.y, 1e-5) << "kZoom";
    }
  }
}

// An object's emitter spans the larger share of the art its object takes, at most 0.3 of the
// art's height.
TEST(ParticleSpan, TheObjectsShareOfTheArtUpToAThirdOfItsHeight) {
  struct Case {
    Vec2 share, art;
    float span;
  };
  const Case cases[] = {
      {{0.1f, 0.05f}, {2048, 1536}, 204.8f},
      {{0.05f, 0.1f}, {2048, 1536}, 153.6f},
      {{0.1f, 0.5f}, {2048, 1536}, 460.8f},
      {{0.5f, 0.1f}, {2048, 1536}, 460.8f},
      {{0, 0}, {2048, 1536}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.share.x << " x " << c.share.y);
    EXPECT_NEAR(ParticleResizer::ItemSpan(c.share, c.art), c.span, 1e-3);
  }
}

// The end-screen panel fills 90 % of the height above the banner's share, at most 90 % of the
// width, and is never enlarged; it sits in the middle of the part above the share.
TEST(EndScreenFit, NinetyPercentOfTheFreeHeightNeverEnlarged) {
  struct Case {
    Vec2 panel, parent;
    float banner;
    float scale, lift;
  };
  const Case cases[] = {
      {{1000, 800}, {1920, 1080}, 0.22f, 0.9477f, 118.8f},
      {{1000, 800}, {1920, 1080}, 0, 1, 0},
      {{2000, 500}, {1920, 1080}, 0, 0.864f, 0},
      {{1000, 800}, {1000, 600}, 0.22f, 0.5265f, 66},
      {{0, 800}, {1920, 1080}, 0.22f, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.panel.x << "x" << c.panel.y << " in " << c.parent.x << "x"
                                    << c.parent.y << " banner " << c.banner);
    const auto fit = EndScreenResizer::FitPanel(c.panel, c.parent, c.banner);
    EXPECT_NEAR(fit.scale, c.scale, 1e-4);
    if (c.scale > 0) EXPECT_NEAR(fit.position.y, c.lift, 1e-3);
    EXPECT_EQ(fit.position.x, 0);
  }
}

// An emitter of the scene follows the art's zoom a moment after the art was refitted.
TEST(ParticleSpan, ASceneEmitterTakesTheArtsZoomAMomentLater) {
  ArtScene s({1280, 720});
  auto* emitter = SceneObject::Create("Dust", nullptr, true);
  auto* particles = emitter->AddComponent<ParticleResizer>();
  s.fx.Step(4);
  EXPECT_FLOAT_EQ(particles->currentZoom, 1.5f);
  EXPECT_FLOAT_EQ(emitter->transform().localScale().x, 1.5f);
  s.Screen({2400, 1080});
  s.screen->ScreenSizeChanged.Raise(s.screen, ScreenSizeEventArgs{});
  EXPECT_FLOAT_EQ(emitter->transform().localScale().x, 1.5f) << "not yet";
  s.fx.Step();
  EXPECT_FLOAT_EQ(emitter->transform().localScale().x, 1.5f) << "not yet";
  s.fx.Step(3);
  EXPECT_FLOAT_EQ(particles->currentZoom, s.level->zoom);
  EXPECT_FLOAT_EQ(particles->kZoom, s.level->cummulativeZoom);
  EXPECT_FLOAT_EQ(emitter->transform().localScale().x, s.level->cummulativeZoom);
}

// On a puzzle scene the board fits a frame after the first, centred, and its pieces and their
// home places take its factor; outside a puzzle scene the fit removes itself.
TEST(PuzzleBoard, FitsTheBoardAndItsPiecesOnAPuzzleScene) {
  for (bool puzzleScene : {true, false}) {
    SCOPED_TRACE(puzzleScene ? "puzzle" : "no puzzle");
    test::SceneFixture fx;
    fx.LoadJson(R"({"objects": []})", "Harbour", 7);
    auto* controller = SceneObject::Create("Controller");
    auto* screen = controller->AddComponent<GUIParameters>();
    screen->setEnabled(false);
    screen->screenWidth = 1920;
    screen->screenHeight = 1080;
    GameLogicPuzzle* puzzle = nullptr;
    if (puzzleScene) {
      puzzle =
          SceneObject::Create("GameController", nullptr, false)->AddComponent<GameLogicPuzzle>();
      GameLogicPuzzle::Instance = puzzle;
    }
    auto* canvas = SceneObject::Create("LevelCanvas", nullptr, true);
    canvas->AddComponent<CanvasScaler>()->referenceResolution = {1280, 720};
    auto* holder = SceneObject::Create("Holder", canvas, true);
    holder->rect()->anchorMin = {0, 0.2f};
    holder->rect()->anchorMax = {1, 1};
    auto* board = SceneObject::Create("BackgroundArt", holder, true);
    board->rect()->sizeDelta = {1000, 800};
    auto* piece = SceneObject::Create("Piece", board, true);
    piece->SetActive(false);
    piece->rect()->sizeDelta = {100, 80};
    piece->rect()->anchoredPosition = {50, -40};
    auto* pick = piece->AddComponent<PuzzlePick>();
    pick->startPosition = {50, -40};
    if (puzzle) puzzle->allActiveItems = {piece};
    auto* fit = board->AddComponent<PuzzleResiser>();
    fx.Step();
    EXPECT_EQ(board->rect()->size(), (Vec2{1000, 800})) << "a frame after the first";
    fx.Step(2);
    if (!puzzleScene) {
      EXPECT_EQ(board->GetComponent<PuzzleResiser>(), nullptr);
      EXPECT_EQ(board->rect()->size(), (Vec2{1000, 800}));
      continue;
    }
    EXPECT_EQ(fit->width, 1000);
    EXPECT_EQ(board->rect()->size(), (Vec2{720, 576}));
    EXPECT_EQ(board->rect()->anchorMin, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(board->rect()->anchorMax, (Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(fit->kZoom, 1.875f);
    EXPECT_FLOAT_EQ(fit->Zoom(), 1.875f);
    EXPECT_NEAR(piece->rect()->size().x, 72, 1e-3);
    EXPECT_NEAR(piece->rect()->anchoredPosition.y, -28.8f, 1e-3);
    EXPECT_NEAR(pick->startPosition.x, 36, 1e-3);
    GameLogicPuzzle::Instance = nullptr;
  }
}

}  // namespace
}  // namespace hr
