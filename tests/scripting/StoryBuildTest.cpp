/*
 * Checks how a story script's XML becomes scene objects on the panel. The tests pass a script to
 * story.Play, then look at the elements handed to the player, at the counters of that player and
 * at the captured log. Built gives the player's own list, which the builder fills in script order,
 * so elements are addressed by index. Covered are the numbering and skipping of elements, their
 * layout, texts and colours, script variables, the canvas set-up, and the cases in which a script
 * ends early or is not started.
 */
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/GUIParameters.h"
#include "core/GameLogicRegistry.h"
#include "core/HelpFunctions.h"
#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "tests/scripting/StoryFixture.h"

namespace hr {
namespace {

class StoryBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    story.Start();
    story.Enter("PreMenu");
  }
  // A reference to the player's own list and no copy, so a test can also clear it between two
  // scripts.
  std::vector<SceneObject*>& Built() { return story.player->elements; }
  SceneObject* Named(const std::string& name) {
    for (auto* o : Built())
      if (o->name() == name) return o;
    return nullptr;
  }
  // Dereferenced without a check, so it may be used only on objects that carry the controller.
  static AnimatedItemController& Anim(SceneObject* o) {
    return *o->GetComponent<AnimatedItemController>();
  }
  static Text& TextOf(SceneObject* o) { return *o->GetComponentInChildren<Text>(true); }

  test::ScriptDisk disk;
  test::StoryRun story{disk};
};

// The number counts object elements in file order, also those inside a group, and a skipped one
// uses up its number too. The empty second object is 1, so the text after it gets 2; the last
// picture gets 10, although just eight elements are built. The number in a "skipped" message is
// the same count.
TEST_F(StoryBuildTest, ElementsAreNumberedInFileOrderCountingTheSkippedOnes) {
  disk.WriteResource("Images/Anim/Fire/Fire.xml",
                     "<frames><Frame FrameName='f1' FrameDelay='10'/>"
                     "<Frame FrameName='f2' FrameDelay='20'/></frames>");
  // The linked object has to be in the scene and active before the script is built; "Ghost" shows
  // what happens otherwise.
  SceneObject::Create("Boat", nullptr, true)->AddComponent<AnimatedItemController>();
  LogCapture capture;
  // The folder name is what lets image="clue" be found as Images/attic/clue.
  story.Panel().folderName = "attic/";
  story.Play(R"(<story><script eventName="intro"/>
      <object image="pic"/>
      <object/>
      <object text="Story/hello_key.txt"/>
      <object image="pic" text="caption"/>
      <group><object image="Logo/title_lcl.png" text="ignored"/></group>
      <object animation="Images/Anim/Fire"/>
      <object animation="Anim/Name_Game_lcl"/>
      <object linkedMapName="Boat"/>
      <object linkedMapName="Ghost"/>
      <object image="pic" alpha="lots"/>
      <object image="clue"/>
    </story>)");
  struct Expected {
    const char* name;
    const char* tag;
    int number;
  };
  const Expected expected[] = {
      {"pic", "image", 0},      {"hello_key", "text", 2}, {"pic", "imageWithText", 3},
      {"title_lcl", "name", 4}, {"Fire", "image", 0},     {"Name_Game_lcl", "name", 6},
      {"Boat", "", 7},          {"clue", "image", 10},
  };
  ASSERT_EQ(Built().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(Built()[i]->name(), expected[i].name);
    EXPECT_EQ(Built()[i]->tag(), expected[i].tag);
    EXPECT_EQ(Anim(Built()[i]).objectIndex, expected[i].number);
  }
  EXPECT_TRUE(
      capture.Contains("element 8 skipped: \"linkedMapName\" names no active object: Ghost"));
  EXPECT_TRUE(capture.Contains("element 9 skipped: \"alpha\" is not a number: lots"));
  EXPECT_EQ(story.player->scriptName, "intro");
  EXPECT_EQ(story.player->starts, 1);

  // The kind flags, the frames, the linked object's loops.
  EXPECT_TRUE(Anim(Built()[0]).isImage);
  EXPECT_TRUE(Anim(Built()[1]).isText);
  EXPECT_TRUE(Anim(Built()[2]).isImageWithText);
  EXPECT_FALSE(Anim(Built()[2]).isImage);
  EXPECT_TRUE(Anim(Built()[3]).isImage);
  EXPECT_EQ(TextOf(Built()[2]).text, "caption");
  auto& fire = Anim(Built()[4]);
  // An element played from frames is none of the three kinds, so code that branches on these flags
  // must handle it apart.
  EXPECT_FALSE(fire.isImage || fire.isText || fire.isImageWithText);
  ASSERT_EQ(fire.animationSpritesList.size(), 2u);
  // Frame names are taken relative to the animation's folder, and the delays stay in step with the
  // sprites by index.
  EXPECT_EQ(fire.animationSpritesList[1].path, "Images/Anim/Fire/f2");
  EXPECT_EQ(fire.frameDelayList, (std::vector<int>{10, 20}));
  EXPECT_TRUE(Anim(Built()[5]).animationSpritesList.empty());
  // Linking turns both loop flags off.
  EXPECT_FALSE(Anim(Built()[6]).isLooped);
  EXPECT_FALSE(Anim(Built()[6]).isLoopedAnimation);
  EXPECT_TRUE(Anim(Built()[6]).isImage);
  // A picture found under the level's folder, at its own size.
  EXPECT_EQ(Built()[7]->GetComponent<UIImage>()->sprite.path, "Images/attic/clue");
  EXPECT_NEAR(Built()[0]->rect()->size().x, 4, 1e-3);
  EXPECT_NEAR(Built()[0]->rect()->size().y, 2, 1e-3);
}

