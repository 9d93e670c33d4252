#pragma once
// The real program, run in a child process for the window's tests that need
// the whole program (signals, a missing display). The child inherits this
// environment with the changes given; stdout goes nowhere, stderr to a file.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ProgramRun {
    pid_t pid = 0;
};

// Each entry sets a variable, or with nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

ProgramRun StartZuva(const std::vector<std::string>& args, const EnvChanges& env,
                     const std::filesystem::path& stderrFile);

// The wait status, once the child has ended (killed after two minutes).
int WaitForExit(const ProgramRun& run);
