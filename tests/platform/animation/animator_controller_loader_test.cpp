/*
 * Checks how the reader turns the JSON text of a state machine into data, and what it says when it
 * cannot. One valid monster machine serves both halves: a test reads it back field by field, and a
 * table of cases parses it again, spoils it and compares the whole error message. Names of states
 * and parameters become positions in their lists, so many expected numbers depend on the order in
 * the text: Idle 0, Run 1, Attack 2, Die 3. Reordering or inserting entries there shifts these
 * numbers and the paths in the errors.
 */
#include "platform/animation/animator_controller_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/case_name.h"
#include "common/temp_folder.h"

namespace {

using platform::AnimatorConditionMode;
using platform::AnimatorControllerData;
using platform::AnimatorParameterType;
using platform::AnimatorTransitionData;
using platform::JsonError;
using platform::JsonValue;

// A monster's machine: every kind of field, in use.
const char* const kMonster = R"({
  "parameters": [
    {"name": "Attack", "type": "trigger"},
    {"name": "AttackType", "type": "int", "default": 2},
    {"name": "AttackSpeedModifier", "type": "float", "default": 1.5},
    {"name": "IsDead", "type": "bool", "default": true},
    {"name": "Speed", "type": "float"}
  ],
  "states": [
    {"name": "Idle", "clip": "idle", "length": 1.2, "loop": true},
    {"name": "Run", "clip": "run", "length": 0.8, "loop": true, "speed": 1.25},
    {"name": "Attack", "clip": "attack_1", "length": 1.0, "speedParameter": "AttackSpeedModifier",
     "events": [{"name": "Swing", "normalizedTime": 0.6}, {"name": "Start", "normalizedTime": 0.0},
                {"name": "Hit", "normalizedTime": 0.6}],
     "curves": [{"path": "Body/Arm", "property": "localScale.y", "interpolation": "constant",
                 "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 1.2}]},
                {"property": "localPosition.x", "keys": [{"time": 0.25, "value": -3}]}]},
    {"name": "Die", "clip": "die", "length": 2.0}
  ],
  "defaultState": "Run",
  "anyStateTransitions": [
    {"to": "Die", "conditions": [{"parameter": "IsDead", "mode": "true"}], "canTransitionToSelf": false},
    {"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "trigger"},
                                    {"parameter": "AttackType", "mode": "equals", "value": 1}]}
  ],
  "transitions": [
    {"from": "Attack", "to": "Idle", "exitTime": 1.0, "blendDuration": 0.25},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 0.1}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "value": 0.1}]}
  ]
})";

