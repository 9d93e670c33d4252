#pragma once
// `zuva run --script FILE [--seed S]`: plays the real scene headless at 1/60 s
// frames, as fast as it can, driven by a script of one command a line (see
// commands/script/script.h and the README). State lines go to out; a bad
// line or a failing command is one line "FILE:LINE: reason" on errors.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "commands/script/script.h"
#include "commands/subcommand.h"
#include "scene/game_context.h"

class ScriptRunner;

struct ScriptOptions {
    // As given on the command line: messages name it so.
    std::string scriptFile;
    std::uint64_t seed = 1;
    // Empty: a fresh temporary folder (a new player), removed afterwards.
    std::optional<std::string> dataDir;
    ServicesSettings services;
    // For tests only: runs after the scene's first frame, before the first
    // line (a test may start a run there before the menu can).
    std::function<void()> testHook;
};

// Returns the exit status: kExitOk when the script ends or quits,
// kExitUsage for a script that cannot be read or a data folder that cannot
// be used, kExitBadData for a bad line or a failing command, kExitNotSaved
// when `quit` could not save. SIGINT and SIGTERM stop it at the next frame;
// then the temporary folder is removed and 128 + the signal returned
// (InterruptSignals::Caught() tells the caller to die by it).
int RunScript(const GameAssets& assets, const ScriptOptions& options, std::ostream& out,
              std::ostream& errors);

// Reads and checks the whole script named on the command line. On failure
// writes the one line (`zuva: --script: ...` or `FILE:LINE: reason`), sets
// status (kExitUsage, kExitBadData) and returns nothing.
std::optional<ParsedScript> LoadScript(const std::string& scriptFile, std::ostream& errors,
                                       int& status);

// How playing a script's lines ended.
struct ScriptEnd {
    // kExitOk (the end or `quit`), kExitBadData or kExitNotSaved; the reason
    // is written as `FILE:LINE: reason`.
    int status = 0;
    bool quit = false;
    // The runner's frames stopped (a signal, a closed window).
    bool interrupted = false;
    // The line being played when it stopped.
    int line = 0;
};

// Plays every line through the runner, in any window or none.
ScriptEnd PlayScriptLines(const ParsedScript& script, ScriptRunner& runner,
                          const std::string& scriptFile, std::ostream& errors);

class RunCommand final : public Subcommand {
public:
    explicit RunCommand(CLI::App& app);

    // Runs the script over dataDir (the command line's --data-dir) with the
    // console log down to errors, so that out holds only the state lines.
    int Run(const GameAssets& assets, const std::optional<std::string>& dataDir, std::ostream& out,
            std::ostream& errors);

private:
    ScriptOptions _options;
};
