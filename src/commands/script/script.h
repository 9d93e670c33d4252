#pragma once
// A play script of `zuva run`: one command a line, read and checked as a
// whole before anything runs, so a typo near the end does not waste a run.
// The commands and their arguments are listed in the README.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads/local_ad_service.h"
#include "platform/core/math.h"

enum class ScriptVerb {
    Wait,
    Frames,
    Until,
    Click,
    Tap,
    TapCoin,
    Ad,
    Background,
    Foreground,
    Quit,
    State,
    Expect,
};

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// The right side of a comparison as written: a quoted text is always a
// text; a bare word is read as the type of the value it is compared with.
struct ScriptValue {
    std::string text;
    bool quoted = false;
};

// KEY OP VALUE on the state line; KEY a dotted path ("texts.HpText", "rows.0.price").
struct StateCheck {
    std::string key;
    CompareOp op = CompareOp::Equal;
    ScriptValue value;
};

enum class UntilKind { Screen, Level, State };

struct ScriptLine {
    int number = 0;  // 1-based line of the file
    ScriptVerb verb = ScriptVerb::State;
    double seconds = 0.0;     // wait; until's limit in game seconds
    std::int64_t frames = 0;  // frames
    UntilKind until = UntilKind::State;
    std::string name;            // click's element; until's screen
    int level = 0;               // until level
    StateCheck check;            // until (state), expect
    platform::Vec2 point{0.0f};  // tap: a reference canvas point
    platform::LocalAdOutcome adOutcome = platform::LocalAdOutcome::Complete;
};

// Limits of the arguments: a day of game time per wait is past any test and
// any play session a script stands for, and keeps frame counts in range.
constexpr double kMaxScriptSeconds = 86400.0;
constexpr std::int64_t kMaxScriptFrames = 5'184'000;  // a day at 60 frames a second
constexpr double kDefaultUntilSeconds = 600.0;
constexpr int kMaxScriptLevel = 1'000'000;  // the save's maxLevel clamp

// The screen names of `until screen` and the state's "screens", in order.
inline constexpr const char* kScriptScreens[] = {"menu", "game", "lose", "settings", "ad"};

struct ParsedScript {
    std::vector<ScriptLine> lines;
    // Empty when every line is good; else the first bad line and why.
    std::string error;
    int errorLine = 0;
};

ParsedScript ParseScript(const std::string& text);

const char* ToString(CompareOp op);