TEST(AnimatorControllerLoaderTest, ReadsEveryField) {
    // The second argument is only a label: nothing is opened under that name, it is kept as the
    // source and put in front of errors.
    const auto data = platform::ReadAnimatorController(JsonValue::parse(kMonster), "monster.json");
    EXPECT_EQ(data->source, "monster.json");

    // ASSERT and not EXPECT, here and at the other sizes: the indexing that follows would run past
    // the end of a shorter list.
    ASSERT_EQ(data->parameters.size(), 5u);
    EXPECT_EQ(data->parameters[0].name, "Attack");
    EXPECT_EQ(data->parameters[0].type, AnimatorParameterType::Trigger);
    EXPECT_EQ(data->parameters[1].type, AnimatorParameterType::Int);
    // Each type has its own default member, so the check has to read the one that fits the
    // parameter's type.
    EXPECT_EQ(data->parameters[1].defaultInt, 2);
    EXPECT_EQ(data->parameters[2].type, AnimatorParameterType::Float);
    EXPECT_EQ(data->parameters[2].defaultFloat, 1.5f);
    EXPECT_EQ(data->parameters[3].type, AnimatorParameterType::Bool);
    EXPECT_TRUE(data->parameters[3].defaultBool);
    // Speed gives no default in the text, and a float then starts at 0.
    EXPECT_EQ(data->parameters[4].defaultFloat, 0.0f);

    ASSERT_EQ(data->states.size(), 4u);
    const auto& idle = data->states[0];
    EXPECT_EQ(idle.clip, "idle");
    // Compared with a float literal because 1.2 has no exact binary form; the double 1.2 would not
    // equal the stored float.
    EXPECT_EQ(idle.length, 1.2f);
    EXPECT_TRUE(idle.loop);
    // Idle leaves speed out, which means normal speed and not a standstill.
    EXPECT_EQ(idle.speed, 1.0f);
    // A marker that cannot be confused with parameter 0, which is a valid position.
    EXPECT_EQ(idle.speedParameter, platform::AnimatorStateData::kNoSpeedParameter);
    EXPECT_EQ(data->states[1].speed, 1.25f);
    const auto& attack = data->states[2];
    // Attack does not mention loop, so it plays once. This matters for its transition, whose exit
    // time may not lie past the end.
    EXPECT_FALSE(attack.loop);
    // The text names AttackSpeedModifier, which is the third parameter and therefore position 2.
    EXPECT_EQ(attack.speedParameter, 2);
    // Sorted by point; equal points keep their authored order.
    ASSERT_EQ(attack.events.size(), 3u);
    // The text lists Swing at 0.6, Start at 0.0 and Hit at 0.6. Sorting moves Start to the front,
    // and Swing stays ahead of Hit because the sort keeps ties in order.
    EXPECT_EQ(attack.events[0].name, "Start");
    EXPECT_EQ(attack.events[1].name, "Swing");
    EXPECT_EQ(attack.events[2].name, "Hit");
    EXPECT_EQ(attack.events[2].normalizedTime, 0.6f);
    // Curves in authored order; a state without any moves nothing.
    EXPECT_TRUE(idle.curves.empty());
    ASSERT_EQ(attack.curves.size(), 2u);
    EXPECT_EQ(attack.curves[0].path, "Body/Arm");
    EXPECT_EQ(attack.curves[0].property, platform::AnimatedProperty::LocalScaleY);
    EXPECT_EQ(attack.curves[0].interpolation, platform::CurveInterpolation::Constant);
    ASSERT_EQ(attack.curves[0].keys.size(), 2u);
    // Key times are in seconds of the clip, unlike event times, which are fractions of it. Attack
    // is 1.0 s long, so 0.5 is halfway either way.
    EXPECT_EQ(attack.curves[0].keys[1].time, 0.5f);
    EXPECT_EQ(attack.curves[0].keys[1].value, 1.2f);
    EXPECT_EQ(attack.curves[1].path, "");
    EXPECT_EQ(attack.curves[1].property, platform::AnimatedProperty::LocalPositionX);
    // The second curve names no interpolation and gets the linear one.
    EXPECT_EQ(attack.curves[1].interpolation, platform::CurveInterpolation::Linear);
    EXPECT_EQ(attack.curves[1].keys[0].value, -3.0f);
    // The text says "Run", the second state. A reader that left the field at 0 would point to Idle
    // and fail here.
    EXPECT_EQ(data->defaultState, 1);

    ASSERT_EQ(data->anyStateTransitions.size(), 2u);
    const auto& toDie = data->anyStateTransitions[0];
    // Entries in this list have no "from" in the text, so the reader fills in the marker for any
    // state.
    EXPECT_EQ(toDie.from, AnimatorTransitionData::kAnyState);
    EXPECT_EQ(toDie.to, 3);
    // The text switches this off for Die; without it a dead monster, whose IsDead stays true,
    // could enter Die again and again.
    EXPECT_FALSE(toDie.canTransitionToSelf);
    // An absent exitTime is kept as a flag of its own, since 0 is a valid exit time and could not
    // stand for "none".
    EXPECT_FALSE(toDie.hasExitTime);
    ASSERT_EQ(toDie.conditions.size(), 1u);
    // IsDead is the fourth parameter, hence position 3.
    EXPECT_EQ(toDie.conditions[0].parameter, 3);
    EXPECT_EQ(toDie.conditions[0].mode, AnimatorConditionMode::True);
    const auto& toAttack = data->anyStateTransitions[1];
    // Not given in the text, so a transition from any state may by default enter the state that is
    // already playing.
    EXPECT_TRUE(toAttack.canTransitionToSelf);
    ASSERT_EQ(toAttack.conditions.size(), 2u);
    EXPECT_EQ(toAttack.conditions[1].mode, AnimatorConditionMode::Equals);
    // AttackType is an int, so its value is kept as an integer and compared exactly; float
    // parameters use floatThreshold instead.
    EXPECT_EQ(toAttack.conditions[1].intThreshold, 1);

    // Transitions sit with the state they leave.
    ASSERT_EQ(attack.transitions.size(), 1u);
    // In the text this is the first entry of one flat list. The reader files it under Attack, its
    // "from" state, and turns "Idle" into position 0.
    EXPECT_EQ(attack.transitions[0].to, 0);
    EXPECT_TRUE(attack.transitions[0].hasExitTime);
    EXPECT_EQ(attack.transitions[0].exitTime, 1.0f);
    EXPECT_EQ(attack.transitions[0].blendDuration, 0.25f);
    // An exit time alone is enough to leave a state, so an empty condition list is valid here.
    EXPECT_TRUE(attack.transitions[0].conditions.empty());
    ASSERT_EQ(idle.transitions.size(), 1u);
    EXPECT_EQ(idle.transitions[0].conditions[0].mode, AnimatorConditionMode::Greater);
    // The same 0.1 is the threshold for Idle to Run and for Run to Idle, with opposite modes. At
    // exactly 0.1 neither strict comparison would hold and the current state would stay.
    EXPECT_EQ(idle.transitions[0].conditions[0].floatThreshold, 0.1f);
    ASSERT_EQ(data->states[1].transitions.size(), 1u);
    EXPECT_EQ(data->states[1].transitions[0].conditions[0].mode, AnimatorConditionMode::Less);
    // A state that nothing leaves is accepted; Die is such an end.
    EXPECT_TRUE(data->states[3].transitions.empty());

    EXPECT_EQ(data->FindState("Die"), 3);
    EXPECT_EQ(data->FindParameter("Speed"), 4);
    // The lookup is case-sensitive and goes by state name: "die" is the clip of the state "Die",
    // and it must not be found.
    EXPECT_EQ(data->FindState("die"), AnimatorControllerData::kNotFound);
}

