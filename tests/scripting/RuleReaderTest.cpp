/*
 * Checks how one rule element is turned into a Rule with its actions, else actions and conditions.
 * The XML is parsed from a string and handed straight to the Rule constructor, with no manager,
 * scene or file involved. ReadAction wraps a few attributes into a rule and gives back its single
 * action, so a test can look at one attribute alone. Where reading complains, a LogCapture created
 * beforehand collects the messages.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <pugixml.hpp>

#include "platform/base/Log.h"
#include "scripting/Rule.h"

namespace hr {
namespace {

// The number 1 in the origin is the rule's place in its file, which messages quote as "rule 1".
// The document ends with this function, so the returned Rule can be used only because it does not
// lean on the parsed nodes.
Rule ReadRule(const std::string& xml, std::string_view file = "test.xml") {
  pugi::xml_document doc;
  // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this function has to
  // return a Rule.
  EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
  return Rule(doc.first_child(), GPAction::Origin{file, 1});
}

GPAction ReadAction(const std::string& attributes) {
  Rule r = ReadRule("<rule><action " + attributes + "/></rule>");
  EXPECT_TRUE(r.actions && r.actions->size() == 1);
  // Falls back to a default action, so a rule that read no action fails the expectation above and
  // does not crash on front().
  return r.actions ? r.actions->front() : GPAction();
}

// The last-hash event is accepted in two spellings, one of them with the UTF-8 bytes D1 81, a
// Cyrillic letter, where the other has a Latin "c". That literal is split after \x81 because the
// "e" that follows would be read as one more hex digit.
TEST(RuleReaderTest, EventNamesAreCaseExact) {
  struct Case {
    const char* value;
    Rule::EventType expected;
  } cases[] = {
      {"found", Rule::ET_foundDidOut},
      {"Found", Rule::ET_None},
      {"foundDidOut", Rule::ET_foundDidOut},
      {"tapped", Rule::ET_tapped},
      {"Tapped", Rule::ET_None},
      {"didSceneLoad", Rule::ET_didSceneLoad},
      {"didscenesload", Rule::ET_None},
      {"callRule", Rule::ET_callRule},
      {"didSceneCompleted", Rule::ET_didSceneCompleted},
      {"didLastHashPutOnPla\xD1\x81"
       "e",
       Rule::ET_didLastHashPutOnPlace},
      {"didLastHashPutOnPlace", Rule::ET_didLastHashPutOnPlace},
      {"none", Rule::ET_None},
      {"", Rule::ET_None},
      {"nonsense", Rule::ET_None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadRule(std::string("<rule event=\"") + c.value + "\"/>").eventType, c.expected)
        << c.value;
  EXPECT_EQ(ReadRule("<rule/>").eventType, Rule::ET_None);
  // The table is indexed by the event's number: 20 names take 0 to 19, so 20 and -1 fall outside
  // and must give the placeholder text, not a read past the table.
  ASSERT_EQ(Rule::eventsTextCodes.size(), 20u);
  EXPECT_EQ(Rule::eventsTextCodes[19], "didSceneCompleted");
  EXPECT_EQ(Rule::EventDescription(20), "<no event name>");
  EXPECT_EQ(Rule::EventDescription(-1), "<no event name>");
}

// Case is ignored here, unlike for event names, but spaces are not trimmed: "hide " is no known
// action.
TEST(RuleReaderTest, ActionSoundAndConditionNamesIgnoreCase) {
  struct Case {
    const char* value;
    GPAction::ActType expected;
  } actions[] = {
      {"Hide", GPAction::AT_Hide},
      {"hide", GPAction::AT_Hide},
      {"SETPERSISTENTFLAG", GPAction::AT_SetPersistentFlag},
      {"runRule", GPAction::AT_RunRule},
      {"repouncollectall", GPAction::AT_RepoUncollectAll},
      {"completed", GPAction::AT_Completed},
      {"hide ", GPAction::AT_None},
      {"nonsense", GPAction::AT_None},
  };
  for (const auto& c : actions)
    EXPECT_EQ(ReadAction(std::string("type=\"") + c.value + "\"").type, c.expected) << c.value;
  EXPECT_EQ(ReadAction("actor=\"x\"").type, GPAction::AT_None);
  ASSERT_EQ(GPAction::actsTextCodes.size(), 52u);
  // The table holds the names in lower case, so an entry added with capitals would break this
  // convention; "runRule" in a file matches "runrule" here.
  EXPECT_EQ(GPAction::actsTextCodes[36], "runrule");

  EXPECT_EQ(ReadAction("sound=\"Found\"").sound, GPAction::ST_Found);
  EXPECT_EQ(ReadAction("sound=\"COMPLETED\"").sound, GPAction::ST_Completed);
  EXPECT_EQ(ReadAction("sound=\"loud\"").sound, GPAction::ST_None);
  EXPECT_TRUE(ReadAction("marked=\"YES\"").marked);
  EXPECT_FALSE(ReadAction("marked=\"no\"").marked);

  struct CondCase {
    const char* value;
    GPCondition::ConditionType expected;
  } conditions[] = {
      {"isFlag", GPCondition::CN_IsFlag},       {"ISFLAG", GPCondition::CN_IsFlag},
      {"objinslot", GPCondition::CN_InSlot},    {"objInRepo", GPCondition::CN_InRepo},
      {"Collected", GPCondition::CN_Collected}, {"flag", GPCondition::CN_None},
  };
  for (const auto& c : conditions) {
    Rule r = ReadRule(std::string("<rule><condition type=\"") + c.value + "\"/></rule>");
    // A condition of an unknown type is still kept in the list, with CN_None, and not dropped.
    ASSERT_TRUE(r.conditions);
    EXPECT_EQ(r.conditions->front().type, c.expected) << c.value;
  }
}

TEST(RuleReaderTest, RuleAttributesAndResultFlags) {
  Rule r = ReadRule(
      R"(<rule event="tapped" name="n" item="lamp" scene="Attic" routeStep="2" cancelstd="yes" retbool="yes"/>)");
  EXPECT_EQ(r.name, "n");
  EXPECT_EQ(r.itemId, "lamp");
  EXPECT_EQ(r.sceneId, "Attic");
  EXPECT_EQ(r.routeStep, "2");
  EXPECT_TRUE(r.cancelStd);
  EXPECT_TRUE(r.retBool);
  // The three lists are absent, not empty, when the rule has no such element, so code has to test
  // them before use.
  EXPECT_FALSE(r.actions);
  EXPECT_FALSE(r.elseActions);
  EXPECT_FALSE(r.conditions);

  // These two flags accept exactly "yes": "Yes" and "true" both read as false, although "marked"
  // and "inverse" take any case.
  Rule bare = ReadRule(R"(<rule cancelstd="Yes" retbool="true" item=""/>)");
  EXPECT_FALSE(bare.cancelStd);
  EXPECT_FALSE(bare.retBool);
  EXPECT_FALSE(bare.name);
  EXPECT_EQ(bare.itemId, "");  // present but empty, which is not absent
}

// Besides plain decimals the format allows spaces around the number, a minus behind it,
// parentheses for a negative value, commas between digits, an exponent and the currency sign, here
// the bytes C2 A4. That literal is split because "7" is a hex digit and would join the escape.
TEST(RuleReaderTest, NumbersInTheInvariantFormat) {
  struct Case {
    const char* text;
    float expected;
  } cases[] = {
      {"0.5", 0.5f},
      {" 2 ", 2.0f},
      {"-1.5", -1.5f},
      {"1.5-", -1.5f},
      {"(3)", -3.0f},
      {"+4", 4.0f},
      {"1,000.5", 1000.5f},
      {"1e2", 100.0f},
      {"2.5E-1", 0.25f},
      {"\xC2\xA4"
       "7",
       7.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ReadAction(std::string("delay=\"") + c.text + "\"").delay, c.expected)
        << c.text;
  GPAction defaults = ReadAction("type=\"hide\"");
  // A duration of -1 means that none was given, which a written 0 could not express; delay and
  // alpha simply start at 0.
  EXPECT_EQ(defaults.actDuration, -1.0f);
  EXPECT_EQ(defaults.delay, 0.0f);
  EXPECT_EQ(defaults.alpha, 0.0f);
  EXPECT_FLOAT_EQ(ReadAction("duration=\"0.5\"").actDuration, 0.5f);
}

// The letter O in "1O" makes x unreadable. It keeps its default 0 and duration its -1, while y and
// delay of the same action are read as written, so one typo costs one attribute.
TEST(RuleReaderTest, AValueThatIsNoNumberIsLoggedAndOnlyItIsAbsent) {
  LogCapture log;
  Rule r = ReadRule(
      R"(<rule name="intro"><action type="moveby" x="1O" y="3" duration="abc" delay="1"/></rule>)",
      "Images/Attic/gameplay.xml");
  ASSERT_TRUE(r.actions);
  const auto& a = r.actions->front();
  EXPECT_EQ(a.x, 0.0f);
  EXPECT_EQ(a.y, 3.0f);
  EXPECT_EQ(a.actDuration, -1.0f);
  EXPECT_EQ(a.delay, 1.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "In: Images/Attic/gameplay.xml, rule 1 \"intro\", "
                           "action attribute \"x\" is not a number: \"1O\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "attribute \"duration\" is not a number: \"abc\""));
  for (const char* bad : {"", "1.2.3", "1,,2x", "--1", "0x10"}) {
    log.Clear();
    EXPECT_EQ(ReadAction(std::string("alpha=\"") + bad + "\"").alpha, 0.0f) << bad;
    // Exactly one message for one bad value, so an attribute must not be read twice.
    EXPECT_EQ(log.Count("is not a number"), 1) << bad;
  }
}

// Elements are gathered from the whole depth of the rule by their name, in file order. An action
// inside an else, or inside a nested rule, therefore counts as an ordinary action of the outer
// rule.
TEST(RuleReaderTest, ElseAndNestedElementsAreCollectedByName) {
  Rule r = ReadRule(R"(<rule event="tapped">
      <else><action type="show" actor="inner"/></else>
      <action type="hide" actor="a"/>
      <elseaction type="setflag" actor="e1"/>
      <group><elseaction type="clearflag" actor="e2"/></group>
      <else type="runrule" actor="e3"/>
      <condition type="isFlag" p1="f"/>
      <rule event="didPlay"><action type="stop" actor="nested"/><condition type="collected"/></rule>
    </rule>)");
  ASSERT_TRUE(r.actions && r.elseActions && r.conditions);
  ASSERT_EQ(r.actions->size(), 3u);
  EXPECT_EQ((*r.actions)[0].actorId, "inner");
  EXPECT_EQ((*r.actions)[1].actorId, "a");
  EXPECT_EQ((*r.actions)[2].actorId, "nested");
  EXPECT_EQ(r.actionElementCount, 3);
  // Every elseaction before every else, each else read from its own attributes.
  ASSERT_EQ(r.elseActions->size(), 4u);
  EXPECT_EQ((*r.elseActions)[0].actorId, "e1");
  EXPECT_EQ((*r.elseActions)[1].actorId, "e2");
  // This is the first else: it has no attributes of its own, so it yields an action without type
  // or actor. Its child went to the ordinary actions above.
  EXPECT_EQ((*r.elseActions)[2].type, GPAction::AT_None);
  EXPECT_FALSE((*r.elseActions)[2].actorId);
  EXPECT_EQ((*r.elseActions)[3].type, GPAction::AT_RunRule);
  // One condition is the rule's own, the other belongs to the nested rule.
  EXPECT_EQ(r.conditions->size(), 2u);
}

// Parameters are ordered by number, not by their place in the element, and missing numbers are
// closed up: param1 and param3 give two entries. For the same number "param" wins over "p", an
// empty value keeps its entry, 100 is the last number read, and the names are case-exact.
TEST(RuleReaderTest, ConditionParametersLeaveNoGaps) {
  struct Case {
    const char* attributes;
    std::vector<std::string> expected;
  } cases[] = {
      {R"(p1="a" param1="b")", {"b"}},
      {R"(param2="x")", {"x"}},
      {R"(param1="a" param3="c")", {"a", "c"}},
      {R"(p2="b" p1="a")", {"a", "b"}},
      {R"(param1="" p2="b")", {"", "b"}},
      {R"(param100="last" param101="beyond")", {"last"}},
      {R"(Param1="case")", {}},
  };
  for (const auto& c : cases) {
    Rule r = ReadRule(std::string("<rule><condition type=\"isFlag\" ") + c.attributes +
                      " inverse=\"Yes\"/></rule>");
    ASSERT_TRUE(r.conditions);
    EXPECT_EQ(r.conditions->front().param, c.expected) << c.attributes;
    EXPECT_TRUE(r.conditions->front().invers);
  }
}

// Parts that hold nothing are left out of the text: the empty param2 does not appear, and the else
// action has no lines for sound, delay or duration. The layout is compared as a whole, so any
// change in order or spacing shows here.
TEST(RuleReaderTest, Descriptions) {
  Rule r = ReadRule(R"(<rule event="tapped" item="lamp" cancelstd="yes">
      <condition type="isFlag" param1="lit" param2="" inverse="yes"/>
      <action type="hide" actor="lamp" delay="2" duration="0.5" sound="found"/>
      <else type="setflag" actor="t" key="k" value="1.5" message="m"/>
    </rule>)");
  EXPECT_EQ(r.Description(),
            "Rule for event type: \"tapped\"\n"
            "\t item: lamp\n"
            "\t +cancel standart processing\n"
            " ----- Conditions -----\n"
            "GPCondition NOT \"isFlag\", param: \"lit\"\n"
            " -------------------\n"
            " ----- Actions -----\n"
            "GPAction type: hide\n actor: lamp\n sound: found\n after delay: 2\n duration: 0.5\n"
            " -------------------\n"
            " ----- Else Actions -----\n"
            "GPAction type: setflag\n actor: t\n\t peKey: k\n\t value: 1.5\n\t message: m\n"
            " -------------------\n");
  GPAction built(GPAction::AT_Show, "door", GPAction::ST_None, 0);
  // An action built in code starts with the same "no duration" value as one read from a file, so
  // its description has no duration line.
  EXPECT_EQ(built.actDuration, -1.0f);
  EXPECT_EQ(built.Description(), "GPAction type: show\n actor: door\n");
}

}  // namespace
}  // namespace hr
