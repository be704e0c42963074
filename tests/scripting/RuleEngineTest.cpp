/*
 * Feeds small rule files to a GamePlayManager, raises events and checks the answer, the flags and
 * the log. An event's answer is known at once, while the actions it starts act in later frames, so
 * most tests raise an event, step the run and only then look at the result. Conditions choose
 * between a rule's actions and its else-actions, and actions may call further rules within fixed
 * bounds. Flags live in memory and in the preferences store, and the tests follow them across both
 * and over a restart.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "scripting/RepositoryQueries.h"
#include "scripting/SceneEnding.h"
#include "tests/scripting/ActionFakes.h"
#include "tests/scripting/ScriptFixture.h"

namespace hr {
namespace {

class RuleEngineTest : public ::testing::Test {
 protected:
  GamePlayManager& Start(const std::string& location, const std::string& global = "") {
    // The order turns round here: the location rules come first in Start because most tests give
    // only those, but StartInAttic takes the global ones first.
    return run.StartInAttic(global, location);
  }
  bool Rise(Rule::EventType e, std::string_view actor = {}) {
    // Raises the event for the active scene, so that rules and actions see the scene they belong
    // to.
    return run.manager().RiseEvent(e, run.fx.scenes.GetActiveScene(), actor);
  }
  test::ScriptDisk disk;
  test::ScriptRun run{disk};
};

TEST_F(RuleEngineTest, TheAnswerIsTheRulesFlagWhateverItsConditionsGave) {
  // Which attribute gives the answer depends on the event. A tap answers with cancelstd, so "b",
  // which has only retbool, gives false; isSceneCompleted answers with retbool alone.
  auto& m = Start(R"(<rule event="tapped" item="a" cancelstd="yes">
                       <condition type="isFlag" param1="never"/></rule>
                     <rule event="tapped" item="b" retbool="yes"/>
                     <rule event="isSceneCompleted" retbool="yes"/>
                     <rule event="didSceneCompleted" retbool="yes" cancelstd="yes"/>
                     <rule event="tapped" item="c"><action type="setflag" actor="ran"/></rule>)");
  EXPECT_TRUE(Rise(Rule::ET_tapped, "a"));  // condition false, no else-actions: still true
  EXPECT_FALSE(Rise(Rule::ET_tapped, "b"));
  EXPECT_TRUE(Rise(Rule::ET_isSceneCompleted));
  EXPECT_TRUE(Rise(Rule::ET_didSceneCompleted));
  EXPECT_FALSE(Rise(Rule::ET_tapped, "nothing"));
  EXPECT_FALSE(Rise(Rule::ET_tapped, "c"));
  EXPECT_FALSE(m.isFlag("ran"));  // actions act in a later frame, never inside RiseEvent
  run.Step();
  EXPECT_TRUE(m.isFlag("ran"));
}

TEST_F(RuleEngineTest, ConditionsChooseActionsOrElseActions) {
  // Parameters are accepted as param1 or p1 and else-actions as elseaction or else; both spellings
  // are used here on purpose of coverage. All conditions of a rule must hold: "door" needs the
  // flag "key" set and the flag "lit" not set.
  auto& m = Start(R"(<rule event="tapped" item="door">
                       <condition type="isFlag" param1="key" param2=""/>
                       <condition type="isFlag" param1="lit" inverse="yes"/>
                       <action type="setflag" actor="opened"/>
                       <elseaction type="setflag"/></rule>
                     <rule event="tapped" item="box"><condition type="objInRepo" p1="key" inverse="yes"/>
                       <action type="setflag" actor="no-repo-inverted"/>
                       <else type="setflag" actor="no-repo"/></rule>)");
  LogCapture log;
  Rise(Rule::ET_tapped, "door");
  run.Step();
  EXPECT_FALSE(m.isFlag("opened"));
  EXPECT_TRUE(m.isFlag("door"));  // an else-action without actor acts on the event's actor
  EXPECT_TRUE(
      log.Contains("Condition is FALSE, switch to 'else' block\nGPCondition \"isFlag\", "
                   "param: \"key\""));
  // With "key" set, and "lit" still unset and inverted, both conditions hold and the second tap
  // takes the actions.
  m.SetFlag("key");
  Rise(Rule::ET_tapped, "door");
  run.Step();
  EXPECT_TRUE(m.isFlag("opened"));
  EXPECT_TRUE(log.Contains("Condition is OK\nGPCondition NOT \"isFlag\", param: \"lit\""));

  // Without a repository the repository conditions are false, inverted or not.
  Rise(Rule::ET_tapped, "box");
  run.Step();
  EXPECT_TRUE(m.isFlag("no-repo"));
  EXPECT_FALSE(m.isFlag("no-repo-inverted"));
}

// A repository with fixed contents: "vase" lies in the slot "shelf", other slots are empty, and
// "key" is the one object held.
struct FakeRepository : Component, RepositoryQueries {
  std::string GetObjectInSlotName(std::string_view slot) const override {
    return slot == "shelf" ? "vase" : "";
  }
  bool IsObjectInRepo(std::string_view object) const override { return object == "key"; }
};

TEST_F(RuleEngineTest, RepositoryConditionsAskTheLiveRepository) {
  Start("");
  auto* repo = SceneObject::Find("AppController")->AddComponent<FakeRepository>();
  // Passed twice: as the component and as the interface that answers the queries. After the object
  // is destroyed, Current gives null again.
  RepositoryQueries::Register(*repo, *repo);
  struct Case {
    const char* condition;
    // With a repository present, inverse turns a complete condition round, but one with too few
    // parameters stays false. The types "collected" and "none" hold without parameters, and so
    // does isFlag when no flag is named.
    bool expected;
  } cases[] = {
      {R"(type="objInSlot" p1="vase" p2="shelf")", true},
      {R"(type="objInSlot" p1="vase" p2="floor")", false},
      {R"(type="objInSlot" p1="" p2="floor")", true},  // an empty slot holds ""
      {R"(type="objInSlot" p1="vase")", false},
      {R"(type="objInSlot" p1="vase" inverse="yes")", false},  // too few: false either way
      {R"(type="objInRepo" p1="key")", true},
      {R"(type="objInRepo" p1="key" inverse="yes")", false},
      {R"(type="objInRepo" p1="cup")", false},
      {R"(type="collected")", true},
      {R"(type="none" inverse="yes")", false},
      {R"(type="isFlag")", true},
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    doc.load_string((std::string("<condition ") + c.condition + "/>").c_str());
    EXPECT_EQ(GPCondition(doc.first_child()).Check(), c.expected) << c.condition;
  }
  repo->gameObject().Destroy();
  run.Step();
  EXPECT_EQ(RepositoryQueries::Current(), nullptr);
}

TEST_F(RuleEngineTest, ActionsActAfterTheirOwnDelays) {
  auto& m = Start(R"(<rule event="tapped" item="lamp">
                       <action type="setflag" actor="first" delay="2"/>
                       <action type="setflag" actor="second"/>
                       <action type="setflag" actor="third" delay="1"/>
                       <action type="setflag" actor="early" delay="-5"/></rule>)");
  // Each delay counts from the event, not from the action before it. At 45 frames a second "third"
  // is due after one second and "first" after two, although "first" stands at the top. A negative
  // delay acts like none.
  Rise(Rule::ET_tapped, "lamp");
  run.Step();
  EXPECT_TRUE(m.isFlag("second"));
  EXPECT_TRUE(m.isFlag("early"));
  EXPECT_FALSE(m.isFlag("third"));
  run.Step(45);
  EXPECT_TRUE(m.isFlag("third"));
  EXPECT_FALSE(m.isFlag("first"));
  run.Step(45);
  EXPECT_TRUE(m.isFlag("first"));
}

TEST_F(RuleEngineTest, RunRuleCallsARuleByName) {
  // The first action calls "intro" by its name although that rule's event is "none". The second
  // has no actor and reaches the unnamed rule for callRule. Both calls raise callRule, hence the
  // count of 2.
  auto& m = Start(R"(<rule event="didSceneLoad"><action type="runrule" actor="intro"/>
                       <action type="runrule"/></rule>
                     <rule name="intro" event="none"><action type="setflag" actor="intro-ran"/></rule>
                     <rule event="callRule"><action type="setflag" actor="unnamed-call"/></rule>)");
  LogCapture log;
  EXPECT_FALSE(Rise(Rule::ET_didSceneLoad));
  // A few frames are needed because the call and the called rule's own action each act later than
  // the event that starts them.
  run.Step(3);
  EXPECT_TRUE(m.isFlag("intro-ran"));
  EXPECT_TRUE(m.isFlag("unnamed-call"));
  EXPECT_TRUE(log.Contains("GamePlay is going to run rule: intro"));
  EXPECT_EQ(log.Count("event: callRule"), 2);
}

// A rule that calls itself would double its work every frame; a chain of calls stops at its
// bounds, said once with the calling rule's place, and the scene goes on.
TEST_F(RuleEngineTest, CallsBetweenRulesStopAtTheirBounds) {
  std::string chain;
  // Rule c1 sets the flag "c1" and calls c2, and so on up to c40, which makes the chain longer
  // than the depth bound.
  for (int i = 1; i <= 40; ++i)
    chain += "<rule name=\"c" + std::to_string(i) + "\"><action type=\"setflag\" actor=\"c" +
             std::to_string(i) + "\"/><action type=\"runrule\" actor=\"c" + std::to_string(i + 1) +
             "\"/></rule>";
  auto& m = Start(R"(<rule event="tapped" item="twice"><action type="runrule" actor="loop"/></rule>
      <rule name="loop" event="callRule"><action type="runrule" actor="loop"/>
        <action type="runrule" actor="loop"/></rule>
      <rule event="tapped" item="chain"><action type="runrule" actor="c1"/></rule>)" +
                  chain);
  LogCapture log;
  Rise(Rule::ET_tapped, "chain");
  run.Step(60);
  // The rule at the bound still runs and sets its flag; its call to the next one is cut.
  EXPECT_TRUE(m.isFlag("c" + std::to_string(GamePlayManager::kMaxCallDepth)));
  EXPECT_FALSE(m.isFlag("c" + std::to_string(GamePlayManager::kMaxCallDepth + 1)));
  // Rules are numbered from 1 in the file and three stand before the chain, so rule c32 is number
  // 3 + 32 = 35.
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "GamePlayManager : In: Images/attic/gameplay.xml, rule " +
                                        std::to_string(3 + GamePlayManager::kMaxCallDepth) +
                                        " \"c32\": calls between rules go past"));

  // The rule "loop" calls itself twice, so the calls double with each round until the limit per
  // event is reached. The second tap gets the full number of calls again, but the error line is
  // not repeated even though the log was cleared.
  for (int tap = 0; tap < 2; ++tap) {
    log.Clear();
    Rise(Rule::ET_tapped, "twice");
    run.Step(60);
    EXPECT_EQ(log.Count("GamePlay is going to run rule: loop"), GamePlayManager::kMaxCallsPerEvent);
    // Once for the rule, however often its chains are cut.
    EXPECT_EQ(log.Count("calls between rules go past"), tap == 0 ? 1 : 0);
    // The comparison counts as 1 on the first tap and 0 on the second. "loop" is the second rule
    // of the file.
    EXPECT_EQ(log.Count("gameplay.xml, rule 2 \"loop\", event \"callRule\": calls"), tap == 0);
  }
}

TEST_F(RuleEngineTest, FlagsInMemoryAndInTheStore) {
  auto& m = Start(R"(<rule event="tapped" item="t">
                       <action type="setflag" actor="tag"/>
                       <action type="clearflag" actor="tag" delay="0.5"/>
                       <action type="setpersistentflag" actor="tag" delay="1"/></rule>)");
  // Written straight to the store, so the flag is not in memory and isFlag has to look it up
  // there.
  disk.prefs.SetString("stored", "yes");
  EXPECT_TRUE(m.isFlag("stored"));
  m.ClearFlag("stored");  // never set in memory: the stored value is emptied
  EXPECT_EQ(disk.prefs.GetString("stored", "unset"), "");
  EXPECT_FALSE(m.isFlag("stored"));
  EXPECT_FALSE(m.isFlag("unknown"));

  Rise(Rule::ET_tapped, "t");
  // 60 frames cover the longest delay of one second. By then the flag has been set, cleared in
  // memory at half a second and stored at one second.
  run.Step(60);
  // Cleared in memory, so the stored "yes" is not seen for the rest of the run.
  EXPECT_EQ(disk.prefs.GetString("tag"), "yes");
  EXPECT_FALSE(m.isFlag("tag"));
  // Clearing keeps the entry with the value false instead of removing it. That entry is what hides
  // the stored "yes".
  ASSERT_TRUE(m.flags.count("tag"));
  EXPECT_FALSE(m.flags.at("tag"));
}

TEST(RuleEngineRestartTest, PersistentFlagsSurviveARestartAndMemoryFlagsDoNot) {
  test::ScriptDisk disk;
  // All four actions act in the same frame, in the order written: "tag" is set, cleared in memory
  // and then stored.
  disk.WriteGlobalRules(R"(<rule event="tapped" item="t"><action type="setflag" actor="memory"/>
      <action type="setflag" actor="tag"/><action type="clearflag" actor="tag"/>
      <action type="setpersistentflag" actor="tag"/></rule>)");
  {
    // The inner scope ends the first run before the second begins. The disk lives outside it and
    // carries the store across.
    test::ScriptRun run(disk);
    auto& m = run.StartManager();
    run.LoadScene("Attic");
    m.RiseEvent(Rule::ET_tapped, "Attic", "t");
    run.Step();
    EXPECT_TRUE(m.isFlag("memory"));
    EXPECT_FALSE(m.isFlag("tag"));
  }
  test::ScriptRun run(disk);
  auto& next = run.StartManager();
  EXPECT_FALSE(next.isFlag("memory"));
  EXPECT_TRUE(next.isFlag("tag"));
}

TEST_F(RuleEngineTest, ActionsForAnotherSceneAreDropped) {
  auto& m = Start("");
  test::FakePlay play;
  LogCapture log;
  GPAction flag(GPAction::AT_SetFlag, "x", GPAction::ST_None, 0);
  m.DoAction(GPAct(flag, ""), "Library");
  GPAction repo(GPAction::AT_ToRepo, "key", GPAction::ST_None, 1.5f);
  // The repository action has a delay of 1.5 seconds, yet the item has arrived after one frame:
  // neither the foreign scene nor the delay holds it back.
  m.DoAction(GPAct(repo, ""), "Library");
  run.Step();
  EXPECT_FALSE(m.isFlag("x"));
  EXPECT_TRUE(log.Contains("ERROR:action for scene Library"));
  EXPECT_EQ(log.Count("ERROR:action for scene"), 1);  // the repository action runs at once
  EXPECT_EQ(play.toRepo, std::vector<std::string>{"key"});
}

// Stands in for the end of the scene and counts how often it is called.
struct FakeEndGame : Component, SceneEnding {
  int ended = 0;
  void DialogTrue() override { ++ended; }
};

TEST_F(RuleEngineTest, CompletedEndsTheSceneAfterItsDelay) {
  Start(R"(<rule event="didFindLastItem" cancelstd="yes"><action type="completed" delay="3"/>
             <action type="hide" actor="missing"/><action type="hide" actor="GameController"/>
           </rule>)");
  run.fx.LoadJson(R"({"objects": [{"name": "GameController"}]})", "Attic", 2);
  run.Step();
  // Added before the event is raised, because the completed action looks for the ending on this
  // object. The same rule also hides GameController, and the ending must still be reached.
  auto* end = SceneObject::Find("GameController")->AddComponent<FakeEndGame>();
  LogCapture log;
  EXPECT_TRUE(Rise(Rule::ET_didFindLastItem));
  // 132 frames are just short of the 3 * 45 = 135 of the delay; ten more go past it.
  run.Step(44 * 3);
  EXPECT_EQ(end->ended, 0);
  run.Step(10);
  EXPECT_EQ(end->ended, 1);
  EXPECT_TRUE(
      log.Contains("ERROR::action, can't find objectId: missing (In: "
                   "Images/attic/gameplay.xml, rule 1, event \"didFindLastItem\")"));
}

TEST_F(RuleEngineTest, EventLogLines) {
  Start(
      R"(<rule event="tapped" item="lamp" cancelstd="yes"><action type="setflag" actor="x"/></rule>)");
  LogCapture log;
  Rise(Rule::ET_tapped, "lamp");
  Rise(Rule::ET_foundDidOut, "cup");
  // A number without a named event must still give a readable line instead of failing.
  run.manager().RiseEvent(Rule::EventType(25), "Attic", "");
  // The routing line depends on whether a route step has been set, so the same tap is raised
  // before and after this call.
  run.OnRoute("5");
  Rise(Rule::ET_tapped, "lamp");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "event: tapped, actor: lamp"));
  EXPECT_TRUE(log.Contains("event: foundDidOut, actor: cup"));
  EXPECT_TRUE(log.Contains("event: <no event name>, actor: "));
  EXPECT_TRUE(log.Contains("Routing: out of route"));
  EXPECT_TRUE(log.Contains("Routing: on route, step= 5"));
  // Compared as exact text, spelling, tabs and line breaks included.
  EXPECT_TRUE(
      log.Contains("Rule found: Rule for event type: \"tapped\"\n\t item: lamp\n"
                   "\t scene: Attic\n\t +cancel standart processing\n"));
  EXPECT_TRUE(log.Contains("GPAct: source: lamp, action: GPAction type: setflag\n actor: x\n"));
}

TEST_F(RuleEngineTest, ASecondManagerGivesWay) {
  auto& m = Start(R"(<rule event="tapped"/>)", R"(<rule event="didSceneLoad"/>)");
  // One location rule and one global rule were given, and this list holds just one of them.
  EXPECT_EQ(m.rules.size(), 1u);
  run.fx.LoadJson(
      R"({"objects": [{"name": "Other", "components": [{"type": "GamePlayManager"}]}]})", "Attic",
      2);
  // The newcomer is removed by the end of this frame, while its object stays. Instance must still
  // point to the first manager.
  run.Step();
  EXPECT_EQ(GamePlayManager::Instance.get(), &m);
  EXPECT_EQ(SceneObject::Find("Other")->GetComponent<GamePlayManager>(), nullptr);
}

}  // namespace
}  // namespace hr