// Parameters and both transition lists may be missing and are then empty. A state needs no more
// than a name, a clip and a length.
TEST(AnimatorControllerLoaderTest, MinimalMachineNeedsOnlyStatesAndDefault) {
    const auto data = platform::ReadAnimatorController(
        JsonValue::parse(
            R"({"states":[{"name":"Idle","clip":"idle","length":1}],"defaultState":"Idle"})"),
        "m.json");
    EXPECT_TRUE(data->parameters.empty());
    EXPECT_EQ(data->states.size(), 1u);
    EXPECT_TRUE(data->anyStateTransitions.empty());
}

TEST(AnimatorControllerLoaderTest, LoadsFromFileAndNamesItInErrors) {
    const TempFolder folder;
    const std::filesystem::path good = folder / "good.json";
    WriteText(good, kMonster);
    const auto data = platform::LoadAnimatorController(good);
    // Loading from a file uses the path as given for the source, not just the file name.
    EXPECT_EQ(data->source, good.string());
    EXPECT_EQ(data->states.size(), 4u);

    const std::filesystem::path bad = folder / "bad.json";
    // Well-formed JSON with a wrong meaning: no state is called "Walk". The file parses, so the
    // error comes from the reader and names the field.
    WriteText(bad,
              R"({"states":[{"name":"Idle","clip":"idle","length":1}],"defaultState":"Walk"})");
    try {
        platform::LoadAnimatorController(bad);
        // Reached only if nothing was thrown. FAIL ends the test by returning, so the catch below
        // does not swallow it.
        FAIL() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()), bad.string() + ": defaultState: unknown state \"Walk\"");
    }

    const std::filesystem::path broken = folder / "broken.json";
    // The text breaks off inside an array, so it fails while being parsed, before any field is
    // looked at.
    WriteText(broken, "{\"states\": [");
    try {
        platform::LoadAnimatorController(broken);
        FAIL() << "no error";
    } catch (const JsonError& e) {
        // Only the file is compared, since the rest of the message describes a syntax error and
        // not one of the reader's field rules.
        EXPECT_EQ(e.File(), broken.string());
    }
    // A file that cannot be opened gives the same exception type as bad content, so callers need
    // just one handler.
    EXPECT_THROW(platform::LoadAnimatorController("/nonexistent/zuva/monster.json"), JsonError);
}

