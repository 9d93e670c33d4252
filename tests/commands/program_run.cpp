/*
 * Runs a program as a child process and gathers its exit status, signal and both outputs, with
 * helpers for comparing the texts afterwards. RunProgram has the child write into files, waits for
 * its end and only then reads them.
 */
#include "commands/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

#include "common/temp_folder.h"

// This process's environment, TMPDIR set to tmpdir when it is given.
std::vector<std::string> Environment(const std::string& tmpdir) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // An inherited TMPDIR is left out when a new one is given, so the name does not appear
        // twice.
        if (tmpdir.empty() || std::strncmp(*entry, "TMPDIR=", 7) != 0) env.emplace_back(*entry);
    }
    if (!tmpdir.empty()) env.push_back("TMPDIR=" + tmpdir);
    return env;
}

namespace {

// The pointers lead into words, so both vectors must stay unchanged while the result is in use.
// The closing null is the end mark that posix_spawn looks for.
char** Pointers(std::vector<std::string>& words, std::vector<char*>& pointers) {
    pointers.clear();
    pointers.reserve(words.size() + 1);
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers.data();
}

}  // namespace

// Starts args (args[0] a path) with stdout and stderr into the files; 0 if it cannot.
pid_t Spawn(std::vector<std::string> args, std::vector<std::string> env, const std::string& outFile,
            const std::string& errorFile) {
    std::vector<char*> argv;
    std::vector<char*> envp;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are stdout and stderr. Opening does not shorten an existing file, so the
    // caller passes names not yet in use.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, Pointers(args, argv),
                                    Pointers(env, envp));
    posix_spawn_file_actions_destroy(&actions);
    // No child has process id 0, so 0 can stand for failure.
    return spawned == 0 ? pid : 0;
}

// Runs args to its end.
Program RunProgram(const std::vector<std::string>& args) {
    const TempFolder logs;
    const std::string outFile = (logs / "out").string();
    const std::string errorFile = (logs / "err").string();
    Program program;
    const pid_t pid = Spawn(args, Environment(), outFile, errorFile);
    if (pid == 0) return program;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status: status is then -1 and signal holds the
    // signal's number.
    program.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    program.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    program.out = ReadText(outFile);
    program.errors = ReadText(errorFile);
    return program;
}

// The summaries' wall times differ from run to run; everything else must not.
std::string WithoutWallTimes(std::string text) {
    for (const std::string key : {"\"wallSeconds\":", "\"speedup\":"}) {
        // Replaces the value up to the next comma or brace: "wallSeconds":1.25, becomes
        // "wallSeconds":_, and the rest stays. The key remains in the text, so the search must
        // move on past its start or it would find the same one forever.
        for (std::size_t at = text.find(key); at != std::string::npos;
             at = text.find(key, at + 1)) {
            const std::size_t from = at + key.size();
            const std::size_t to = text.find_first_of(",}", from);
            text.replace(from, to - from, "_");
        }
    }
    return text;
}

// Every line of text, each put after prefix.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A newline at the end adds no empty last line, and empty text gives no lines.
    for (std::string line; std::getline(in, line);) lines.push_back(prefix + line);
    return lines;
}

std::string LastLine(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    // back() on an empty vector is undefined, so text without lines gives an empty string.
    return lines.empty() ? std::string() : lines.back();
}
