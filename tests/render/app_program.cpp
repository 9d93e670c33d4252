#include "render/app_program.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace {

// The GL driver that Mesa loads for the display is unloaded again when the
// display closes, and LeakSanitizer then cannot name the library its own
// leaks came from, so the suppressions in lsan.supp would not match. Kept
// loaded in these processes; their children get them preloaded.
const char* const kGlDrivers[] = {"libGLX_mesa.so.0",
                                  "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};

const bool kDriversKept = [] {
    for (const char* driver : kGlDrivers) dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    return true;
}();

}  // namespace

ProgramRun StartZuva(const std::vector<std::string>& args, const EnvChanges& env,
                     const std::filesystem::path& stderrFile) {
    std::map<std::string, std::string> vars;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::size_t eq = text.find('=');
        if (eq != std::string::npos) vars[text.substr(0, eq)] = text.substr(eq + 1);
    }
    std::string preload;
    for (const char* driver : kGlDrivers) {
        if (!preload.empty()) preload += ':';
        preload += driver;
    }
    vars["LD_PRELOAD"] = preload;
    // The preloaded drivers come before the sanitizer's runtime.
    vars["ASAN_OPTIONS"] = vars["ASAN_OPTIONS"] + (vars["ASAN_OPTIONS"].empty() ? "" : ":") +
                           "verify_asan_link_order=0";
    // Its stderr is checked line by line: no report of what was suppressed.
    vars["LSAN_OPTIONS"] =
        vars["LSAN_OPTIONS"] + (vars["LSAN_OPTIONS"].empty() ? "" : ":") + "print_suppressions=0";
    for (const auto& [name, value] : env) {
        if (value) {
            vars[name] = *value;
        } else {
            vars.erase(name);
        }
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : vars) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> argvText = {ZUVA_PROGRAM};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvText) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT, 0600);
    ProgramRun run;
    if (posix_spawn(&run.pid, argvText[0].c_str(), &actions, nullptr, argv.data(), envp.data()) !=
        0) {
        run.pid = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

int WaitForExit(const ProgramRun& run) {
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (::waitpid(run.pid, &status, WNOHANG) != run.pid) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(run.pid, SIGKILL);
            ::waitpid(run.pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}