// A frame list that is broken or holds a bad delay costs its own element, with the reason logged,
// and building goes on. A frame list that does not exist is no fault. The paths here lack the
// "Images/" that the test above writes; both forms lead below that folder.
TEST_F(StoryBuildTest, AFaultyFrameListSkipsOnlyItsElement) {
  disk.WriteResource("Images/Anim/Bad/Bad.xml", "<frames><Frame FrameName='f1'");
  disk.WriteResource("Images/Anim/Slow/Slow.xml",
                     "<frames><Frame FrameName='f1' FrameDelay='soon'/></frames>");
  LogCapture capture;
  story.Play(
      "<story><object animation='Anim/Bad'/><object animation='Anim/Slow'/>"
      "<object animation='Anim/Missing'/><object image='pic'/></story>");
  // Of four elements the first two are skipped, so index 0 is the one numbered 2.
  ASSERT_EQ(Built().size(), 2u);
  EXPECT_TRUE(capture.Contains("element 0 skipped: In: Images/Anim/Bad/Bad error: "));
  EXPECT_TRUE(
      capture.Contains("element 1 skipped: In: Images/Anim/Slow/Slow error: "
                       "\"FrameDelay\" is not a whole number: soon"));
  // Without a frame list the element stays a picture of its template, with its own number.
  EXPECT_EQ(Anim(Built()[0]).objectIndex, 2);
  EXPECT_TRUE(Anim(Built()[0]).animationSpritesList.empty());
  EXPECT_EQ(Built()[1]->name(), "pic");
}

