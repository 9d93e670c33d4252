#pragma once
// ScriptRunner: plays the lines of a script on a headless game, one command
// at a time, as a player would: clicks and taps go through the queued
// pointer events, so the UI hit test and the world input decide what they
// touch, exactly as in a window.
//
// Holds the engine and driver (or frame step) for its lifetime; reads the game through the
// managers' instances afresh at every command, since leaving a run rebuilds
// the scene.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "commands/script/script.h"
#include "platform/core/engine.h"
#include "platform/time/headless_driver.h"

enum class LineResult {
    Next,
    // `quit`: the game has saved and the script ends.
    Quit,
    // The command failed; the reason is set.
    Failed,
    // `quit` found the save failed; the reason is set.
    NotSaved,
    // A signal came while frames were stepped.
    Interrupted,
};

class ScriptRunner {
public:
    // Frames without the game clock moving before a wait gives up: a minute
    // of real time at a time scale of 0 is a script that would never end.
    static constexpr std::int64_t kMaxStalledFrames = 3600;

    // Steps one frame; false when frames can no longer be stepped (the
    // window closed), which ends the line as Interrupted.
    using FrameStep = std::function<bool()>;

    ScriptRunner(platform::Engine& engine, platform::HeadlessDriver& driver, std::ostream& out);
    // Frames come from elsewhere: a window steps them at real speed.
    ScriptRunner(platform::Engine& engine, FrameStep step, std::ostream& out);

    // Runs one line; on Failed and NotSaved, reason says why (without the
    // file and line, which the caller puts in front).
    LineResult Run(const ScriptLine& line, std::string& reason);

private:
    // One frame; false when a signal came.
    bool Frame();
    LineResult Wait(const ScriptLine& line, std::string& reason);
    LineResult Until(const ScriptLine& line, std::string& reason);
    LineResult Click(const ScriptLine& line, std::string& reason);
    LineResult Tap(const ScriptLine& line);
    LineResult TapCoin(std::string& reason);
    LineResult Ad(const ScriptLine& line);
    LineResult Quit(std::string& reason);
    LineResult Expect(const ScriptLine& line, std::string& reason);

    // Whether the condition of an `until` holds, and what was seen.
    bool UntilHolds(const ScriptLine& line, std::string& seen, std::string& error);
    // A press and a release at a screen point, applied in one frame.
    void QueueTap(platform::Vec2 screenPoint);

    platform::Engine& _engine;
    FrameStep _step;
    std::ostream& _out;
};
