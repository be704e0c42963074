/*
 * Checks which rule the manager picks for an event, an actor and a scene. The tests write global
 * and location rules as XML through Start, which puts them on a temporary disk and loads them into
 * m.rules and m.sceneRules, then compare the name that Answer gives. OnRoute changes a static of
 * the manager, so a step set in a test holds until that test sets another or its ScriptRun ends.
 * The last tests turn to the loading: what a damaged file reports, what it leaves loaded, and
 * whether the shipped rules read without an error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <random>
#include <sstream>

#include "platform/base/Log.h"
#include "tests/scripting/ScriptFixture.h"

namespace hr {
namespace {

// Which rule answers, by its name attribute; "-" for none.
std::string Answer(const GamePlayManager& m, Rule::EventType e, std::string_view actor,
                   std::string_view scene = "Attic") {
  const Rule* r = m.FindRuleFor(e, actor, scene);
  if (!r) return "-";
  // A rule without a name gives "?", so a nameless answer is not mistaken for no answer.
  return r->name.value_or("?");
}

class RuleLookupTest : public ::testing::Test {
 protected:
  // The location text becomes the file of the "attic" folder, loaded for the scene "Attic". Start
  // is called once a test, before any lookup.
  GamePlayManager& Start(const std::string& global, const std::string& location) {
    return run.StartInAttic(global, location);
  }
  test::ScriptDisk disk;
  // Declared after disk because it is built on a reference to it; members are destroyed in reverse
  // order, so the disk outlives the run.
  test::ScriptRun run{disk};
};

TEST_F(RuleLookupTest, StrictBeforeSoftLocationBeforeGlobal) {
  auto& m = Start(R"(<rule name="g-soft" event="tapped"/>
                     <rule name="g-door" event="tapped" item="door"/>
                     <rule name="g-load" event="didSceneLoad"/>)",
                  R"(<rule name="l-soft" event="tapped"/>
                     <rule name="l-lamp" event="tapped" item="lamp"/>
                     <rule name="l-other" event="tapped" item="lamp" scene="Library"/>)");
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp"), "l-lamp");  // strict, though written second
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "door"), "l-soft");  // location soft before global strict
  EXPECT_EQ(Answer(m, Rule::ET_tapped, ""), "l-soft");      // no actor: strict matches it too
  // The location file has no rule for this event, so the search goes on to the global ones.
  EXPECT_EQ(Answer(m, Rule::ET_didSceneLoad, ""), "g-load");
  EXPECT_EQ(Answer(m, Rule::ET_foundDidOut, "lamp"), "-");
  // The soft tap rules name no item, so they accept an actor that no rule mentions.
  EXPECT_TRUE(m.IsTapRuleFor("anything", "Attic"));
  // A rule for another scene in the location file is not loaded at all.
  EXPECT_EQ(m.sceneRules.size(), 2u);
  // The two rules kept were written without a scene attribute; loading them for "Attic" gave them
  // that scene.
  for (const auto& r : m.sceneRules.rules()) EXPECT_EQ(r.sceneId, "Attic");

  // In another scene only the global rules answer; the location rules carry their scene's name.
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp", "Library"), "g-soft");
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "door", "Library"), "g-door");
}

TEST_F(RuleLookupTest, ItemAndSceneFilters) {
  auto& m = Start(R"(<rule name="g-lamp-lib" event="tapped" item="lamp" scene="Library"/>
                     <rule name="g-lamp" event="tapped" item="lamp"/>)",
                  R"(<rule name="l-lamp" event="tapped" item="lamp"/>)");
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "door"), "-");  // an item rule never answers another item
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp"), "l-lamp");
  // Both global lamp rules fit here; the one written first answers. In "Garden" its scene filter
  // rules it out and g-lamp is left.
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp", "Library"), "g-lamp-lib");
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp", "Garden"), "g-lamp");
  // The list starts with the location rule, although that belongs to "Attic" and "Library" was
  // asked for. Of the global rules it takes the one that names "Library" and leaves out g-lamp,
  // which names no scene.
  auto atScene = m.FindRulesAtScene("Library");
  ASSERT_EQ(atScene.size(), 2u);
  EXPECT_EQ(atScene[0].name, "l-lamp");
  EXPECT_EQ(atScene[1].name, "g-lamp-lib");
}

// The step is weighed before everything else: rules of the current step, location then global, and
// after them the rules without a step. Strict before soft only decides within one such group.
TEST_F(RuleLookupTest, RouteStepsComeFirstOnTheirStep) {
  auto& m = Start(R"(<rule name="g-step2" event="tapped" routeStep="2"/>
                     <rule name="g-step3" event="tapped" item="lamp" routeStep="3"/>)",
                  R"(<rule name="l-plain" event="tapped" item="lamp"/>
                     <rule name="l-step2" event="tapped" routeStep="2"/>)");
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp"), "l-plain");  // off the route
  run.OnRoute("2");
  // A soft location rule of the step beats a strict location rule without one.
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp"), "l-step2");
  run.OnRoute("3");
  // A global rule of the step beats a location rule without one.
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp"), "g-step3");
  // On step 3 g-step3 wants the lamp, l-plain wants it too, and the rules of step 2 are asleep, so
  // nothing is left for the door.
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "door"), "-");
  // No rule has step 4, so the answer comes from the rules without a step.
  run.OnRoute("4");
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp"), "l-plain");
  run.OnRoute("");  // on the route with no step: the step rules sleep
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp"), "l-plain");
}

TEST_F(RuleLookupTest, CallsFindRulesByName) {
  auto& m = Start(R"(<rule name="intro" event="didPlay"/>
                     <rule name="g-call" event="callRule"/>)",
                  R"(<rule name="l-call-outro" event="callRule" item="outro"/>
                     <rule name="intro" event="tapped" item="x"/>
                     <rule name="l-call" event="callRule"/>)");
  // By name, whatever event the rule names; a global rule without a scene never by name.
  const Rule* r = m.FindRuleFor(Rule::ET_callRule, "intro", "Attic");
  ASSERT_TRUE(r);
  // Two rules are called "intro". The tapped one comes from the location file, so the event type
  // tells that it was found and not the global one for didPlay.
  EXPECT_EQ(r->eventType, Rule::ET_tapped);
  // No rule is named "outro", so the call is matched like any other event, by callRule and its
  // item.
  EXPECT_EQ(Answer(m, Rule::ET_callRule, "outro"), "l-call-outro");
  EXPECT_EQ(Answer(m, Rule::ET_callRule, "other"), "l-call");
  // In "Library" the location rules drop out by their scene, and the global "intro" names none, so
  // it is not found by name. The soft g-call remains.
  EXPECT_EQ(Answer(m, Rule::ET_callRule, "intro", "Library"), "g-call");
  // No name: only the soft pass, where an item does not hold back an event without actor.
  EXPECT_EQ(Answer(m, Rule::ET_callRule, ""), "l-call-outro");
}

TEST_F(RuleLookupTest, TheFirstOfTwoEqualRulesAlwaysWins) {
  auto& m = Start("", R"(<rule name="first" event="tapped" item="lamp"/>
                         <rule name="second" event="tapped" item="lamp"/>)");
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp"), "first");
  m.LoadRules("Images/attic/gameplay.xml");  // appended to the global rules, locations emptied
  EXPECT_TRUE(m.sceneRules.empty());
  // The global file was empty, so these two are the rules of the attic file read a second time,
  // now as global ones.
  EXPECT_EQ(m.rules.size(), 2u);
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "lamp"), "first");
}

// The index must give what testing every rule in order gives, for any mix of filters.
TEST_F(RuleLookupTest, TheIndexAnswersAsAScanInOrderWould) {
  // A fixed seed gives the same 400 rules in each run, so a failure can be repeated.
  std::mt19937 rng(7);
  auto pick = [&](std::initializer_list<const char*> options) {
    return std::string(*(options.begin() + rng() % options.size()));
  };
  std::string xml;
  for (int i = 0; i < 400; ++i) {
    // Names are the running numbers, so the actors "3" and "17" below double as rule names for
    // callRule.
    xml += "<rule name=\"" + std::to_string(i) + "\" event=\"" +
           pick({"tapped", "callRule", "didPlay"}) + "\"";
    // "-" leaves the attribute out while "" writes it empty, since the reader keeps the two apart.
    // Where "-" is listed twice, as for scene, the attribute is missing in about two of five
    // rules.
    std::string item = pick({"", "-", "lamp", "door"});
    if (item != "-") xml += " item=\"" + item + "\"";
    std::string scene = pick({"-", "-", "", "Attic", "Library"});
    if (scene != "-") xml += " scene=\"" + scene + "\"";
    std::string step = pick({"-", "-", "", "1", "2"});
    if (step != "-") xml += " routeStep=\"" + step + "\"";
    xml += "/>\n";
  }
  auto& m = Start(xml, "");
  const auto& all = m.rules.rules();
  for (const char* step : {"", "1", "2"}) {
    // The empty step has to come first: it is tested off the route, and nothing in this loop takes
    // the game off the route again.
    if (*step) run.OnRoute(step);
    for (auto e : {Rule::ET_tapped, Rule::ET_callRule, Rule::ET_didPlay, Rule::ET_foundDidOut})
      for (const char* actor : {"", "lamp", "door", "3", "17", "vase"})
        for (const char* scene : {"Attic", "Library", "Garden"}) {
          const Rule* strict = nullptr;
          const Rule* soft = nullptr;
          for (const auto& r : all) {
            // A missing step and an empty one both count as no step here, and the index has to
            // group them the same way.
            if (r.routeStep.value_or("") != step) continue;
            if (!strict && r.CheckStrictEvent(e, actor, scene)) strict = &r;
            if (!soft && r.CheckSoftEvent(e, actor, scene)) soft = &r;
          }
          SCOPED_TRACE(std::string(step) + "/" + std::string(Rule::EventDescription(e)) + "/" +
                       actor + "/" + scene);
          // Pointers into the same list are compared, so another rule with equal filters does not
          // pass for the first one.
          EXPECT_EQ(m.rules.FindStrict(step, e, actor, scene), strict);
          EXPECT_EQ(m.rules.FindSoft(step, e, actor, scene), soft);
        }
  }
}

TEST_F(RuleLookupTest, BadFilesLoadWhatTheyCan) {
  disk.WriteResource("Images/broken/gameplay.xml", "<gameplay><rule event=\"tapped\"></gameplay>");
  disk.WriteResource("Images/typo/gameplay.xml", R"(<gameplay>
      <rule name="a" event="tapped" item="a"><action type="setflag" actor="a" delay="x"/></rule>
      <rule name="b" event="tapped" item="b"/></gameplay>)");
  std::string deep = "<rule event=\"tapped\">";
  for (int i = 0; i < 200; ++i) deep += "<rule>";
  // The outer elements are levels 1 and 2 and take 31 columns. Then 126 inner rules of 6
  // characters fill levels 3 to 128, so the first one too deep starts at column 32 + 6 * 126 =
  // 788, the place expected below.
  for (int i = 0; i < 200; ++i) deep += "</rule>";
  disk.WriteResource("Images/deep/gameplay.xml", "<gameplay>" + deep + "</rule></gameplay>");
  std::filesystem::create_directories(disk.content() / "Resources/Images/folder/gameplay.xml");
  std::filesystem::create_directories(disk.content() / "Resources/Images/pipe");
  // Opening a pipe that nobody writes to would block the test, so the loader has to look at the
  // kind of file before it opens it.
  ASSERT_EQ(mkfifo((disk.content() / "Resources/Images/pipe/gameplay.xml").c_str(), 0600), 0);
  auto& m = Start("", "");
  LogCapture log;
  EXPECT_FALSE(m.LoadRulesForScene("Attic", "missing"));
  // A location without a rule file is an ordinary case: false, but no message.
  EXPECT_TRUE(log.messages().empty());
  EXPECT_FALSE(m.LoadRulesForScene("Attic", "broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "In: Images/broken/gameplay.xml error"));
  // The opening tags take 10 + 21 characters, so the wrong closing tag starts at column 32 and its
  // name, where the error is placed, at 34.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "gameplay.xml error: line 1, column 34: "));
  EXPECT_FALSE(m.LoadRulesForScene("Attic", "deep"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "In: Images/deep/gameplay.xml error"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "line 1, column " + std::to_string(32 + 6 * 126) +
                                                ": nested deeper than 128 levels"));
  EXPECT_FALSE(m.LoadRulesForScene("Attic", "folder"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "folder/gameplay error: is a directory, not a file"));
  EXPECT_FALSE(m.LoadRulesForScene("Attic", "pipe"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "pipe/gameplay error: is not a regular file"));
  // A bad attribute value does not fail the file: delay="x" leaves rule "a" in place and the load
  // reports success.
  EXPECT_TRUE(m.LoadRulesForScene("Attic", "typo"));
  EXPECT_EQ(m.sceneRules.size(), 2u);  // the rest of the file after the typo still loads
  EXPECT_EQ(Answer(m, Rule::ET_tapped, "b"), "b");
}

TEST(DemoRulesTest, TheShippedGlobalRulesLoadWithoutAComplaint) {
  std::ifstream in(test::SourceDir() / "content/Resources/Images/Map/gameplay.xml");
  std::stringstream text;
  text << in.rdbuf();
  // A file that could not be opened also ends up as empty text, so the test stops here and does
  // not go on with no rules.
  ASSERT_FALSE(text.str().empty());
  test::ScriptDisk disk;
  disk.WriteResource("Images/Map/gameplay.xml", text.str());
  // Must exist before StartManager, which reads the global rules and would log their errors then.
  LogCapture log;
  test::ScriptRun run(disk);
  auto& m = run.StartManager();
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
  EXPECT_EQ(m.rules.size(), 3u);
  run.LoadScene("Attic");
  EXPECT_FALSE(m.RiseEvent(Rule::ET_didSceneLoad, "Attic"));  // harmless: nothing is cancelled
  run.Step();
  EXPECT_TRUE(m.isFlag("sceneLoadedThisRun"));
}

}  // namespace
}  // namespace hr