// The box is turned into anchors as fractions of the panel. For "down,right" the right edge is 800
// - 40 = 760 and the left one 760 - 200 = 560; the bottom is 30 and the top 130. "down" or "up"
// alone spans the full width, and "up" ignores the bottom offset. "middle" puts the box in the
// upper left corner without any offset.
TEST_F(StoryBuildTest, AlignedElementsTakeTheirBoxInThePanel) {
  struct Case {
    const char* align;
    Vec2 min, max;
  };
  // Panel 800 x 600; element 200 x 100; 30 from the bottom, 20 from the left, 40 from the right.
  const Case cases[] = {
      {"down", {0, 30.f / 600}, {1, 130.f / 600}},
      {"up", {0, 500.f / 600}, {1, 1}},
      {"down,right", {560.f / 800, 30.f / 600}, {760.f / 800, 130.f / 600}},
      {"down,left", {20.f / 800, 30.f / 600}, {220.f / 800, 130.f / 600}},
      {"middle", {0, 500.f / 600}, {200.f / 800, 1}},
  };
  std::string xml = "<story>";
  for (const auto& c : cases)
    xml += std::string(
               "<object image='pic' width='200' height='100' offsetbottom='30' "
               "offsetleft='20' offsetright='40' scale='0.5' alignobject='") +
           c.align + "'/>";
  story.Play(xml + "<object image='pic' alignobject='down' width='200'/></story>");
  ASSERT_EQ(Built().size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].align);
    auto* r = Built()[i]->rect();
    EXPECT_NEAR(r->anchorMin.x, cases[i].min.x, 1e-6);
    EXPECT_NEAR(r->anchorMin.y, cases[i].min.y, 1e-6);
    EXPECT_NEAR(r->anchorMax.x, cases[i].max.x, 1e-6);
    EXPECT_NEAR(r->anchorMax.y, cases[i].max.y, 1e-6);
    // With no offsets the anchors alone make the box, so it follows the panel when that is
    // resized.
    EXPECT_EQ(r->offsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(r->offsetMax(), (Vec2{0, 0}));
    EXPECT_EQ(r->pivot, (Vec2{0.5f, 0.5f}));
    // The scale goes to the object and does not shrink the box computed above.
    EXPECT_EQ(r->localScale().x, 0.5f);
  }
  // A width without a height leaves the size alone and the box has no height.
  auto* r = Built().back()->rect();
  EXPECT_EQ(r->anchorMin.y, r->anchorMax.y);
}

// The anchors are divided by the panel's size, and a zero there would give infinity or NaN, which
// then spreads through the whole layout.
TEST_F(StoryBuildTest, APanelOfNoSizeNeverDividesByZero) {
  story.Panel().rect()->sizeDelta = {0, 0};
  story.Play(
      "<story><object image='pic' width='200' height='100' alignobject='down,right'/>"
      "<object image='pic'/></story>");
  ASSERT_EQ(Built().size(), 2u);
  for (auto* o : Built()) {
    auto* r = o->rect();
    for (float v : {r->anchorMin.x, r->anchorMin.y, r->anchorMax.x, r->anchorMax.y})
      EXPECT_TRUE(std::isfinite(v));
  }
}

