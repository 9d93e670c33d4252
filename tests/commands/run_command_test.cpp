/*
 * Tests the playing of scripts at three depths: the parser alone, the check of a state line alone,
 * and whole scripts, played first inside the test process and then by the built program as a
 * child. In-process tests go through Play, which hands a script and an optional hook to RunScript
 * and parses the state lines it prints. Program tests go through Zuva, which runs a shell command
 * and reads back the redirected output. Both give a status, an output text and an error text to
 * compare. Hooks reach the running game through GameManager::instance, so they are handed to
 * RunScript and not called by the tests.
 */
#include "commands/run_command.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands/script/script.h"
#include "commands/script/state_check.h"
#include "common/case_name.h"
#include "game/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json_parse.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_image.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

// --- reading scripts ---

struct BadScript {
    const char* name;
    const char* text;
    int line;
    // Matched as a part of the message, so a case may give only the words that tell it from the
    // others.
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in a failure instead of
// the bytes of the struct.
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }

class BadScriptLine : public testing::TestWithParam<BadScript> {};

TEST_P(BadScriptLine, IsRefusedWithItsLineAndReason) {
    const ParsedScript script = ParseScript(GetParam().text);
    EXPECT_EQ(script.errorLine, GetParam().line);
    EXPECT_THAT(script.error, HasSubstr(GetParam().reason));
    EXPECT_TRUE(script.lines.empty());
}

// Where a limit exists, the case sits just past it: 86401 against at most 86400 seconds, 1921
// against a lowest canvas row of 1920, 0 against at least 1. "nan" has a case of its own because
// common number parsers accept it and every ordered comparison with it is false, so a plain range
// test could let it through.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptLine,
    testing::Values(
        BadScript{"UnknownCommand", "state\n# note\n\nbogus 1\n", 4, "unknown command \"bogus\""},
        BadScript{"WaitWithoutSeconds", "wait\n", 1, "wait: expected `wait SECONDS`"},
        BadScript{"WaitNegative", "wait -1\n", 1, "wait: SECONDS must be greater than 0"},
        BadScript{"WaitPastADay", "wait 86401\n", 1, "wait: SECONDS must be at most 86400"},
        BadScript{"WaitNotANumber", "wait nan\n", 1, "wait: SECONDS must be"},
        BadScript{"FramesZero", "frames 0\n", 1, "frames: N must be at least 1"},
        BadScript{"FramesFraction", "frames 1.5\n", 1, "frames: N must be a whole number"},
        BadScript{"UntilUnknownScreen", "until screen shop\n", 1, "unknown screen \"shop\""},
        BadScript{"UntilLevelZero", "until level 0\n", 1, "until level: N must be at least 1"},
        BadScript{"UntilUnknownComparison", "until gold => 5\n", 1, "unknown comparison \"=>\""},
        BadScript{"UntilBadLimit", "until level 2 forever\n", 1, "until: MAX_SECONDS must be"},
        BadScript{"UntilTooManyWords", "until gold >= 5 10 20\n", 1, "too many words"},
        BadScript{"UntilBadKey", "until gold. >= 5\n", 1, "\"gold.\" is not a key"},
        BadScript{"ClickWithoutName", "click\n", 1, "click: expected `click NAME`"},
        BadScript{"ClickEmptyPathPart", "click GamePart//SpeedUpButton\n", 1,
                  "is not an element name or path"},
        BadScript{"TapOffTheCanvas", "tap 540 1921\n", 1, "tap: Y must be from 0 to 1920"},
        BadScript{"TapNotANumber", "tap left 5\n", 1, "tap: X must be a number"},
        BadScript{"TapCoinWithArgument", "tap-coin 1\n", 1, "tap-coin: expected `tap-coin`"},
        BadScript{"AdUnknownEnding", "ad later\n", 1, "ad: expected complete, skip or fail"},
        BadScript{"ExpectUnquotedBlanks", "expect texts.AlertText == Level 2\n", 1,
                  "quote a text that holds blanks"},
        BadScript{"ExpectMissingValue", "expect gold >=\n", 1, "expect KEY OP VALUE"},
        BadScript{"UnclosedQuote", "expect texts.HpText == \"10/10\n", 1, "no closing quote"},
        BadScript{"StateWithArgument", "state now\n", 1, "state: expected `state`"}),
    CaseName());

