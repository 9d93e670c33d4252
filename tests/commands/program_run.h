#pragma once
// Runs this build's program (or any other, by path) as a child of the test,
// without a shell, and reads back what it printed.

#include <sys/types.h>

#include <string>
#include <vector>

struct Program {
    int status = -1;
    int signal = 0;
    std::string out;
    std::string errors;
};

// This process's environment, TMPDIR set to tmpdir when it is given.
std::vector<std::string> Environment(const std::string& tmpdir = "");

// Starts args (args[0] a path) with stdout and stderr into the files; 0 if it cannot.
pid_t Spawn(std::vector<std::string> args, std::vector<std::string> env, const std::string& outFile,
            const std::string& errorFile);

// Runs args to its end.
Program RunProgram(const std::vector<std::string>& args);

// The summaries' wall times differ from run to run; everything else must not.
std::string WithoutWallTimes(std::string text);

// Every line of text, each put after prefix.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix = "");

std::string LastLine(const std::string& text);
