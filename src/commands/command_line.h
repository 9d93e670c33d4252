#pragma once
// The command line: parses it, loads the authored data and runs the chosen
// command. Every refusal is one line on errors starting "zuva: " and the
// status kExitUsage; --help prints its text on out and returns kExitOk.

#include <iosfwd>

struct WindowCommands;

// argv[0] is the program's name, as main receives it. Without window
// commands (a program or test built without a display), `zuva`, `play` and
// `screenshot` are refused with one line naming the headless commands.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& errors,
                   const WindowCommands* window = nullptr);