TEST(ScriptReading, SkipsCommentsAndBlankLinesAndKeepsQuotedTexts) {
    const ParsedScript script = ParseScript(
        "# a comment\n\n  wait 1.5  # trailing\nuntil level 3\r\n"
        "expect texts.AlertText == \"Level #2\"\nuntil screen lose 900");
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.lines.size(), 4u);
    EXPECT_EQ(script.lines[0].number, 3);
    EXPECT_DOUBLE_EQ(script.lines[0].seconds, 1.5);
    EXPECT_EQ(script.lines[1].level, 3);
    // This until names no limit, so the parser fills in the default; the last line shows the same
    // field holding a written limit, 900.
    EXPECT_DOUBLE_EQ(script.lines[1].seconds, kDefaultUntilSeconds);
    // The # stands inside quotes, so it is text and does not start a comment; the quotes
    // themselves are not part of the value.
    EXPECT_EQ(script.lines[2].check.value.text, "Level #2");
    // The flag has to outlive the quotes because CheckState decides by it: a number cannot be
    // compared with a quoted value.
    EXPECT_TRUE(script.lines[2].check.value.quoted);
    EXPECT_EQ(script.lines[3].name, "lose");
    EXPECT_DOUBLE_EQ(script.lines[3].seconds, 900.0);
}

// --- checks of the state line ---

struct Check {
    const char* name;
    // A path with dots between its steps; a number steps into a list, so rows.0.price is the price
    // of the first row.
    const char* key;
    CompareOp op;
    const char* value;
    // Whether the value stood in quotes in the script. For a held number this turns a comparison
    // that could be made into an error, as NumberAgainstQuoted shows.
    bool quoted;
    // Also false in every case with an error: a check that cannot be made does not hold.
    bool holds;
    const char* error;  // empty: the check can be made
};

void PrintTo(const Check& c, std::ostream* os) { *os << c.name; }

class StateCheckCase : public testing::TestWithParam<Check> {};

TEST_P(StateCheckCase, ComparesByTheTypeOfTheValueHeld) {
    // Holds a number, a flag, a null, a text inside an object and a list of rows. The texts "12"
    // and "30" look like numbers, so the cases on them show that the type held decides the rule,
    // not the look of the value.
    const platform::JsonValue state = platform::json::Parse(
        R"({"gold":12.5,"isLevel":false,"chapter":null,"texts":{"GoldText":"12"},)"
        R"("rows":[{"price":"30","enabled":true}]})",
        "state");
    const Check& c = GetParam();
    const CheckResult result =
        CheckState(state, StateCheck{c.key, c.op, ScriptValue{c.value, c.quoted}});
    EXPECT_EQ(result.holds, c.holds);
    // The empty case needs its own branch: HasSubstr of an empty text matches everything and would
    // let an unexpected error pass.
    if (std::string(c.error).empty()) {
        EXPECT_TRUE(result.error.empty()) << result.error;
    } else {
        EXPECT_THAT(result.error, HasSubstr(c.error));
    }
}

// The held type picks the rule. A number compares by value, so 12.5 < 12.5 is false without an
// error. A text takes only == and !=, so "12" < "13" is an error, while "12" == 12 holds even
// without quotes. A flag or null is compared with the words true, false and null. A path that
// leads nowhere, or ends at an object, is an error that names the step that failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateCheckCase,
    testing::Values(
        Check{"NumberAtLeast", "gold", CompareOp::GreaterOrEqual, "12.5", false, true, ""},
        Check{"NumberBelow", "gold", CompareOp::Less, "12.5", false, false, ""},
        Check{"NumberNotEqual", "gold", CompareOp::NotEqual, "12", false, true, ""},
        Check{"NumberAgainstWord", "gold", CompareOp::Equal, "lots", false, false,
              "gold is a number, \"lots\" is not"},
        Check{"NumberAgainstQuoted", "gold", CompareOp::Equal, "12.5", true, false,
              "without quotes"},
        Check{"TextEqualToBareDigits", "texts.GoldText", CompareOp::Equal, "12", false, true, ""},
        Check{"TextNotEqual", "texts.GoldText", CompareOp::NotEqual, "13", true, true, ""},
        Check{"TextOrdered", "texts.GoldText", CompareOp::Less, "13", false, false,
              "only == and != compare it"},
        Check{"FlagFalse", "isLevel", CompareOp::Equal, "false", false, true, ""},
        Check{"FlagAgainstWord", "isLevel", CompareOp::Equal, "no", false, false,
              "compare it with true, false or null"},
        Check{"Null", "chapter", CompareOp::Equal, "null", false, true, ""},
        Check{"RowByIndex", "rows.0.price", CompareOp::Equal, "30", false, true, ""},
        Check{"RowFlag", "rows.0.enabled", CompareOp::NotEqual, "true", false, false, ""},
        Check{"RowPastTheEnd", "rows.1.price", CompareOp::Equal, "30", false, false,
              "rows has 1 entries, no entry 1"},
        Check{"MissingKey", "texts.HpText", CompareOp::Equal, "1", false, false,
              "texts has no key \"HpText\""},
        Check{"ListWithAName", "rows.first", CompareOp::Equal, "1", false, false,
              "\"first\" is not an index"},
        Check{"WholeObject", "texts", CompareOp::Equal, "x", false, false, "only numbers, texts"}),
    CaseName());

// --- running scripts in this process ---