// Each case breaks the valid monster machine in one place.
struct ErrorCase {
    const char* name;
    // Changes the parsed tree in place, which keeps a case down to its one mistake and spares a
    // full copy of the text.
    std::function<void(JsonValue&)> edit;
    std::string expected;  // after "monster.json: "
};

// Needed for readable failures: the struct holds a function, which has no useful printed form.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class AnimatorControllerErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(AnimatorControllerErrorTest, OneLineNamesFileFieldAndProblem) {
    const ErrorCase& c = GetParam();
    // Parsed afresh for every case, so one case's damage never reaches the next.
    JsonValue root = JsonValue::parse(kMonster);
    c.edit(root);
    try {
        // The result is ignored because the call has to throw; returning at all leads to the
        // failure on the next line.
        platform::ReadAnimatorController(root, "monster.json");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        // The entire message is compared, so the file, the path to the field, the wording and the
        // offending value are all fixed by the table. Rewording an error in the reader means
        // updating its case.
        EXPECT_EQ(std::string(e.what()), "monster.json: " + c.expected);
    }
}

// Returns a reference into the tree; with a copy the edit would be lost and the machine would
// still load.
JsonValue& State(JsonValue& root, int i) { return root["states"][static_cast<std::size_t>(i)]; }
// Looks only in state 2, Attack, the one state of the machine that has curves. Curve 0 scales
// Body/Arm with two keys, curve 1 moves localPosition.x with one.
JsonValue& Curve(JsonValue& root, int i) {
    return State(root, 2)["curves"][static_cast<std::size_t>(i)];
}
// Counts in the flat list of the text, as the error paths do, and not within the state that a
// transition leaves: 0 is Attack to Idle, 1 Idle to Run, 2 Run to Idle.
JsonValue& Transition(JsonValue& root, int i) {
    return root["transitions"][static_cast<std::size_t>(i)];
}
// Looks only in the second any-state transition, the one to Attack. Condition 0 tests the trigger
// Attack, condition 1 compares the int AttackType, so a case picks the parameter type it wants by
// index.
JsonValue& Condition(JsonValue& root, int i) {
    return root["anyStateTransitions"][1]["conditions"][static_cast<std::size_t>(i)];
}