// Words in the alignment are looked for one by one and are case-exact. An axis that is not named
// is centred: "left" gives MiddleLeft and "Left" gives MiddleCenter. When both sides are named, as
// in "top,left,right,bottom", right and bottom win.
TEST_F(StoryBuildTest, TextsTakeTheirAnchorColourFontSizeAlphaAndShadow) {
  struct Case {
    const char* alignment;  // nullptr: no attribute
    TextAnchor anchor;
  };
  const Case cases[] = {
      {nullptr, TextAnchor::MiddleCenter}, {"top,left,right,bottom", TextAnchor::LowerRight},
      {"Left", TextAnchor::MiddleCenter},  {"upper left top", TextAnchor::UpperLeft},
      {"bottom", TextAnchor::LowerCenter}, {"left", TextAnchor::MiddleLeft},
  };
  std::string xml = "<story>";
  for (const auto& c : cases)
    xml += std::string(
               "<object text='k' textcolor='Colours/#FF0000.png' alpha='0.25' "
               "fontsize='30' shadow='0.75' textoffsetleft='5' textoffsettop='7'") +
           (c.alignment ? std::string(" alignment='") + c.alignment + "'" : "") + "/>";
  LogCapture capture;
  story.Play(xml +
             "<object text='plain' textcolor='reddish'/><object text='k' fontsize='big'/>"
             "</story>");
  // The extra one is the text with the unreadable colour, which keeps the template's. The text
  // with fontsize='big' is not built at all: a bad number skips the element, a bad colour does
  // not.
  ASSERT_EQ(Built().size(), std::size(cases) + 1);
  EXPECT_TRUE(capture.Contains("\"textcolor\" is not a colour: reddish; the template's stays"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].alignment ? cases[i].alignment : "none");
    auto& t = TextOf(Built()[i]);
    EXPECT_EQ(t.alignment, cases[i].anchor);
  }
  auto* o = Built()[0];
  auto& t = TextOf(o);
  EXPECT_EQ(t.color, (Color{1, 0, 0, 1}));
  // The element's alpha goes to the canvas group, so it fades the whole element; the text's own
  // colour stays at alpha 1.
  EXPECT_EQ(o->GetComponent<CanvasGroup>()->alpha, 0.25f);
  // The font size is the upper limit of the automatic fit, so a long text may be shown smaller.
  EXPECT_EQ(t.resizeTextMaxSize, 30);
  auto* shadow = o->GetComponent<Shadow>();
  EXPECT_NEAR(shadow->effectColor.r, 16.f / 255, 1e-6);
  // The attribute sets the shadow's alpha alone.
  EXPECT_EQ(shadow->effectColor.a, 0.75f);
  EXPECT_EQ(o->rect()->offsetMin(), (Vec2{5, 0}));
  // The y axis points up, so a top offset of 7 pulls the upper edge down to -7.
  EXPECT_EQ(o->rect()->offsetMax(), (Vec2{0, -7}));
  // Without the attributes (or with a colour that does not read): the template's colour at full
  // alpha, size 24, its own shadow.
  auto* plain = Built().back();
  EXPECT_NEAR(TextOf(plain).color.r, 0x12 / 255.f, 1e-6);
  EXPECT_EQ(TextOf(plain).color.a, 1);
  EXPECT_EQ(TextOf(plain).resizeTextMaxSize, 24);
  EXPECT_NEAR(plain->GetComponent<Shadow>()->effectColor.a, 0x40 / 255.f, 1e-6);
}

// "textcolor" reads every HTML colour, after its folder and extension are taken away; the text's
// alpha is 1 whatever the colour says.
TEST_F(StoryBuildTest, TextColoursReadEveryHtmlForm) {
  struct Case {
    const char* value;
    Color colour;  // what the text shows; the template's when the value does not read
  };
  // The colour expected when a value does not read. Its alpha is 1 because the text's alpha is set
  // to 1 in that case too.
  const Color kTemplate{0x12 / 255.f, 0x34 / 255.f, 0x56 / 255.f, 1};
  // Short forms double each digit, so the 8 in "#F80" becomes 0x88. Forms with a fourth part are
  // read, but that alpha is dropped: "#F808" shows the same as "#F80". Names ignore case. Two or
  // five digits, or a letter outside the hex range, make the value unreadable.
  const Case cases[] = {{"#F80", {1, 0x88 / 255.f, 0, 1}},
                        {"#F808", {1, 0x88 / 255.f, 0, 1}},
                        {"#ff8000", {1, 0x80 / 255.f, 0, 1}},
                        {"#FF800040", {1, 0x80 / 255.f, 0, 1}},
                        {"Colours/#00FF00.png", {0, 1, 0, 1}},
                        {"Red", {1, 0, 0, 1}},
                        {"Images/lightblue.png", {0xAD / 255.f, 0xD8 / 255.f, 0xE6 / 255.f, 1}},
                        {"grey", {0x80 / 255.f, 0x80 / 255.f, 0x80 / 255.f, 1}},
                        {"#F8", kTemplate},
                        {"#GG0000", kTemplate},
                        {"#12345", kTemplate},
                        {"reddish", kTemplate},
                        {"", kTemplate}};
  std::string xml = "<story>";
  for (const auto& c : cases) xml += std::string("<object text='k' textcolor='") + c.value + "'/>";
  story.Play(xml + "</story>");
  ASSERT_EQ(Built().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].value);
    const Color got = TextOf(Built()[i]).color;
    EXPECT_NEAR(got.r, cases[i].colour.r, 1e-6);
    EXPECT_NEAR(got.g, cases[i].colour.g, 1e-6);
    EXPECT_NEAR(got.b, cases[i].colour.b, 1e-6);
    EXPECT_EQ(got.a, 1);
  }
}