struct Played {
    // Stays -1 until RunScript returns. The tests below expect 0 for a script played through, 2
    // for a line that failed and 3 for a quit whose save failed.
    int status = -1;
    std::string out;
    std::string errors;
    // One entry for each line of out, in order, which relies on scripts printing nothing but state
    // lines.
    std::vector<platform::JsonValue> states;
};

// Plays a script's text, or the file at `file` when text is empty.
Played Play(const std::string& text, const std::function<void()>& hook = {},
            const fs::path& dataDir = {}, fs::path file = {}) {
    // Lives until Play returns, past RunScript, which reads the script by its path. When the
    // caller gives a file, nothing is written here.
    const TempFolder folder;
    if (file.empty()) {
        file = folder / "test.zuva";
        WriteText(file, text);
    }
    ScriptOptions options;
    options.scriptFile = file.string();
    // Often empty: Play("state\n") passes a std::function with no target, so RunScript has to
    // accept one.
    options.testHook = hook;
    // Left at its default when no folder is given, so only tests that look at saving name a place
    // for it.
    if (!dataDir.empty()) options.dataDir = dataDir.string();
    std::ostringstream out;
    std::ostringstream errors;
    Played played;
    played.status = RunScript(RealAssets(), options, out, errors);
    played.out = out.str();
    played.errors = errors.str();
    // Without the folder's name, so messages compare.
    const std::string prefix = file.string() + ":";
    // Cut only at the very start, which leaves the line number in front: "FOLDER/test.zuva:2:
    // quit" becomes "2: quit". An error that does not begin with the script's path is kept whole.
    if (played.errors.starts_with(prefix)) played.errors = played.errors.substr(prefix.size());
    std::istringstream lines(played.out);
    for (std::string line; std::getline(lines, line);)
        played.states.push_back(platform::json::Parse(line, "state line"));
    return played;
}

// A full-screen panel over every screen part, as a window that opens on top would be.
void CoverTheScreen() {
    platform::Scene& scene = GameManager::instance->scene();
    platform::UiElement* canvas = platform::FindElement(scene, "ScreenCanvas");
    // ASSERT in a helper leaves only the helper. The test is marked as failed, but the script goes
    // on without the cover.
    ASSERT_NE(canvas, nullptr);
    platform::UiElement& cover = platform::CreateUiElement(scene, "Cover", &canvas->gameObject());
    // Filling the canvas puts the panel over the button's centre wherever the layout places the
    // button.
    cover.StretchToParent();
    cover.gameObject().AddComponent<platform::UiImage>();
}

// The menu's play button joins later: until then a run starts here.
void StartARun() { GameManager::instance->StartLevel(); }

// The run has to come first: without it SpeedUpButton is hidden, and the click would be refused
// for that reason instead of for the cover.
void StartARunAndCoverTheScreen() {
    StartARun();
    CoverTheScreen();
}

// Starting the run shows the button, so the click gets past the check for hidden elements and is
// refused for being disabled alone.
void StartARunWithoutSpeedUp() {
    StartARun();
    platform::FindButton(GameManager::instance->scene(), "SpeedUpButton")->interactable = false;
}

struct Failing {
    const char* name;
    // In every case the failing line is followed by a state line. An empty output therefore proves
    // that the script stopped there.
    const char* script;
    // Null when the script needs only the screen the game starts with. As a plain function pointer
    // it can hold no captures.
    void (*hook)();
    const char* message;  // after "FILE:"
};

void PrintTo(const Failing& c, std::ostream* os) { *os << c.name; }

class FailingCommand : public testing::TestWithParam<Failing> {};

TEST_P(FailingCommand, StopsTheScriptWithItsLineAndReason) {
    const Failing& c = GetParam();
    std::function<void()> hook;
    if (c.hook) hook = c.hook;
    const Played played = Play(c.script, hook);
    EXPECT_EQ(played.status, 2);
    // "{point}" stands for a point that moves with the authored layout.
    const std::string message = std::string(c.message) + "\n";
    // Without the mark the whole text is compared, final newline included, so a second line of
    // errors would fail the test. With it, only the parts before and after the mark are compared.
    const std::size_t point = message.find("{point}");
    if (point == std::string::npos) {
        EXPECT_EQ(played.errors, message);
    } else {
        EXPECT_THAT(played.errors, StartsWith(message.substr(0, point)));
        // 7 is the length of "{point}". In ClickCovered the text must therefore end with " by
        // Cover" and the newline, whatever the coordinates are.
        EXPECT_THAT(played.errors, testing::EndsWith(message.substr(point + 7)));
    }
    EXPECT_TRUE(played.out.empty()) << "nothing after the failing line runs";
}

