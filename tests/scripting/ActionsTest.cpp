/*
 * Runs script actions, read from XML rules or built by hand, through the manager and checks their
 * effect on scene objects, saved preferences and the fakes. A typical test starts the Attic
 * location with its rules, creates the objects the rules name, taps an actor, steps some frames
 * and reads the result. Start comes first because it sets up the location and the app object; the
 * named objects can follow because they are looked up when an action runs. Delays are counted at
 * about 45 frames a second, while fades and moves advance one step a frame.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "core/GameLogicRegistry.h"
#include "core/HelpFunctions.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIImage.h"
#include "scripting/SceneEnding.h"
#include "scripting/ScriptController.h"
#include "tests/scripting/ActionFakes.h"
#include "tests/scripting/ScriptFixture.h"

namespace hr {
namespace {

using ItemType = ScriptPlay::ItemType;

// Has no behavior of its own: the registry takes a component as the owner of what is registered,
// and this is the smallest one.
struct Owner : Component {};

struct FakeEndGame : Component, SceneEnding {
  // A counter and not a flag, so that a second ending of the scene shows too.
  int ended = 0;
  void DialogTrue() override { ++ended; }
};

class ActionsTest : public ::testing::Test {
 protected:
  // Location rules for "Attic"; a tap on "trigger" is the usual way in.
  GamePlayManager& Start(const std::string& rules) {
    auto& m = run.StartInAttic("", rules);
    // Created after the location has started, so that it belongs to the running scene. The app
    // member only borrows the component: a test that loads another scene has to make a new one and
    // assign it again.
    auto* root = SceneObject::Create("App");
    app = root->AddComponent<test::FakeApp>();
    return m;
  }
  void Tap(std::string_view actor = "trigger") {
    // Only raises the event. Tests step at least one frame before they read the results, except
    // where an immediate effect is the point, as with the screen lock of "completed".
    run.manager().RiseEvent(Rule::ET_tapped, run.fx.scenes.GetActiveScene(), actor);
  }
  static SceneObject* Ui(const std::string& name, SceneObject* parent = nullptr) {
    return SceneObject::Create(name, parent, true);
  }
  static UIImage* Picture(SceneObject& object) {
    auto* image = object.AddComponent<UIImage>();
    image->sprite.sprite = Sprite::FromImage(std::make_shared<Image>(4, 4, Color32{9, 9, 9, 255}));
    return image;
  }
  // The in-scene panel's tap wall, so that screen locks can be seen.
  SceneObject* Wall() {
    auto* panel = SceneObject::Create("Panel");
    auto* wall = SceneObject::Create("Wall", panel);
    // Starts inactive, so an active wall later means that an action has locked the screen.
    wall->SetActive(false);
    GameLogicRegistry::RegisterScreenWall(*panel->AddComponent<Owner>(), *wall);
    return wall;
  }

  // The order of these members matters: run is built on disk, and destruction goes in reverse, so
  // play leaves its slot before run ends, and disk outlives run.
  test::ScriptDisk disk;
  test::ScriptRun run{disk};
  test::FakePlay play;
  test::FakeApp* app = nullptr;
};

TEST_F(ActionsTest, DelaysOrderTheActionsOfOneRule) {
  auto& m = Start(R"(<rule event="tapped" item="trigger">
                       <action type="setflag" actor="a" delay="2"/>
                       <action type="setflag" actor="b" delay="0"/>
                       <action type="setflag" actor="c" delay="1"/></rule>)");
  Tap();
  std::vector<std::string> order;
  // Three seconds at 45 frames each, one more than the longest delay.
  for (int frame = 0; frame < 45 * 3; ++frame) {
    run.Step();
    // Flags first seen in the same frame would be listed as a, b, c, which is also their order in
    // the rule. The expected b, c, a can therefore come only from the delays.
    for (const char* flag : {"a", "b", "c"})
      if (m.isFlag(flag) && std::find(order.begin(), order.end(), flag) == order.end())
        order.push_back(flag);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(ActionsTest, HideAndShowAFindableObjectWithItsShadows) {
  Start(R"(<rule event="tapped" item="trigger"><action type="hide" actor="lamp"/></rule>
           <rule event="tapped" item="again"><action type="show" actor="lamp"/></rule>)");
  auto* lamp = Ui("lamp");
  auto* image = Picture(*lamp);
  auto* button = lamp->AddComponent<Button>();
  // The rule names only the lamp. This picture is tied to it by the suffix "_shading" and must
  // fade and return along with it.
  auto* shading = Picture(*Ui("lamp_shading"));
  play.items[lamp] = ItemType::active;

  Tap();
  // One frame is enough to take away the type and the input, while the picture has only begun to
  // fade. An object on its way out can thus no longer be tapped.
  run.Step();
  EXPECT_EQ(play.items[lamp], ItemType::latent);
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_FALSE(button->interactable);
  EXPECT_GT(image->color.a, 0.9f);
  EXPECT_LT(image->color.a, 1.f);
  run.Step(13);  // 0.25 s: 15 steps of 0.015 s, one a frame
  EXPECT_GT(image->color.a, 0.f);
  // By now 14 of the 15 steps are done, so a little is still visible; two more frames pass the
  // end.
  run.Step(2);
  EXPECT_EQ(image->color.a, 0.f);
  EXPECT_EQ(shading->color.a, 0.f);

  Tap("again");
  run.Step(20);
  EXPECT_EQ(play.items[lamp], ItemType::passive);  // not active again
  EXPECT_TRUE(image->raycastTarget);
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(image->color.a, 1.f);
  EXPECT_EQ(shading->color.a, 1.f);
}

// A fade or a move of a billion seconds would count more steps than an int holds: the reader cuts
// the duration and says so with the rule, and the effects run, slowly, without a fault.
TEST_F(ActionsTest, AVeryLongDurationIsCutAndSaidWithItsRule) {
  // Must exist before Start, because the durations are cut and logged while the rules are read,
  // not when they run.
  LogCapture log;
  Start(R"(<rule event="tapped" item="trigger"><action type="show" actor="lamp" duration="1e9"/>
             <action type="moveby" actor="lamp" x="100" duration="1e9"/>
             <action type="opacity" actor="group" alpha="1" duration="3e38"/></rule>)");
  EXPECT_EQ(log.Count("s is longer than"), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "GamePlayManager : In: Images/attic/gameplay.xml, "
                           "rule 1, event \"tapped\", action duration 1e+09 s"));
  auto* lamp = Ui("lamp");
  auto* image = Picture(*lamp);
  image->color.a = 0;
  auto* group = Ui("group");
  Picture(*group);
  auto* controller = group->AddComponent<ScriptController>();
  controller->scriptObjects.push_back(lamp);
  Tap();
  run.Step(3);
  // A value above zero shows that the fade is running; the upper bound shows that three frames
  // have brought it almost nowhere. The move below is checked in the same way.
  EXPECT_GT(image->color.a, 0.f);
  EXPECT_LT(image->color.a, 1e-6f);
  EXPECT_GT(lamp->rect()->anchoredPosition.x, 0.f);
  EXPECT_LT(lamp->rect()->anchoredPosition.x, 1e-3f);
  controller->SetAlpha(1, 1e30f);  // from code, past the reader
  // No value is checked afterwards: getting through these frames is the whole result.
  run.Step(3);
}

TEST_F(ActionsTest, HideInADifferencesSceneFadesOnlyTheRightTwin) {
  Start(R"(<rule event="tapped" item="trigger"><action type="hide" actor="cup"/></rule>)");
  play.differences = true;
  UIImage* images[2];
  SceneObject* twins[2];
  int i = 0;
  for (const char* side : {"LevelCanvasLeft", "LevelCanvasRight"}) {
    auto* canvas = Ui(side);
    canvas->AddComponent<Canvas>();
    // Read from the inside out: LevelPanel goes under the canvas, then BackgroundArt, then Items.
    // Both sides get the same path below the canvas, so only the canvas name tells the twins
    // apart.
    auto* items = Ui("Items", Ui("BackgroundArt", Ui("LevelPanel", canvas)));
    twins[i] = Ui("cup", items);
    images[i] = Picture(*twins[i]);
    play.items[twins[i]] = ItemType::active;
    ++i;
  }
  Ui("cup");  // the lookup of the actor itself
  Tap();
  run.Step(20);
  EXPECT_EQ(play.items[twins[0]], ItemType::latent);
  EXPECT_EQ(play.items[twins[1]], ItemType::latent);
  // Both twins have become latent, but the left picture keeps its full opacity. The 20 frames are
  // more than the 15 steps of a fade, so it is not merely late.
  EXPECT_EQ(images[0]->color.a, 1.f);
  EXPECT_EQ(images[1]->color.a, 0.f);
}

TEST_F(ActionsTest, AnAnimatedObjectAppearsAtOnceAndStopsWhenHidden) {
  Start(R"(<rule event="tapped" item="trigger"><action type="show" actor="bird"/></rule>
           <rule event="tapped" item="again"><action type="hide" actor="bird"/></rule>)");
  auto* bird = Ui("bird");
  auto* image = Picture(*bird);
  image->color.a = 0;
  auto* animated = bird->AddComponent<test::FakeAnimated>();
  Tap();
  run.Step();
  // With an animated component there is no fade in: the picture is at full opacity after a single
  // frame, and the animation is triggered once.
  EXPECT_EQ(image->color.a, 1.f);
  EXPECT_EQ(animated->triggered, 1);
  Tap("again");
  // Hiding still fades, so this needs more than the 15 steps of a fade.
  run.Step(20);
  EXPECT_FALSE(animated->enabled());
  EXPECT_EQ(image->color.a, 0.f);
}

TEST_F(ActionsTest, MovesFollowTheArtScaleAndRotationTurnsClockwise) {
  Start(R"(<rule event="tapped" item="trigger">
             <action type="moveby" actor="box" x="30" y="10" duration="0.5"/>
             <action type="rotate" actor="box" angle="90"/></rule>
           <rule event="tapped" item="plain"><action type="moveby" actor="box" x="100" y="50"/>
           </rule>)");
  auto* art = SceneObject::Create("BackgroundArt")->AddComponent<test::FakeArt>();
  // Doubles the distances of the rule: x 30 becomes 60 and y 10 becomes 20. The y of a rule points
  // down, so the box ends at -20.
  art->zoom = 2;
  auto* box = Ui("box");
  Tap();
  run.Step();
  EXPECT_FLOAT_EQ(box->rect()->anchoredPosition.x, 2);  // 60 units in 30 steps
  // The rotation has no duration and is complete in the first frame, while the move of the same
  // rule is still under way. Clockwise is negative here, hence -90 for an angle of 90.
  EXPECT_FLOAT_EQ(box->transform().localRotation(), -90);
  run.Step(29);
  EXPECT_NEAR(box->rect()->anchoredPosition.x, 60, 1e-3);
  EXPECT_NEAR(box->rect()->anchoredPosition.y, -20, 1e-3);
  // Five frames past the end, to show that the move stops at its target and does not run on.
  run.Step(5);
  EXPECT_NEAR(box->rect()->anchoredPosition.x, 60, 1e-3);

  art->zoom = 1;
  // Moves are relative, so the box goes back to the origin before the second one is measured.
  box->rect()->anchoredPosition = {};
  Tap("plain");
  // This move gives no duration. It is still short of its target after 59 frames and has arrived
  // by frame 64.
  run.Step(59);
  EXPECT_LT(box->rect()->anchoredPosition.x, 100);
  run.Step(5);
  EXPECT_NEAR(box->rect()->anchoredPosition.x, 100, 1e-3);
  EXPECT_NEAR(box->rect()->anchoredPosition.y, -50, 1e-3);
}

TEST_F(ActionsTest, ShakeMovesTheLevelPanelAndPutsItBack) {
  Start(R"(<rule event="tapped" item="trigger"><action type="shakedisplay"/></rule>)");
  auto* panel = SceneObject::Create("LevelPanel");
  // Not the origin, so a shake that ended by resetting the panel to zero would fail.
  panel->transform().setLocalPosition({10, 20, 0});
  Tap();
  bool moved = false;
  for (int frame = 0; frame < 30; ++frame) {
    run.Step();
    auto p = panel->transform().localPosition();
    // Any frame off the starting place is enough; neither the direction nor the size of the shake
    // is fixed.
    moved = moved || p.x != 10 || p.y != 20;
  }
  EXPECT_TRUE(moved);
  run.Step(30);
  // Compared exactly, so the panel has to get its stored position back; offsets that merely add up
  // to about zero would not do.
  EXPECT_EQ(panel->transform().localPosition().x, 10);
  EXPECT_EQ(panel->transform().localPosition().y, 20);
}

TEST_F(ActionsTest, LocationKeysAreLockedAndUnlocked) {
  Start(R"(<rule event="tapped" item="trigger">
             <action type="unlocklocation" actor="Library"/>
             <action type="locklocation" actor="Cellar"/>
             <action type="locklocation"/></rule>)");
  Tap();
  run.Step();
  // The default of -1 tells a key that was never written from one written as 0.
  EXPECT_EQ(disk.prefs.GetInt("location_Library_unlocked", -1), 1);
  EXPECT_EQ(disk.prefs.GetInt("location_Cellar_unlocked", -1), 0);
  EXPECT_EQ(disk.prefs.GetInt("location__unlocked", -1), 0);  // the event's actor is not used
}

TEST_F(ActionsTest, SoundsAndTheMusicStoredForTheNextStart) {
  Start(R"(<rule event="tapped" item="trigger">
             <action type="playsoundfile" file="bell"/>
             <action type="playbacksound" file="Music/theme.ogg"/></rule>
           <rule event="tapped" item="missing"><action type="playbacksound" file="nothing"/>
           </rule>)");
  // The rule says "Music/theme.ogg", yet the resource is a .wav under Sounds: the folder and
  // extension of the rule are dropped, and "Sounds/theme" is what gets stored and played.
  disk.WriteResource("Sounds/theme.wav", "RIFF");
  app->music = app->gameObject().AddComponent<AudioSource>();
  Tap();
  run.Step();
  EXPECT_EQ(app->sounds, std::vector<std::string>{"bell"});
  EXPECT_EQ(disk.prefs.GetString("BackgroundSourceClip"), "Sounds/theme");
  EXPECT_EQ(app->music->clip.path, "Sounds/theme");
  EXPECT_EQ(app->fades, std::vector<float>{2});
  Tap();  // the same music again restarts it, without a new fade
  Tap("missing");
  run.Step();
  // Still the one fade of the first tap. The file of the second rule does not exist, so the clip
  // and the fade count stay as they were.
  EXPECT_EQ(app->fades.size(), 1u);
  EXPECT_EQ(app->music->clip.path, "Sounds/theme");
}

TEST_F(ActionsTest, CompletedEndsTheSceneOrFreesTheScreen) {
  Start(R"(<rule event="tapped" item="trigger"><action type="completed" delay="1"/></rule>
           <rule event="tapped" item="check"><action type="checkcompleted"/></rule>)");
  auto* wall = Wall();
  Tap();
  EXPECT_TRUE(wall->activeSelf());  // locked before the delay
  // The delay of one second is about 45 frames, so 50 are enough to pass it.
  run.Step(50);
  EXPECT_FALSE(wall->activeSelf());  // no "GameController": nothing would ever free it

  auto* end = SceneObject::Create("GameController")->AddComponent<FakeEndGame>();
  // One object is still to be found, so the check must neither end the scene nor lock the screen.
  play.left = 1;
  Tap("check");
  run.Step(3);
  EXPECT_EQ(end->ended, 0);
  EXPECT_FALSE(wall->activeSelf());
  play.left = 0;
  Tap("check");
  run.Step(3);
  EXPECT_EQ(end->ended, 1);
  EXPECT_TRUE(wall->activeSelf());
  Tap();
  // 40 frames fall short of the one-second delay and the count stays at 1; the next 10 carry it
  // past and the scene is ended again.
  run.Step(40);
  EXPECT_EQ(end->ended, 1);
  run.Step(10);
  EXPECT_EQ(end->ended, 2);
}

TEST_F(ActionsTest, ActivateDeactivateAndHintsReachThePlayAndThePanel) {
  Start(R"(<rule event="tapped" item="trigger">
             <action type="activate" actor="key"/><action type="selectitemtohint" actor="key"/>
             <action type="sethint" actor="Find the key"/>
             <action type="sethidden" actor="key"/><action type="sethidden" actor="ghost"/>
           </rule>
           <rule event="tapped" item="off"><action type="deactivate" actor="key"/>
             <action type="setnothidden" actor="key"/><action type="clearhint"/></rule>)");
  auto* key = Ui("key");
  auto* image = Picture(*key);
  // Dimmed and nearly transparent at first, so that the full opacity after "activate" is a visible
  // change.
  image->color = {0.5f, 0.5f, 0.5f, 0.2f};
  play.items[key] = ItemType::latent;
  auto* hud = SceneObject::Create("GameButtonsPanel")->AddComponent<test::FakeHud>();
  // The fake refuses names it does not hold. "key" is therefore entered here, while "ghost" is
  // left out to bring about the logged failure.
  hud->tasks["key"] = false;
  LogCapture log;
  Tap();
  run.Step();
  EXPECT_EQ(play.items[key], ItemType::active);
  EXPECT_EQ(play.taskList, std::vector<SceneObject*>{key});
  EXPECT_EQ(image->color.a, 1.f);
  EXPECT_EQ(play.toHint, key);
  EXPECT_EQ(hud->text, "Find the key");
  EXPECT_TRUE(hud->tasks["key"]);
  EXPECT_TRUE(log.Contains("Failed to find task object ghost"));
  Tap("off");
  run.Step();
  EXPECT_EQ(play.deactivated, std::vector<SceneObject*>{key});
  EXPECT_FALSE(hud->tasks["key"]);
  EXPECT_EQ(hud->text, "");
}

TEST_F(ActionsTest, ExtraHintClearsAfterItsDurationAndWaitsWhilePaused) {
  Start(R"(<rule event="tapped" item="trigger">
             <action type="setextrahint" actor="Look up" duration="1"/></rule>)");
  auto* hud = SceneObject::Create("GameButtonsPanel")->AddComponent<test::FakeHud>();
  Tap();
  run.Step();
  EXPECT_EQ(hud->extraHint, "Look up");
  // 41 frames are just under the second that the hint lasts; ten more take it over.
  run.Step(40);
  EXPECT_EQ(hud->extraHint, "Look up");
  run.Step(10);
  EXPECT_EQ(hud->extraHint, "");

  // A paused game keeps the hint until half its duration after play resumes.
  PlayFlags flags;
  flags.isPrescriptEnds = true;
  auto* logic = SceneObject::Create("Logic")->AddComponent<Owner>();
  // The registry keeps hold of this local object, so the changes to flags below take effect
  // without registering again.
  GameLogicRegistry::Register(GameLogicRegistry::Slot::Find, *logic, flags);
  Tap();
  run.Step();
  EXPECT_EQ(hud->extraHint, "Look up");
  flags.pauseScoreTimer = true;
  // Two seconds, twice the duration of the hint, so without the pause it would be long gone.
  run.Step(90);
  EXPECT_EQ(hud->extraHint, "Look up");
  flags.pauseScoreTimer = false;
  // Half the duration is about 22 frames: after 18 the hint is still there, after 28 it is gone.
  run.Step(18);
  EXPECT_EQ(hud->extraHint, "Look up");
  run.Step(10);
  EXPECT_EQ(hud->extraHint, "");
  // flags is a local variable, so it has to leave the registry before the test returns.
  GameLogicRegistry::Unregister(GameLogicRegistry::Slot::Find, *logic);
}

TEST_F(ActionsTest, StartPlaysTheStoryOfASceneItemFoundBeforeThePanelOpens) {
  Start(R"(<rule event="tapped" item="trigger"><action type="start" actor="chest"/></rule>
           <rule event="tapped" item="none"><action type="start" actor="nothing"/></rule>)");
  // Two items share the id "chest", and only the first has an image. The story must come from that
  // one. The app fake turns "Attic" into "AtticArt", which gives the folder for "chestStory".
  disk.WriteResource("Levels/Attic.xml", R"(<level><scene name="attic"><items>
      <item actionId="chest"><image path="chestStory"/></item>
      <item actionId="chest"/></items></scene></level>)");
  disk.WriteResource("Images/AtticArt/chestStory.xml", "<script/>");
  auto* hud = SceneObject::Create("GameButtonsPanel")->AddComponent<test::FakeHud>();
  // The unknown item goes first, while the counter is still zero: the panel must not even be reset
  // when no story is found.
  Tap("none");
  run.Step();
  EXPECT_EQ(hud->storyResets, 0);
  EXPECT_EQ(hud->story, "");
  Tap();
  run.Step();
  EXPECT_EQ(hud->storyResets, 1);
  EXPECT_EQ(hud->story, "Images/AtticArt/chestStory|AtticArt/|chest");
}

// A level view without a panorama: "LevelCanvas" with its scaler, a scroll view of 1000 x 800
// units and the level art on it.
struct LevelView {
  // Both pointers are borrowed from the scene and hold only as long as its objects do.
  CanvasScaler* scaler;
  RectTransform* content;
};

LevelView MakeLevelView() {
  auto* canvas = SceneObject::Create("LevelCanvas", nullptr, true);
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  auto* panel = SceneObject::Create("LevelPanel", canvas, true);
  auto* scroll = panel->AddComponent<ScrollRect>();
  // With no limits and no inertia the scroll view adds no movement of its own, so the position
  // that the tests read is the work of the zoom.
  scroll->movementType = MovementType::Unrestricted;
  scroll->inertia = false;
  auto* content = SceneObject::Create("Content", panel, true);
  content->rect()->sizeDelta = {1000, 800};
  scroll->content = content;
  SceneObject::Create("BackgroundArt", content, true)->AddComponent<test::FakeArt>();
  return {scaler, content->rect()};
}

TEST_F(ActionsTest, ZoomToARectangleApproachesItsTarget) {
  Start(R"(<rule event="tapped" item="trigger">
             <action type="zoomrect" x="100" y="100" width="200" height="200"/></rule>)");
  auto view = MakeLevelView();
  // The rectangle's center is (200, 200), measured from the top left of 1000 x 800. It lies 300
  // left of the middle and 200 above it, so the content has to move by (300, -200) to bring it
  // there.
  const Vec2 hit{500 - 200, 400 - (800 - 200)};
  Tap();
  // The huge starting distance lets the first frame pass the comparison; from then on each frame
  // is held against the one before.
  float lastScale = 1, lastDistance = 1e9f;
  for (int frame = 0; frame < 44; ++frame) {
    run.Step();
    const float distance = (view.content->anchoredPosition - hit).length();
    // Neither the scale nor the distance may step back on the way, which an end value alone would
    // not show.
    EXPECT_GE(view.scaler->scaleFactor, lastScale);
    EXPECT_LE(distance, lastDistance);
    lastScale = view.scaler->scaleFactor;
    lastDistance = distance;
  }
  run.Step(5);
  // One frame short of the end: about 0.5 up, and a frame's share short of the target.
  EXPECT_NEAR(view.scaler->scaleFactor, 1.5f, 0.5f / 45 + 1e-3f);
  // hit is about 361 long, so the bound is about 9, a little more than the 8 that one frame of 45
  // leaves open.
  EXPECT_LT((view.content->anchoredPosition - hit).length(), hit.length() / 40);
}

TEST_F(ActionsTest, InitialZoomStopsARunningZoom) {
  Start(R"(<rule event="tapped" item="trigger"><action type="zoomrect" duration="2"
                                                  x="0" y="0" width="10" height="10"/></rule>
           <rule event="tapped" item="reset"><action type="initialzoom"/></rule>)");
  auto view = MakeLevelView();
  auto* zoomView = view.content->gameObject().AddComponent<test::FakeZoomView>();
  auto* items = SceneObject::Create("Items", &view.content->gameObject(), true);
  items->setTag("Items");
  Tap();
  // Ten of about 90 frames: the zoom has started but is far from done.
  run.Step(10);
  EXPECT_GT(view.scaler->scaleFactor, 1.f);
  Tap("reset");
  run.Step();
  // Read after the reset and not expected to be 1: the action stops the zoom where it is and
  // leaves the fitting to AdjustZooming, which the fake only counts.
  const float scale = view.scaler->scaleFactor;
  EXPECT_LT(scale, 1.1f);
  // A zoom still running would have changed the scale clearly in 30 frames.
  run.Step(30);
  EXPECT_EQ(view.scaler->scaleFactor, scale);
  EXPECT_EQ(zoomView->adjusted, 1);
}

TEST_F(ActionsTest, InAPanoramaAZoomScrollsTheLayerOfItsObjectOrNothing) {
  Start(R"(<rule event="tapped" item="trigger"><action type="zoomtoobject" actor="bird"/></rule>
           <rule event="tapped" item="outside"><action type="zoomtoobject" actor="sign"/></rule>)");
  auto view = MakeLevelView();
  SceneObject::Create("Panorama")->AddComponent<test::FakePanorama>();
  auto* layerObject = SceneObject::Create("Clouds", nullptr, true);
  auto* layer = layerObject->AddComponent<test::FakeParallax>();
  auto* strip = SceneObject::Create("Strip", layerObject, true);
  layer->panel = strip;
  Ui("bird", strip)->rect()->anchoredPosition = {300, 100};
  // Under no parallax layer, so there is nothing to scroll for it. The scale must stay at 1 as
  // well: the zoom is dropped as a whole and not done by half.
  Ui("sign")->rect()->anchoredPosition = {40, 40};

  Tap("outside");
  run.Step(50);
  EXPECT_EQ(view.scaler->scaleFactor, 1.f);
  EXPECT_EQ(strip->rect()->anchoredPosition, (Vec2{0, 0}));

  Tap();
  run.Step(50);
  EXPECT_GT(view.scaler->scaleFactor, 1.4f);
  // Towards (-x, -y) with y held to the layer's freedom of 20; the main view stays.
  EXPECT_NEAR(strip->rect()->anchoredPosition.x, -300, 1);
  EXPECT_NEAR(strip->rect()->anchoredPosition.y, -20, 1);
  // Even though the main view has a scroll view of its own, in a panorama only the layer's strip
  // is moved.
  EXPECT_EQ(view.content->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(ActionsTest, ZoomAndShakeWithoutTheirViewAreLoggedNoOps) {
  Start(R"(<rule event="tapped" item="trigger"><action type="zoomrect" width="5"/>
             <action type="shakedisplay"/></rule>)");
  // A canvas with a scaler but no scroll view or art: enough to be zoomed by mistake, which the
  // unchanged scale rules out.
  auto* canvas = SceneObject::Create("LevelCanvas", nullptr, true);
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  LogCapture log;
  Tap();
  run.Step(10);
  EXPECT_EQ(scaler->scaleFactor, 1.f);
  EXPECT_TRUE(log.Contains("GamePlayManager : no zoom without"));
  EXPECT_TRUE(log.Contains("GamePlayManager : no \"LevelPanel\" to shake"));
}

struct RouteCase {
  std::vector<std::string> route;
  std::string target;
  int stepAfter;
  // A negative value means the last scene of the game, whose index is known only at run time.
  int level;
  std::string name;
};

class OpenTargetTest : public ActionsTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(OpenTargetTest, FinishesTheSceneAndGoesOn) {
  const auto& c = GetParam();
  // The first rule names no item, so it answers a tap on any actor, and that actor is the location
  // to open.
  auto& m = Start(R"(<rule event="tapped"><action type="opentarget"/></rule>
                     <rule event="didSceneCompleted"><action type="setflag" actor="done"/></rule>)");
  run.OnRoute("s0");
  app->route = c.route;
  app->lastPlayed = 3;
  // The scene change stops every sequence of the manager, the calling one too.
  app->onMove = [&m] { m.StopSequences(); };
  Tap(c.target);
  run.Step(2);
  // Stops the test here if there was no move, since the lines below read the first one.
  ASSERT_EQ(app->moves.size(), 1u);
  EXPECT_EQ(app->moves[0].level, c.level < 0 ? HelpFunctions::GetSceneCountInGame() - 1 : c.level);
  EXPECT_EQ(app->moves[0].name, c.name);
  EXPECT_EQ(app->step, c.stepAfter);
  // The level after the last played one: 3 + 1.
  EXPECT_EQ(app->maxPlayed, 4);
  EXPECT_EQ(HelpFunctions::GetStarsForLevel("Attic"), 1);
  // The callback has stopped the very sequence that asked for the move. Nothing may be left
  // running, and nothing may have started again after it.
  EXPECT_EQ(m.runningSequences(), 0);
}

// In the first case the target is the next step of the route, so the step goes from 0 to 1.
// "Cellar" is not on the route: it opens all the same, but the step stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Route, OpenTargetTest,
    ::testing::Values(RouteCase{{"Attic", "Library"}, "Library", 1, 1, "Library"},
                      RouteCase{{"Attic", "Library"}, "Cellar", 0, 1, "Cellar"},
                      // the last step: the route ends and the loading screen follows
                      RouteCase{{"Attic"}, "Library", 1, -1, ""}));

TEST_F(ActionsTest, MessageOnMapShowsOneBubblePerMessage) {
  auto& m = Start("");
  run.LoadScene("MainMenu", 1);
  // The app made by Start belonged to the scene before, so the map scene needs one of its own.
  app = SceneObject::Create("App")->AddComponent<test::FakeApp>();
  Ui("pin");
  GPAction message(GPAction::AT_MessageOnMap, std::string("pin"), GPAction::ST_None, 0);
  message.message = "New place";
  m.DoAction(GPAct(message, ""), "Attic");
  // The same message again, before any frame has passed: the count of one bubble has to hold even
  // for two requests made back to back.
  m.DoAction(GPAct(message, ""), "Attic");
  run.Step(2);
  ASSERT_EQ(app->bubbles.size(), 1u);
  EXPECT_EQ(app->bubbles[0].name, "New place");
  EXPECT_EQ(app->bubbles[0].arrow, ScriptApp::BubbleArrow::centerTop);
}

struct LogicFlags : Component {
  // Held inside the component that owns the registration, so the flags live as long as their owner
  // does.
  PlayFlags flags;
};

TEST_F(ActionsTest, PanelViewRepositoryAndScreenActionsReachTheirTargets) {
  Start(R"(<rule event="tapped" item="trigger">
             <action type="opacity" actor="lamp" alpha="0.4" duration="0"/>
             <action type="setimagehint" actor="Images/Attic/lamp"/>
             <action type="scrolltoitem" actor="lamp"/><action type="zoomout" duration="1.5"/>
             <action type="torepo" actor="key"/><action type="lockscreen"/></rule>
           <rule event="tapped" item="off"><action type="clearimagehint"/>
             <action type="unlockscreen"/><action type="zoomout"/></rule>
           <rule event="tapped" item="timer"><action type="stopscenetimer"/></rule>)");
  auto* lamp = Ui("lamp");
  auto* image = Picture(*lamp);
  auto* hud = SceneObject::Create("GameButtonsPanel")->AddComponent<test::FakeHud>();
  auto* view = SceneObject::Create("View")->AddComponent<test::FakeZoomView>();
  SceneObject::Create("Items", &view->gameObject(), true)->setTag("Items");
  auto* logic = SceneObject::Create("Logic")->AddComponent<LogicFlags>();
  GameLogicRegistry::Register(GameLogicRegistry::Slot::Find, *logic, logic->flags);
  auto* wall = Wall();
  Tap();
  // An opacity with duration 0 still gets a few frames here to reach its value.
  run.Step(3);
  EXPECT_NEAR(image->color.a, 0.4f, 1e-4);
  EXPECT_EQ(hud->image, "Images/Attic/lamp");
  EXPECT_EQ(hud->scrolledTo, lamp);
  EXPECT_EQ(view->zoomOuts, std::vector<float>{1.5f});
  EXPECT_EQ(play.toRepo, std::vector<std::string>{"key"});
  // Locking the screen is three things at once: the wall goes up, clicks are no longer counted and
  // the score timer pauses. Unlocking has to undo each of them.
  EXPECT_TRUE(wall->activeSelf());
  EXPECT_TRUE(logic->flags.ignoreClickCounting);
  EXPECT_TRUE(logic->flags.pauseScoreTimer);
  Tap("off");
  run.Step();
  EXPECT_EQ(hud->image, "");
  EXPECT_FALSE(wall->activeSelf());
  EXPECT_FALSE(logic->flags.ignoreClickCounting);
  EXPECT_FALSE(logic->flags.pauseScoreTimer);
  EXPECT_EQ(view->zoomOuts, (std::vector<float>{1.5f, -1.f}));  // no duration: at once
  // Comes after the unlock, so the flags start out cleared. Stopping the timer may pause the score
  // only, without the other two parts of a lock.
  Tap("timer");
  run.Step();
  EXPECT_TRUE(logic->flags.pauseScoreTimer);
  EXPECT_FALSE(logic->flags.ignoreClickCounting);
  EXPECT_FALSE(wall->activeSelf());
}

}  // namespace
}  // namespace hr