// A variable is looked up in the level's description once that has been read, and in the catalogue
// otherwise; a name that neither has gives an empty text.
TEST_F(StoryBuildTest, ScriptVariablesComeFromTheDescriptionElseTheCatalogue) {
  story.WriteLevel("", "<level><scene name='attic'/><vars hero='attic_hero' line='Line'/></level>");
  auto& builder = story.Panel();
  EXPECT_EQ(builder.GetScriptVar("hero"), "pic");  // no description read yet: the catalogue
  EXPECT_EQ(builder.GetScriptVar("place"), "Hall");
  EXPECT_EQ(builder.GetScriptVar("nowhere"), "");
  story.app().levelToLoad = 2;
  builder.GetFilepathPrescriptInScene();  // reads the description
  // The description's value now hides the catalogue's "pic".
  EXPECT_EQ(builder.GetScriptVar("hero"), "attic_hero");
  EXPECT_EQ(builder.GetScriptVar("nowhere"), "");

  // Drops the description again, so "#hero#" below resolves to the catalogue's "pic".
  builder.xmlDocScene.reset();
  story.Play(
      "<story><object image='#hero#'/><object text='#place'/><object image='#none'/>"
      "</story>");
  ASSERT_EQ(Built().size(), 3u);
  EXPECT_EQ(Built()[0]->GetComponent<UIImage>()->sprite.path, "Images/pic");
  EXPECT_EQ(Built()[1]->name(), "Hall");
  // A variable without a value empties the path but does not skip the element, unlike an object
  // written without any content.
  EXPECT_EQ(Built()[2]->name(), "");
}

// Width and height are a wish that is fitted to the screen. At aspect 2 the height becomes 1600 /
// 2 = 800 in place of 1000 and the canvas matches by height. At aspect 1.5 the width would allow
// 1066, so the written 1000 stays and the canvas matches by width.
TEST_F(StoryBuildTest, TheScriptElementSetsTheBackdropTheNameAndTheCanvas) {
  story.Enter("Attic");
  auto* gui = SceneObject::Create("Screen")->AddComponent<GUIParameters>();
  story.Panel();
  // Added to the builder's object before Play, since the counters must see the calls made while
  // the script element is read.
  auto* bars = story.builder->gameObject().AddComponent<test::FakeBars>();
  gui->aspect = 2;
  story.Play(
      "<story><script blurStyle='dark' blurAlpha='0.6' width='1600' height='1000'/>"
      "<object image='pic'/></story>");
  auto* backdrop = story.backdrop->GetComponent<UIImage>();
  // The dark style gives black, and blurAlpha becomes its alpha.
  EXPECT_EQ(backdrop->color, (Color{0, 0, 0, 0.6f}));
  // A script that does not ask for cinematic puts the bars away; the second one below asks for it
  // and brings them up.
  EXPECT_EQ(bars->deactivated, 1);
  auto* scaler = story.canvas->GetComponent<CanvasScaler>();
  EXPECT_EQ(scaler->referenceResolution, (Vec2{1600, 800}));  // the screen's proportions
  EXPECT_EQ(scaler->matchWidthOrHeight, 1);
  EXPECT_EQ(story.builder->rect()->sizeDelta, (Vec2{1600, 800}));
  // Half the size to the left and half up: -1600 / 2 and 800 / 2.
  EXPECT_EQ(story.builder->rect()->anchoredPosition, (Vec2{-800, 400}));

  gui->aspect = 1.5f;
  story.Play(
      "<story><script cinematic='yes' width='1600' height='1000'/><object image='pic'/>"
      "</story>");
  EXPECT_EQ(bars->activated, 1);
  EXPECT_EQ(scaler->referenceResolution, (Vec2{1600, 1000}));
  EXPECT_EQ(scaler->matchWidthOrHeight, 0);
}