// Each click case brings the screen into a state where one refusal applies, and its message tells
// which. An until that runs out reports the last value it saw. A missing text is waited for, since
// it may still appear, but a text compared with > is reported without "not met after", as waiting
// cannot make that comparison possible.
INSTANTIATE_TEST_SUITE_P(
    Commands, FailingCommand,
    testing::Values(
        Failing{"ClickAbsent", "click NoSuchButton\nstate\n", nullptr,
                "1: click NoSuchButton: no element of the screen has that name"},
        Failing{"ClickHidden", "frames 1\nclick SpeedUpButton\nstate\n", nullptr,
                "2: click SpeedUpButton: the element is hidden"},
        Failing{"ClickNotAButton", "click OverallGoldText\nstate\n", nullptr,
                "1: click OverallGoldText: the element is not a button"},
        Failing{"ClickDisabled", "click SpeedUpButton\nstate\n", StartARunWithoutSpeedUp,
                "1: click SpeedUpButton: the button cannot be clicked (disabled)"},
        Failing{"ClickCovered", "click SpeedUpButton\nstate\n", StartARunAndCoverTheScreen,
                "1: click SpeedUpButton: covered at its centre {point} by Cover"},
        Failing{"UntilPastItsLimit", "until gold >= 100 2\nstate\n", nullptr,
                "1: until gold >= 100: not met after 2 game seconds; gold is 0.0"},
        Failing{"UntilScreenNeverShown", "until screen lose 1\nstate\n", nullptr,
                "1: until screen lose: not met after 1 game seconds; screens are "
                "[\"menu\"]"},
        Failing{"UntilTextThatNeverAppears", "until texts.EndGoldText == 5 1\nstate\n", nullptr,
                "1: until texts.EndGoldText == 5: not met after 1 game seconds; texts has no "
                "key \"EndGoldText\""},
        Failing{"UntilComparisonThatCannotBeMade", "until texts.OverallGoldText > 5\nstate\n",
                nullptr,
                "1: until texts.OverallGoldText > 5: texts.OverallGoldText is \"0\": only == and "
                "!= compare it"},
        Failing{"TapCoinWithoutCoins", "tap-coin\nstate\n", nullptr,
                "1: tap-coin: no coin is lying on the ground"},
        Failing{"ExpectNotMet", "expect timeScale > 1\nstate\n", nullptr,
                "1: expect timeScale > 1: timeScale is 1.0"},
        Failing{"ExpectMissingKey", "expect texts.FpsText == 60\nstate\n", nullptr,
                "1: expect texts.FpsText == 60: texts has no key \"FpsText\""}),
    CaseName());

TEST(RunScript, AStateLineHasEveryKeyInItsOrder) {
    const Played played = Play("state\n");
    ASSERT_EQ(played.status, 0) << played.errors;
    ASSERT_EQ(played.states.size(), 1u);
    std::vector<std::string> keys;
    // Order is compared as well as presence, so this depends on JsonValue keeping keys in the
    // order they were read and not sorting them.
    for (const auto& [key, value] : played.states[0].items()) keys.push_back(key);
    EXPECT_THAT(keys, testing::ElementsAre("screens", "currLevel", "isLevel", "levelTimer", "hp",
                                           "initialHp", "exp", "gold", "goldEarnedOnLvl",
                                           "maxLevel", "aliveMonsters", "lyingCoins", "timeScale",
                                           "texts", "rows", "chapter", "section", "badge"));
    const platform::JsonValue& state = played.states[0];
    EXPECT_EQ(state["screens"], platform::json::Parse(R"(["menu"])", "screens"));
    EXPECT_EQ(state["maxLevel"], 1);
    // A new player's gold is zero, and it must still be printed as 0.0: a bare 0 would be read
    // back as an integer.
    EXPECT_TRUE(state["gold"].is_number_float()) << "amounts are numbers, not texts";
    EXPECT_EQ(state["texts"]["OverallGoldText"], "0");
    EXPECT_TRUE(state["chapter"].is_null());
    EXPECT_EQ(state["section"], "Main");
    EXPECT_EQ(state["badge"], false);
}

// A run started through the hook: monsters die, their coins land, and a tap
// on one collects it through the camera and the world input.
TEST(RunScript, TapCoinCollectsALyingCoinDuringARun) {
    // The first limit, 120 game seconds, leaves time for two kills; the second, 5, is for the gold
    // to arrive after the tap.
    const Played played =
        Play("until lyingCoins >= 2 120\nstate\ntap-coin\nuntil gold >= 1 5\nstate\n", StartARun);
    ASSERT_EQ(played.status, 0) << played.errors;
    ASSERT_EQ(played.states.size(), 2u);
    const platform::JsonValue& before = played.states[0];
    EXPECT_EQ(before["isLevel"], true);
    EXPECT_EQ(before["currLevel"], 1);
    EXPECT_GT(before["hp"].get<double>(), 0.0);
    EXPECT_EQ(before["hp"], before["initialHp"]) << "the first kills come before any hit";
    // Two coins lie on the ground and gold is still 0, so a kill alone pays nothing. The gold in
    // the second state has come in after the tap.
    EXPECT_EQ(before["gold"], 0.0);
    EXPECT_GE(played.states[1]["gold"].get<double>(), 1.0);
}

