/*
 * Turns small XML snippets into keypoint lists and checks each field the reader fills in:
 * durations, targets, start values, pictures and sounds. Read calls CreateKeyPointList on a probe
 * item whose start position is fixed at (100, 200), so expected targets can be worked out by hand.
 * The list has one entry more than the element has child elements, because entry 0 describes the
 * element itself. The last tests cover input that is skipped or refused and the text form of a
 * keypoint.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "platform/base/Log.h"
#include "tests/scripting/ScriptFixture.h"
#include "tests/scripting/StoryFakes.h"

namespace hr {
namespace {

class KeypointReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These variables are what '#speed' and '#late' in the snippets refer to; the file is written
    // before the manager and the AppController exist.
    disk.WriteResource("Images/Map/gamemap.xml",
                       "<gamemap><vars speed='2' late='6' step='#nothing'/></gamemap>");
    run.StartManager();
    SceneObject::Create("Controller")->AddComponent<AppController>();
  }
  // The keypoints of an `object` element read with the start position (100, 200).
  std::vector<Keypoint> Read(const std::string& xml) {
    auto* probe = test::Animated("probe", "<r/>");
    // Overrides the position the probe got on creation, since x and y are counted from the start
    // position.
    probe->startPosition = {100, 200, 0};
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    return probe->CreateKeyPointList(doc.first_child());
  }

  test::ScriptDisk disk;
  test::ScriptRun run{disk};
};

TEST_F(KeypointReaderTest, DurationsFollowTheRunningSumAndTheTimeForms) {
  struct Case {
    const char* xml;
    std::vector<float> durations;  // of keypoints 1..n
    std::vector<bool> fixed;
    std::vector<int> order;
  };
  // An absolute time becomes the difference to the running sum: dt 1 followed by time 5 lasts 5 -
  // 1 = 4, and time 5 followed by time 3 gives -2. Pairs, "wait" and a keypoint without any time
  // are not fixed. In these rows order numbers the keypoints that have a time attribute from 1,
  // and the others get 0.
  const Case cases[] = {
      {"<object><a dt='1'/></object>", {1}, {true}, {0}},
      {"<object><a time='2'/><b time='5'/></object>", {2, 3}, {true, true}, {1, 2}},
      {"<object><a dt='1'/><b time='5'/></object>", {1, 4}, {true, true}, {0, 1}},
      {"<object><a time='5'/><b time='3'/></object>", {5, -2}, {true, true}, {1, 2}},
      {"<object><a time='0,4'/></object>", {4}, {false}, {1}},
      {"<object><a time='0,#hold'/></object>", {30}, {false}, {1}},
      {"<object><a time='wait'/><b time='2'/></object>", {0, 2}, {false, true}, {1, 2}},
      {"<object><a/><b time='1'/></object>", {0, 1}, {false, true}, {0, 1}},
      // A pair leaves the sum alone; a later absolute time counts from the last one.
      {"<object><a time='1'/><b time='0,9'/><c time='4'/></object>",
       {1, 9, 3},
       {true, false, true},
       {1, 2, 3}},
      // Gamemap variables: one-part times and "dt"; an unknown name stays as written.
      {"<object><a dt='#speed'/><b time='#late'/></object>", {2, 4}, {true, true}, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    auto list = Read(c.xml);
    ASSERT_EQ(list.size(), c.durations.size() + 1);
    // Entry 0 is the element's own start state: no duration and fixed, whatever its children say.
    EXPECT_EQ(list[0].deltaTime, 0);
    EXPECT_TRUE(list[0].isFixed);
    for (size_t i = 0; i < c.durations.size(); ++i) {
      EXPECT_FLOAT_EQ(list[i + 1].deltaTime, c.durations[i]) << i;
      EXPECT_EQ(list[i + 1].isFixed, c.fixed[i]) << i;
      EXPECT_EQ(list[i + 1].order, c.order[i]) << i;
    }
  }
}

TEST_F(KeypointReaderTest, TargetsFollowTheGivenCoordinatesAndOffsets) {
  struct Case {
    const char* attributes;
    Vec3 pos;
    int dx, dy;
  };
  // Given x and y are added to the start, with y turned round: 100 + 10 = 110 and 200 - 10 = 190.
  // An absent coordinate is -1 beside an absolute one and 0 beside an offset. Offsets stay
  // relative, win over x and y, and set the flag of their axis.
  const Case cases[] = {
      {"", Keypoint::kNoMove, 0, 0},
      {"x='10'", {110, -1, 0}, 0, 0},
      {"y='10'", {-1, 190, 0}, 0, 0},
      {"x='10' y='10'", {110, 190, 0}, 0, 0},
      {"dx='10'", {10, 0, 0}, 1, 1},
      {"dx='10' y='10'", {10, 190, 0}, 1, 0},
      {"dy='10'", {0, -10, 0}, 1, 1},
      {"dy='10' x='10'", {110, -10, 0}, 0, 1},
      {"dx='10' dy='10' x='5' y='5'", {10, -10, 0}, 1, 1},
      {"dx='-1' dy='1'", Keypoint::kNoMove, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto list = Read(std::string("<object><k dt='1' ") + c.attributes + "/></object>");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].pos, c.pos);
    EXPECT_EQ(list[1].isDeltaDistanceX, c.dx);
    EXPECT_EQ(list[1].isDeltaDistanceY, c.dy);
  }
}

TEST_F(KeypointReaderTest, TheElementItselfIsTheStart) {
  // With both sound attributes given, soundloop wins. The doubled extension checks that each
  // ".png" is taken off the picture, not just the last.
  auto placed = Read(
      "<object x='10' y='20' rotate='30' scale='2' alpha='0.5' soundloop='wind' "
      "sound='bell' volume='0.4'><k rotate='30' image='Story/cat.png.png'/>"
      "</object>");
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].pos, (Vec3{110, 180, 0}));
  EXPECT_EQ(placed[0].rotate, 30);   // as written
  EXPECT_EQ(placed[1].rotate, -30);  // a turn clockwise
  EXPECT_EQ(placed[0].scale, 2);
  EXPECT_EQ(placed[0].alpha, 0.5f);
  EXPECT_EQ(placed[0].sound, "wind");
  EXPECT_TRUE(placed[0].isLoopSound);
  EXPECT_FLOAT_EQ(placed[0].soundVolume, 0.4f);
  EXPECT_EQ(placed[1].image, "Story/cat");
  // -1 marks a scale or alpha that the child does not give.
  EXPECT_EQ(placed[1].scale, -1);
  EXPECT_EQ(placed[1].alpha, -1);

  EXPECT_EQ(Read("<object/>")[0].pos, Keypoint::kNoMove);
  EXPECT_EQ(Read("<object x='10'/>")[0].pos, (Vec3{110, -1, 0}));
  // An aligned or linked object starts at zero, and for the aligned one even a given x is ignored.
  EXPECT_EQ(Read("<object alignobject='down' x='10'/>")[0].pos, (Vec3{0, 0, 0}));
  EXPECT_EQ(Read("<object linkedMapName='Boat'/>")[0].pos, (Vec3{0, 0, 0}));
}

TEST_F(KeypointReaderTest, ChildrenThatAreNotElementsAreSkippedWithALine) {
  LogCapture capture;
  // The loose text forms nodes of its own between the elements. Two keypoints plus the element
  // itself make three entries, so the text must not count.
  auto list = Read("<object>stray<k dt='1'/>text<k dt='2'/></object>");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].deltaTime, 2);
  EXPECT_TRUE(capture.Contains("a keypoint that is not an element is skipped"));
}

TEST_F(KeypointReaderTest, ANumberThatDoesNotParseLeavesNothingToPlay) {
  LogCapture capture;
  auto* a = test::Animated("broken", "<object><k dt='soon'/></object>");
  // One bad number empties the whole list, including entry 0, and Initialize then answers false.
  EXPECT_TRUE(a->keypointsList.empty());
  EXPECT_FALSE(a->Initialize());
  EXPECT_TRUE(capture.Contains("In: broken error: \"dt\" is not a number: soon"));
  // NaN is refused like a word, although common number parsers accept it.
  EXPECT_TRUE(test::Animated("nan", "<object><k dt='NaN'/></object>")->keypointsList.empty());
}

TEST_F(KeypointReaderTest, TheTextFormNamesEveryField) {
  // The arguments follow the order of the printed fields. Truth values print as "True", the offset
  // flags as numbers, and 0.8f in its short form.
  Keypoint k(1.5f, 2, 0.5f, {3, 4, 0}, 1, 0, true, 2, -30, "a", "b", true, 0.8f);
  EXPECT_EQ(k.ToString(),
            "deltaTime: 1.5; scale: 2; alpha:0.5; pos: (3, 4, 0); isDeltaDistanceX: 1; "
            "isDeltaDistanceY: 0; isFixed: True; order: 2; rotate: -30; image: a; sound: b; "
            "isLoopSound: True; soundVolume: 0.8");
}

}  // namespace
}  // namespace hr