TEST_F(StoryBuildTest, AScriptWithNothingToPlayEndsAtOnce) {
  LogCapture capture;
  story.Play("<story><script/><object/><object image='pic' scale='x'/></story>");
  EXPECT_TRUE(Built().empty());
  EXPECT_EQ(story.player->starts, 1);
  // The player is started and asked once whether all is over. Without that question an empty
  // script would never end, as no element is there to report its end.
  EXPECT_EQ(story.player->endChecks, 1);

  // A faulty script plays nothing of what parsed before its fault: an element cut off there
  // would wait for good. It ends at once, as a script with nothing to play does.
  int checks = 1;
  // Three kinds of fault: a tag that breaks off, a file that stops inside an element, and a byte
  // that is not valid UTF-8. Each has a good picture before the fault, which must not be built
  // either.
  for (const char* faulty : {"<story><object image='pic'/><broken",
                             "<story><object image='pic'><k time='0,1'/><k time='wait'/>",
                             "<story><object image='pic'/><object text='caf\xE9'/></story>"}) {
    SCOPED_TRACE(faulty);
    capture.Clear();
    story.Play(faulty);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "In: Story/test error: line 1, column "));
    EXPECT_TRUE(Built().empty());
    // The count runs on over the loop, so each faulty script must add exactly one check.
    EXPECT_EQ(story.player->endChecks, ++checks);
  }
}

// Taps never release a wait: only another element's hold does, once that element gets there. A
// wait that nothing releases is said with its place and its element ends before it.
TEST_F(StoryBuildTest, AWaitThatNothingCanReleaseEndsItsElement) {
  struct Case {
    const char* name;
    const char* objects;
    std::vector<size_t> keypoints;  // per element, once built
    int cut;                        // elements said to end early
  };
  const Case cases[] = {
      {"trailing wait", "<object image='a'><k dt='1'/><k time='wait'/></object>", {2}, 1},
      {"missing hold", "<object image='a'><k time='wait'/><k dt='1'/></object>", {1}, 1},
      {"its own hold", "<object image='a'><k time='0,1'/><k time='wait'/></object>", {2}, 1},
      {"released",
       "<object image='a'><k time='wait'/></object><object image='b'><k time='0,1'/></object>",
       {2, 2},
       0},
      {"each waits for the other",
       "<object image='a'><k time='wait'/><k time='0,1'/></object>"
       "<object image='b'><k/><k time='0,1'/></object>",
       {1, 1},
       2},
      {"a chain",
       "<object image='a'><k time='wait'/></object>"
       "<object image='b'><k time='wait'/><k time='0,1'/></object>"
       "<object image='c'><k time='0,2'/></object>",
       {2, 3, 2},
       0}};
  story.Panel();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied by hand, so that the sizes below speak of this case's script alone.
    Built().clear();
    LogCapture capture;
    story.Play(std::string("<story>") + c.objects + "</story>");
    ASSERT_EQ(Built().size(), c.keypoints.size());
    for (size_t i = 0; i < Built().size(); ++i)
      EXPECT_EQ(Anim(Built()[i]).keypointsList.size(), c.keypoints[i]) << i;
    EXPECT_EQ(capture.Count("waits for a release that no element gives"), c.cut);
  }
  LogCapture capture;
  Built().clear();
  // The line breaks are there for the place in the message: "a" opens on the third line behind two
  // spaces, so at column 3. Its wait is keypoint 2, counted from the start as 0.
  story.Play(
      "<story>\n<object image='x'/>\n  <object image='a'><k dt='1'/><k time='wait'/></object>"
      "</story>");
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "In: Story/test, line 3, column 3, element 1 \"a\": keypoint 2 "
                               "waits for a release that no element gives; it ends there"));
  story.Step(50);
  // The cut is what lets the element finish: once its one remaining keypoint is played it counts
  // as ended and no longer holds up the script.
  EXPECT_TRUE(Anim(Built()[1]).isEnded);
}