// The HUD's speed buttons through the pointer, during a run.
TEST(RunScript, TheSpeedButtonsChangeTheTimeScale) {
    // The empty text makes Play take the script from the path in the last argument.
    const Played played =
        Play("", StartARun, {}, std::string(ZUVA_TEST_SCRIPTS) + "/speed_buttons.zuva");
    ASSERT_EQ(played.status, 0) << played.errors;
    ASSERT_EQ(played.states.size(), 2u);
    EXPECT_EQ(played.states[0]["timeScale"], 1.0);
    EXPECT_EQ(played.states[0]["screens"], platform::json::Parse(R"(["game"])", "screens"));
    EXPECT_EQ(played.states[1]["timeScale"], 2.0);
    EXPECT_EQ(played.states[1]["texts"]["CurrentTimeScaleText"], "2x");
}

// The same script and seed, a run included, print the same lines.
TEST(RunScript, ARunRepeatsWithItsSeed) {
    // Twenty game seconds and the wait for a first coin give anything random that ignores the seed
    // time to change the printed lines. Play sets no seed, so both runs use the default of
    // ScriptOptions.
    const std::string script = "wait 20\nstate\nuntil lyingCoins >= 1 120\nstate\n";
    const Played first = Play(script, StartARun);
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(Play(script, StartARun).out, first.out);
    // Two equal outputs would prove little if the run had not started, so its timer must have
    // moved.
    EXPECT_GT(first.states[0]["levelTimer"].get<double>(), 0.0);
}

// A 200 x 200 button in the middle of the reference canvas, counting its clicks.
int middleClicks = 0;
void AddMiddleButton() {
    // The count lives outside the script because the test reads it after Play has returned;
    // resetting it here keeps clicks of an earlier play out of it.
    middleClicks = 0;
    platform::Scene& scene = GameManager::instance->scene();
    platform::UiElement* canvas = platform::FindElement(scene, "ScreenCanvas");
    ASSERT_NE(canvas, nullptr);
    platform::UiElement& middle =
        platform::CreateUiElement(scene, "MiddleButton", &canvas->gameObject());
    // Only the size is set. The taps in the test below rely on a new element sitting at the centre
    // of its parent, which is (540, 960) on the canvas.
    middle.sizeDelta = platform::Vec2{200.0f, 200.0f};
    middle.gameObject().AddComponent<platform::UiButton>().onClick.Add([] { ++middleClicks; });
}

// A tap is a press and release at a canvas point (y down from the top): the
// button under it clicks, a tap beside it does not.
TEST(RunScript, ATapClicksTheButtonUnderItsPoint) {
    // The button covers x from 440 to 640 and y from 860 to 1060. The first tap hits its centre
    // and the second lands just inside a corner; x 641 is just past the right edge and y 858 just
    // above the top, so two of four taps count.
    const Played played =
        Play("tap 540 960\ntap 639 1059\ntap 641 960\ntap 540 858\n", AddMiddleButton);
    ASSERT_EQ(played.status, 0) << played.errors;
    EXPECT_EQ(middleClicks, 2);
}

// A closed upgrade block keeps its rows active but slides them off the
// screen: they are neither listed nor clickable, as for a player.
TEST(RunScript, AClosedUpgradeBlockHidesItsRows) {
    // The same tab opens and closes the block. Each wait lets the slide finish before the state is
    // read; without it the rows could still be partly on the screen. The last click is the
    // script's eighth line, the 8 in the expected message.
    const Played played = Play(
        "click PlayButton\nclick ChapterTab_Combat\nwait 1\nstate\nclick ChapterTab_Combat\n"
        "wait 1\nstate\nclick UpgradeButton_Damage\n");
    EXPECT_EQ(played.status, 2);
    EXPECT_THAT(played.errors, StartsWith("8: click UpgradeButton_Damage: the element is off the "
                                          "screen"));
    // A failing line does not take back what was printed before it, so both states can be checked
    // although the status is 2.
    ASSERT_EQ(played.states.size(), 2u);
    EXPECT_EQ(played.states[0]["chapter"], "Combat");
    EXPECT_FALSE(played.states[0]["rows"].empty());
    EXPECT_EQ(played.states[0]["rows"][0]["upgradeType"], "Damage");
    EXPECT_TRUE(played.states[1]["chapter"].is_null());
    EXPECT_TRUE(played.states[1]["rows"].empty());
}

TEST(RunScript, QuitWhoseSaveFailsSaysSoAndReturnsNotSaved) {
    const TempFolder data;
    // The write fault lasts as long as this object. It is made inside the hook, once the game is
    // up, and held out here because a local of the hook would end before quit tries to save.
    std::optional<platform::AtomicWriteFault> fault;
    const Played played = Play(
        "wait 0.5\nquit\n", [&fault] { fault.emplace(platform::AtomicWriteStep::Write); },
        data.Path());
    fault.reset();
    EXPECT_EQ(played.status, 3);
    EXPECT_THAT(played.errors, StartsWith("2: quit: Save failed"));
    // One newline means one message: the failed save is not reported a second time on the way out.
    EXPECT_EQ(std::count(played.errors.begin(), played.errors.end(), '\n'), 1);
}