// Paths in the errors count entries as authored, before any sorting: events[1] in EventPastEnd is
// Start, which the loaded data holds first. Limits can depend on other fields. ExitTimePastHeldEnd
// uses 1.5 on Attack, which does not loop and so never gets past 1. KeyPastClipEnd also uses 1.5,
// there in seconds against Attack's length of 1.0. A new case should break one rule only, or the
// message depends on which check runs first.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerErrorTest,
    testing::Values(
        // The document and its fields.
        ErrorCase{"RootNotObject", [](JsonValue& r) { r = JsonValue::array(); },
                  "expected object, got array"},
        ErrorCase{"UnknownRootField", [](JsonValue& r) { r["transition"] = JsonValue::array(); },
                  "transition: unknown field"},
        ErrorCase{"MissingStates", [](JsonValue& r) { r.erase("states"); },
                  "states: missing field"},
        ErrorCase{"NoStates", [](JsonValue& r) { r["states"] = JsonValue::array(); },
                  "states: needs at least 1 element, has 0"},
        ErrorCase{"MissingDefaultState", [](JsonValue& r) { r.erase("defaultState"); },
                  "defaultState: missing field"},
        ErrorCase{"UnknownDefaultState", [](JsonValue& r) { r["defaultState"] = "Walk"; },
                  "defaultState: unknown state \"Walk\""},
        // Parameters.
        ErrorCase{"DuplicateParameter",
                  [](JsonValue& r) { r["parameters"][4]["name"] = "AttackType"; },
                  "parameters[4].name: duplicate parameter name \"AttackType\""},
        ErrorCase{"UnknownParameterType",
                  [](JsonValue& r) { r["parameters"][2]["type"] = "double"; },
                  "parameters[2].type: \"double\" is not an allowed value (trigger, int, float, "
                  "bool)"},
        ErrorCase{"ParameterTypeNotString", [](JsonValue& r) { r["parameters"][2]["type"] = 2; },
                  "parameters[2].type: expected string, got 2"},
        ErrorCase{"TriggerDefault", [](JsonValue& r) { r["parameters"][0]["default"] = false; },
                  "parameters[0].default: a trigger has no default"},
        ErrorCase{"IntDefaultNotIntegral",
                  [](JsonValue& r) { r["parameters"][1]["default"] = 1.5; },
                  "parameters[1].default: expected integer, got 1.5"},
        ErrorCase{"BoolDefaultIsNumber", [](JsonValue& r) { r["parameters"][3]["default"] = 1; },
                  "parameters[3].default: expected boolean, got 1"},
        ErrorCase{"EmptyParameterName", [](JsonValue& r) { r["parameters"][0]["name"] = ""; },
                  "parameters[0].name: must not be empty"},
        ErrorCase{"ParameterNotObject", [](JsonValue& r) { r["parameters"][1] = "AttackType"; },
                  "parameters[1]: expected object, got string"},
        // States.
        ErrorCase{"DuplicateState", [](JsonValue& r) { State(r, 3)["name"] = "Idle"; },
                  "states[3].name: duplicate state name \"Idle\""},
        ErrorCase{"MissingClip", [](JsonValue& r) { State(r, 1).erase("clip"); },
                  "states[1].clip: missing field"},
        ErrorCase{"MisspeltField", [](JsonValue& r) { State(r, 0)["lenght"] = 1; },
                  "states[0].lenght: unknown field"},
        ErrorCase{"LengthZero", [](JsonValue& r) { State(r, 0)["length"] = 0; },
                  "states[0].length: must be greater than 0, got 0"},
        ErrorCase{"LengthString", [](JsonValue& r) { State(r, 0)["length"] = "1.2"; },
                  "states[0].length: expected number, got string"},
        ErrorCase{"LoopNotBool", [](JsonValue& r) { State(r, 0)["loop"] = "yes"; },
                  "states[0].loop: expected boolean, got string"},
        ErrorCase{"NegativeSpeed", [](JsonValue& r) { State(r, 1)["speed"] = -1; },
                  "states[1].speed: must not be negative, got -1"},
        ErrorCase{"UnknownSpeedParameter",
                  [](JsonValue& r) { State(r, 2)["speedParameter"] = "Haste"; },
                  "states[2].speedParameter: unknown parameter \"Haste\""},
        ErrorCase{
            "SpeedParameterNotFloat",
            [](JsonValue& r) { State(r, 2)["speedParameter"] = "AttackType"; },
            "states[2].speedParameter: parameter \"AttackType\" has type int, expected float"},
        ErrorCase{"EventPastEnd",
                  [](JsonValue& r) { State(r, 2)["events"][1]["normalizedTime"] = 1.5; },
                  "states[2].events[1].normalizedTime: must be within 0 and 1, got 1.5"},
        ErrorCase{"EventInSeconds", [](JsonValue& r) { State(r, 2)["events"][0]["time"] = 0.3; },
                  "states[2].events[0].time: unknown field"},
        ErrorCase{"EventWithoutName", [](JsonValue& r) { State(r, 2)["events"][2].erase("name"); },
                  "states[2].events[2].name: missing field"},
        // Curves.
        ErrorCase{"UnknownCurveProperty",
                  [](JsonValue& r) { Curve(r, 1)["property"] = "position.x"; },
                  "states[2].curves[1].property: \"position.x\" is not an allowed value "
                  "(anchoredPosition.x, anchoredPosition.y, sizeDelta.x, sizeDelta.y, alpha, "
                  "localPosition.x, localPosition.y, localPosition.z, localScale.x, "
                  "localScale.y, localScale.z)"},
        ErrorCase{"MissingCurveProperty", [](JsonValue& r) { Curve(r, 1).erase("property"); },
                  "states[2].curves[1].property: missing field"},
        ErrorCase{"UnknownCurveField", [](JsonValue& r) { Curve(r, 0)["target"] = "x"; },
                  "states[2].curves[0].target: unknown field"},
        ErrorCase{"EmptyStepInPath", [](JsonValue& r) { Curve(r, 0)["path"] = "Body//Arm"; },
                  "states[2].curves[0].path: empty name in \"Body//Arm\""},
        ErrorCase{"PathEndsInSlash", [](JsonValue& r) { Curve(r, 0)["path"] = "Body/"; },
                  "states[2].curves[0].path: empty name in \"Body/\""},
        ErrorCase{"SamePropertyTwice",
                  [](JsonValue& r) {
                      // The curve starts out with no path and another property, so both are
                      // changed: a clash means the same property on the same path.
                      Curve(r, 1)["path"] = "Body/Arm";
                      // The error is placed at the later curve and points back to the earlier one,
                      // curves[0].
                      Curve(r, 1)["property"] = "localScale.y";
                  },
                  "states[2].curves[1].property: localScale.y of \"Body/Arm\" is already "
                  "animated by curves[0]"},
        ErrorCase{"UnknownInterpolation",
                  [](JsonValue& r) { Curve(r, 0)["interpolation"] = "cubic"; },
                  "states[2].curves[0].interpolation: \"cubic\" is not an allowed value "
                  "(linear, constant)"},
        ErrorCase{"NoKeys", [](JsonValue& r) { Curve(r, 1)["keys"] = JsonValue::array(); },
                  "states[2].curves[1].keys: needs at least 1 element, has 0"},
        ErrorCase{"KeyPastClipEnd", [](JsonValue& r) { Curve(r, 0)["keys"][1]["time"] = 1.5; },
                  "states[2].curves[0].keys[1].time: must be within 0 and 1, got 1.5"},
        ErrorCase{"KeysOutOfOrder", [](JsonValue& r) { Curve(r, 0)["keys"][1]["time"] = 0; },
                  "states[2].curves[0].keys[1].time: must be after the previous key's 0, got 0"},
        ErrorCase{"NegativeScale", [](JsonValue& r) { Curve(r, 0)["keys"][0]["value"] = -1; },
                  "states[2].curves[0].keys[0].value: must be within 0 and 100, got -1"},
        ErrorCase{"KeyWithoutValue", [](JsonValue& r) { Curve(r, 1)["keys"][0].erase("value"); },
                  "states[2].curves[1].keys[0].value: missing field"},
        // Transitions.
        ErrorCase{"UnknownFromState", [](JsonValue& r) { Transition(r, 1)["from"] = "Walk"; },
                  "transitions[1].from: unknown state \"Walk\""},
        ErrorCase{"UnknownToState",
                  [](JsonValue& r) { r["anyStateTransitions"][0]["to"] = "Dead"; },
                  "anyStateTransitions[0].to: unknown state \"Dead\""},
        ErrorCase{"MissingFrom", [](JsonValue& r) { Transition(r, 2).erase("from"); },
                  "transitions[2].from: missing field"},
        ErrorCase{"FromOnAnyState",
                  [](JsonValue& r) { r["anyStateTransitions"][0]["from"] = "Idle"; },
                  "anyStateTransitions[0].from: unknown field"},
        ErrorCase{"SelfFlagOnStateTransition",
                  [](JsonValue& r) { Transition(r, 0)["canTransitionToSelf"] = true; },
                  "transitions[0].canTransitionToSelf: unknown field"},
        ErrorCase{"NeitherConditionNorExitTime",
                  [](JsonValue& r) { Transition(r, 0).erase("exitTime"); },
                  "transitions[0]: needs a condition or an exitTime"},
        ErrorCase{"NegativeExitTime", [](JsonValue& r) { Transition(r, 1)["exitTime"] = -0.5; },
                  "transitions[1].exitTime: must not be negative, got -0.5"},
        ErrorCase{"ExitTimePastHeldEnd", [](JsonValue& r) { Transition(r, 0)["exitTime"] = 1.5; },
                  "transitions[0].exitTime: 1.5 is past the end of non-looping state \"Attack\""},
        ErrorCase{"NegativeBlend", [](JsonValue& r) { Transition(r, 0)["blendDuration"] = -0.1; },
                  "transitions[0].blendDuration: must not be negative, got -0.1"},
        // Conditions.
        ErrorCase{"UnknownConditionParameter",
                  [](JsonValue& r) { Condition(r, 0)["parameter"] = "Atack"; },
                  "anyStateTransitions[1].conditions[0].parameter: unknown parameter \"Atack\""},
        ErrorCase{"UnknownMode",
                  [](JsonValue& r) { Transition(r, 1)["conditions"][0]["mode"] = "bigger"; },
                  "transitions[1].conditions[0].mode: \"bigger\" is not an allowed value "
                  "(trigger, true, false, greater, less, equals, notEquals)"},
        ErrorCase{"ComparisonOnBool",
                  [](JsonValue& r) {
                      // The whole condition is replaced because the authored one has no value.
                      // With a value of 0 present, the comparison is complete and the only thing
                      // left to reject is its use on a bool.
                      r["anyStateTransitions"][0]["conditions"][0] = {
                          {"parameter", "IsDead"}, {"mode", "greater"}, {"value", 0}};
                  },
                  "anyStateTransitions[0].conditions[0].mode: \"greater\" does not fit bool "
                  "parameter \"IsDead\""},
        ErrorCase{"TriggerModeOnInt", [](JsonValue& r) { Condition(r, 1)["mode"] = "trigger"; },
                  "anyStateTransitions[1].conditions[1].mode: \"trigger\" does not fit int "
                  "parameter \"AttackType\""},
        ErrorCase{"BoolModeOnTrigger", [](JsonValue& r) { Condition(r, 0)["mode"] = "true"; },
                  "anyStateTransitions[1].conditions[0].mode: \"true\" does not fit trigger "
                  "parameter \"Attack\""},
        ErrorCase{"ComparisonWithoutValue", [](JsonValue& r) { Condition(r, 1).erase("value"); },
                  "anyStateTransitions[1].conditions[1].value: missing field"},
        ErrorCase{"ValueOnTrigger", [](JsonValue& r) { Condition(r, 0)["value"] = 1; },
                  "anyStateTransitions[1].conditions[0].value: not used by mode \"trigger\""},
        ErrorCase{"FractionForInt", [](JsonValue& r) { Condition(r, 1)["value"] = 0.5; },
                  "anyStateTransitions[1].conditions[1].value: expected integer, got 0.5"},
        ErrorCase{"ValueIsString",
                  [](JsonValue& r) { Transition(r, 1)["conditions"][0]["value"] = "fast"; },
                  "transitions[1].conditions[0].value: expected number, got string"}),
    CaseName{});

}  // namespace