// SetupLoadscreen is called directly, with a path that leads to no file. The canvas is hidden, the
// player is never started and the path is emptied, so the missing script is not kept as the
// current one.
TEST_F(StoryBuildTest, WithoutAScriptALevelsPreScriptEndsAndTheZoomTutorialMayOpen) {
  story.Enter("Attic");
  auto* zoom = SceneObject::Create("ZoomInfoPanel")->AddComponent<test::FakeZoomTutorial>();
  auto& builder = story.Panel();
  builder.filepath = "Story/missing";
  builder.SetupLoadscreen();
  EXPECT_TRUE(zoom->waitBeforeSetup);
  EXPECT_FALSE(story.canvas->activeSelf());
  EXPECT_EQ(story.player->starts, 0);
  EXPECT_EQ(builder.filepath, "");
}

// The start screen's script is built in its first frame when its pictures are in already, else
// once they are decoded; a script played while they decode takes its place and is built once.
TEST_F(StoryBuildTest, AScriptChosenOnStartWaitsForItsPicturesUnlessAnotherIsPlayed) {
  disk.WriteResource("Images/Map/StartScript.xml", "<story><object image='pic'/></story>");
  // Loads the picture beforehand, which is why the element is expected right after Panel, with no
  // frame stepped.
  HelpFunctions::LoadPicturesAhead({"Images/pic"});
  story.Panel(true);
  ASSERT_EQ(Built().size(), 1u);

  // This picture is new on the disk and not loaded ahead, so its script may still be waiting when
  // the next one is played.
  auto big = disk.content() / "Resources/Images/Story/big.png";
  std::filesystem::create_directories(big.parent_path());
  ASSERT_TRUE(Resources::SavePng(Image(64, 64, Color32{1, 2, 3, 255}), big));
  disk.WriteResource("Images/Map/StartScript.xml", "<story><object image='Story/big'/></story>");
  story.Enter("PreMenu");
  story.Panel(true);
  story.Play("<story><object image='pic'/><object image='pic'/></story>");
  // Lets the decoding finish and then gives two frames, so that a start script still waiting would
  // have its chance to be built over the played one.
  Engine::resources->WaitForBackgroundLoads();
  story.Step(2);
  int played = 0;
  for (auto* o : Built()) played += o->name() == "pic";
  // Exactly two, as the played script has two pictures: it was neither lost nor built again when
  // the decoding ended.
  EXPECT_EQ(played, 2);
  EXPECT_LE(Built().size(), 3u);  // the start script's element only if it was in before the play
}

// Building on the map stores a mark under the current step's name, so the step has to be set
// before Play. On the start screen an open promotion holds back the start but not the building.
TEST_F(StoryBuildTest, OnTheMapABuiltScriptMarksItsStepAndTheStartScreenWaitsForThePromotion) {
  story.Enter("MainMenu");
  story.app().currentStep = "s1";
  story.Play("<story><object image='pic'/></story>");
  EXPECT_EQ(disk.prefs.GetInt("ShowOnMapPrescript_s1"), 1);

  story.Enter("PreMenu");
  story.Panel();
  story.player->promoOpen = true;
  story.Play("<story><object image='pic'/></story>");
  EXPECT_EQ(Built().size(), 1u);
  EXPECT_EQ(story.player->starts, 0);  // its Continue button starts the script
}

// Script coordinates count y downwards and the scene counts it upwards, so y='50' becomes -50.
// With a zoom of 1 a script unit is one unit of the panel, and dx='30' moves x from 100 to 130.
// The 50 frames cover the one keypoint of dt 1 with a few to spare.
TEST_F(StoryBuildTest, BuiltElementsPlayTheirKeypointsInScriptUnits) {
  story.Play("<story><object image='pic' x='100' y='50'><k dt='1' dx='30'/></object></story>");
  auto& a = Anim(Built()[0]);
  EXPECT_EQ(a.kZoom, 1);
  EXPECT_EQ(a.keypointsList.size(), 2u);
  story.Step(50);
  EXPECT_TRUE(a.isEnded);
  EXPECT_EQ(Built()[0]->rect()->anchoredPosition, (Vec2{130, -50}));
}

}  // namespace
}  // namespace hr