// --- the real program and the scripts of tests/scripts ---

struct Program {
    int status = -1;
    std::string out;
    std::string errors;
};

Program Zuva(const std::vector<std::string>& args) {
    const TempFolder logs;
    std::string command = ZUVA_PROGRAM;
    // The single quotes keep the shell from splitting or expanding a path with blanks. An argument
    // must hold no single quote of its own.
    for (const std::string& arg : args) command += " '" + arg + "'";
    // std::system gives no hold on the child's output, so it goes to files, one for each stream,
    // which lets tests ask for an empty error text separately.
    command += " >'" + (logs / "out").string() + "' 2>'" + (logs / "err").string() + "'";
    const int status = std::system(command.c_str());
    Program program;
    // std::system returns a wait status with the exit code packed inside. If the command did not
    // exit normally there is no code, and -1 matches no status the tests expect.
    program.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    program.out = ReadText(logs / "out");
    program.errors = ReadText(logs / "err");
    return program;
}

std::string Script(const char* name) { return std::string(ZUVA_TEST_SCRIPTS) + "/" + name; }

// Fits only scripts whose whole output is state lines. Callers assert the number of states before
// they index them, since a script that stops early gives fewer.
std::vector<platform::JsonValue> States(const Program& program) {
    std::vector<platform::JsonValue> states;
    std::istringstream lines(program.out);
    for (std::string line; std::getline(lines, line);)
        states.push_back(platform::json::Parse(line, "state line"));
    return states;
}

// A script of tests/scripts played by the program over a data folder, seed 1.
Program ZuvaScript(const char* name, const fs::path& dataDir) {
    return Zuva({"run", "--script", Script(name), "--seed", "1", "--data-dir", dataDir.string()});
}

double Gold(const platform::JsonValue& state) { return state["gold"].get<double>(); }

// Currencies are saved as a list of entries with the type as the enum's number, so the gold entry
// has to be searched for. Without one the result is -1, which fails a comparison with a real
// balance instead of passing as 0.
double SavedGold(const platform::JsonValue& save) {
    for (const platform::JsonValue& entry : save["currencyEntities"]) {
        if (entry["currencyType"] == static_cast<int>(CurrencyType::Gold))
            return entry["value"].get<double>();
    }
    return -1.0;
}

TEST(ZuvaRun, TheSameSeedPrintsTheSameLines) {
    const Program first = Zuva({"run", "--script", Script("menu_state.zuva"), "--seed", "7"});
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(first.errors, "");
    const Program second = Zuva({"run", "--script", Script("menu_state.zuva"), "--seed", "7"});
    EXPECT_EQ(second.out, first.out);
    // Two printed lines show that the equal outputs above are not simply both empty.
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 2);
}

// Menu, a run with a HUD upgrade, the end-of-run window and its ad bonus,
// the permanent-upgrades section, a second run, quit.
TEST(ZuvaRun, ANewPlayerPlaysTakesTheBonusUpgradesAndPlaysAgain) {
    const TempFolder data;
    const Program program = ZuvaScript("new_player.zuva", data.Path());
    ASSERT_EQ(program.status, 0) << program.errors;
    EXPECT_EQ(program.errors, "");
    const std::vector<platform::JsonValue> states = States(program);
    // The indexes below follow the state lines of new_player.zuva in order: 1 after the HUD
    // upgrade, 2 at the end of the run, 3 after the bonus, 4 and 5 around the permanent upgrade, 6
    // in the second run. A state line added to the script shifts those after it.
    ASSERT_EQ(states.size(), 7u);
    const platform::JsonValue& bought = states[1];
    EXPECT_EQ(bought["rows"][0]["upgradeType"], "Damage");
    EXPECT_EQ(bought["chapter"], "Combat");
    EXPECT_EQ(bought["rows"][0]["value"], "2.5") << "one level past the first";

    const platform::JsonValue& lose = states[2];
    const platform::JsonValue& paid = states[3];
    EXPECT_EQ(lose["screens"], platform::json::Parse(R"(["game","lose"])", "screens"));
    const double earned = lose["goldEarnedOnLvl"].get<double>();
    EXPECT_GT(earned, 0.0);
    EXPECT_EQ(lose["texts"]["BonusButtonText"], "3.0x gold");
    // The button offers three times the run's gold, and one share is already in the balance when
    // the window opens. With 10 earned, the ad therefore adds 20.
    EXPECT_DOUBLE_EQ(Gold(paid), Gold(lose) + 2.0 * earned) << "the extra two thirds are paid";
    EXPECT_FALSE(paid["texts"].contains("BonusButtonText")) << "the bonus is paid once";

    const platform::JsonValue& section = states[4];
    const platform::JsonValue& upgraded = states[5];
    EXPECT_EQ(section["screens"], platform::json::Parse(R"(["menu"])", "screens"));
    EXPECT_EQ(section["section"], "PermanentUpgrades");
    EXPECT_EQ(section["badge"], true);
    // The row shows its price as text, so it is converted here. The balance must fall by the price
    // shown before the purchase, not by the next one.
    EXPECT_DOUBLE_EQ(Gold(upgraded),
                     Gold(section) - std::stod(section["rows"][0]["price"].get<std::string>()));
    EXPECT_NE(upgraded["rows"][0]["value"], section["rows"][0]["value"]);

    const platform::JsonValue& again = states[6];
    EXPECT_EQ(again["screens"], platform::json::Parse(R"(["game"])", "screens"));
    EXPECT_EQ(again["isLevel"], true);
    const platform::JsonValue save = platform::json::LoadFile(data / "general.json");
    // The second run has not ended when the program quits, so the saved record is still the one
    // from the end of the first.
    EXPECT_EQ(save["maxLevel"], lose["maxLevel"]);
    EXPECT_DOUBLE_EQ(SavedGold(save), Gold(again));

    // The repeat needs a fresh folder: the first one now holds a save, and a second play over it
    // would start with that gold and those upgrades.
    const TempFolder other;
    EXPECT_EQ(ZuvaScript("new_player.zuva", other.Path()).out, program.out)
        << "the same script and seed print the same lines";
}

