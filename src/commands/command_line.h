#pragma once
// The command line: parses it, loads the authored data and runs the chosen
// command. Every refusal is one line on errors starting "zuva: " and the
// status kExitUsage; --help prints its text on out and returns kExitOk.

#include <iosfwd>

// argv[0] is the program's name, as main receives it.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& errors);