TEST(ZuvaRun, OnlyAnAdWatchedToTheEndPaysTheBonus) {
    const TempFolder data;
    const Program program = ZuvaScript("ad_skip_and_fail.zuva", data.Path());
    ASSERT_EQ(program.status, 0) << program.errors;
    const std::vector<platform::JsonValue> states = States(program);
    ASSERT_EQ(states.size(), 5u);
    const platform::JsonValue& lose = states[0];
    // Skipped, failed, closed early: no pay, the button stays.
    for (std::size_t i = 1; i < 4; ++i) {
        // Adds the index to a failure, since three ways of ending an ad share the same checks.
        SCOPED_TRACE(i);
        EXPECT_EQ(Gold(states[i]), Gold(lose));
        EXPECT_EQ(states[i]["texts"]["BonusButtonText"], "3.0x gold");
        EXPECT_EQ(states[i]["texts"]["EndGoldText"], lose["texts"]["EndGoldText"]);
    }
    const platform::JsonValue& paid = states[4];
    // The offer outlives the unpaid tries and still pays in full: the two shares on top of the one
    // already in the balance.
    EXPECT_DOUBLE_EQ(Gold(paid), Gold(lose) + 2.0 * lose["goldEarnedOnLvl"].get<double>());
    EXPECT_FALSE(paid["texts"].contains("BonusButtonText"));
}

TEST(ZuvaRun, BackgroundMidRunSavesTheRunAndItGoesOn) {
    const TempFolder data;
    const Program program = ZuvaScript("background_mid_run.zuva", data.Path());
    ASSERT_EQ(program.status, 0) << program.errors;
    const std::vector<platform::JsonValue> states = States(program);
    ASSERT_EQ(states.size(), 2u);
    const platform::JsonValue save = platform::json::LoadFile(data / "general.json");
    EXPECT_GE(Gold(states[0]), 1.0);
    // Compared with the first state because the save belongs to that moment; gold collected as the
    // run goes on is not in it.
    EXPECT_DOUBLE_EQ(SavedGold(save), Gold(states[0]));
    EXPECT_EQ(save["maxLevel"], 1) << "the record moves only when a run ends";
    EXPECT_EQ(states[1]["isLevel"], true);
    EXPECT_NE(states[1]["levelTimer"], states[0]["levelTimer"]) << "the run went on";
}

TEST(ZuvaRun, TheFrameRateSettingIsKeptForTheNextLaunch) {
    const TempFolder data;
    const Program first = ZuvaScript("settings_frame_rate.zuva", data.Path());
    ASSERT_EQ(first.status, 0) << first.errors;
    const std::vector<platform::JsonValue> states = States(first);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_FALSE(states[0]["texts"].contains("FpsText"));
    EXPECT_EQ(states[1]["screens"], platform::json::Parse(R"(["menu"])", "screens"));
    EXPECT_EQ(states[1]["texts"]["FpsText"], "60");

    // The same data folder is used again. The second process can know of the setting only through
    // what the first one left there.
    const Program second = ZuvaScript("settings_kept.zuva", data.Path());
    EXPECT_EQ(second.status, 0) << second.errors;
    const std::vector<platform::JsonValue> later = States(second);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_TRUE(later[0]["texts"].contains("FpsText")) << "shown from the first frame";
}

TEST(ZuvaRun, BackgroundWritesTheSave) {
    const TempFolder data;
    const Program program = Zuva(
        {"run", "--script", Script("background_save.zuva"), "--data-dir", data.Path().string()});
    ASSERT_EQ(program.status, 0) << program.errors;
    const platform::JsonValue save = platform::json::LoadFile(data / "general.json");
    EXPECT_EQ(save["maxLevel"], 1);
}

TEST(ZuvaRun, QuitSavesAndEndsWithStatusZero) {
    const TempFolder data;
    const Program program =
        Zuva({"run", "--script", Script("quit.zuva"), "--data-dir", data.Path().string()});
    EXPECT_EQ(program.status, 0) << program.errors;
    EXPECT_EQ(program.errors, "");
    EXPECT_TRUE(fs::is_regular_file(data / "general.json"));
}

TEST(ZuvaRun, AScriptThatEndsNormallySavesNothing) {
    const TempFolder data;
    const Program program =
        Zuva({"run", "--script", Script("menu_state.zuva"), "--data-dir", data.Path().string()});
    EXPECT_EQ(program.status, 0) << program.errors;
    // A data folder was given, so a missing file means that nothing was saved, not that it was
    // saved elsewhere. Only quit and going to the background write here.
    EXPECT_FALSE(fs::exists(data / "general.json"));
}

TEST(ZuvaRun, ABadLineNamesTheFileAndLineAndNothingRuns) {
    const Program program = Zuva({"run", "--script", Script("bad_line.zuva")});
    EXPECT_EQ(program.status, 2);
    EXPECT_EQ(program.out, "") << "the state line before the bad line is not played";
    EXPECT_EQ(program.errors,
              Script("bad_line.zuva") + ":5: frames: N must be a whole number, got \"1.5\"\n");
}

TEST(ZuvaRun, AMissingScriptIsAUsageError) {
    const TempFolder folder;
    // The folder exists and only the file is missing, so the error can be about nothing else.
    const Program program = Zuva({"run", "--script", (folder / "none.zuva").string()});
    // Status 1 is for a call that cannot start; a script that was read but has a bad or failing
    // line gives 2.
    EXPECT_EQ(program.status, 1);
    EXPECT_THAT(program.errors, StartsWith("zuva: --script: "));
    EXPECT_THAT(program.errors, HasSubstr("none.zuva"));
}

// Killed during a long wait, the program removes its temporary folder and
// dies by the signal, as `zuva simulate` does.
TEST(ZuvaRun, ASignalRemovesTheTemporaryFolderAndEndsByIt) {
    // Only the program writes here. The script and the error file go to the other folder, so this
    // one can be expected to be empty at the end.
    const TempFolder tmp;
    const TempFolder logs;
    WriteText(logs / "long.zuva", "wait 80000\n");
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // An inherited TMPDIR is left out before the test's own is added, because with two entries
        // it is not defined which one the program sees. 7 is the length of "TMPDIR=".
        if (std::strncmp(*entry, "TMPDIR=", 7) != 0) env.emplace_back(*entry);
    }
    env.push_back("TMPDIR=" + tmp.Path().string());
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    // The pointers lead into the strings of env, so env must not change until posix_spawn has
    // returned. The same goes for args below. Both lists end with a null pointer, as posix_spawn
    // requires.
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {ZUVA_PROGRAM, "run", "--script",
                                     (logs / "long.zuva").string()};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string errorFile = (logs / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is the child's stderr. The file is opened in the child, and the test's own
    // stderr stays as it is.
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t pid = 0;
    // Started directly and not through Zuva, since std::system would block until the program ends
    // and would not give the pid that the signal needs.
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    bool started = false;
    int status = 0;
    // Bounds the wait, so a program that never gets going fails the test instead of hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!started && std::chrono::steady_clock::now() < giveUp) {
        // A preferences.json in a folder under tmp shows that the run's folder is in place. A
        // signal sent earlier would say nothing about its removal.
        for (const std::string& name : tmp.Entries())
            started |= fs::exists(tmp / name / "preferences.json");
        // A program that ended by itself has been reaped by this call. FAIL leaves the test here,
        // before the kill below could reach a pid that is no longer the child's.
        if (::waitpid(pid, &status, WNOHANG) == pid) FAIL() << ReadText(errorFile);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, started ? SIGTERM : SIGKILL);
    // Waits for the end before anything is asserted about the start, so a failure leaves no child
    // behind. If no folder appeared, the signal was SIGKILL, which cannot be caught, and this wait
    // still returns.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(started) << "no run folder appeared";
    EXPECT_TRUE(WIFSIGNALED(status));
    // WTERMSIG has a meaning only when the child died by a signal, and the EXPECT above does not
    // stop the test, so the condition is repeated. A normal exit after the cleanup would fail
    // here.
    EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, SIGTERM);
    EXPECT_TRUE(tmp.Entries().empty());
    EXPECT_EQ(ReadText(errorFile),
              "zuva run: stopped by a signal at " + (logs / "long.zuva").string() + ":1\n");
}

}  // namespace
