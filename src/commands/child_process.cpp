#include "commands/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace {

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Both ends close on exec, so no other child inherits them.
bool MakePipe(std::array<int, 2>& ends) { return ::pipe2(ends.data(), O_CLOEXEC) == 0; }

// In the child, between fork and exec: async-signal-safe calls only.
[[noreturn]] void RunChild(char* const* argv, pid_t parent, int out, int err, int report,
                           const sigset_t& childMask) {
    // Checked after the request: the parent may have died before it was made.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) ::_exit(127);
    if (::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) {
        const int code = errno;
        (void)!::write(report, &code, sizeof code);
        ::_exit(127);
    }
    // The parent's handlers only take notes; a stop sent before exec must
    // end the child, not be noted and forgotten.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    // Once the parent is gone its pipes are closed: a write there must fail,
    // not kill the child before the stop it was sent has cleaned up.
    ::signal(SIGPIPE, SIG_IGN);
    ::sigprocmask(SIG_SETMASK, &childMask, nullptr);
    ::execv(argv[0], argv);
    const int code = errno;
    (void)!::write(report, &code, sizeof code);
    ::_exit(127);
}

}  // namespace

std::string ChildEnd::Describe() const {
    if (unknown) return "ended without its exit status being readable";
    if (signal != 0) return fmt::format("killed by signal {} ({})", signal, ::strsignal(signal));
    return fmt::format("exited with status {}", status);
}

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv,
                                                  const sigset_t& childMask, std::string& error) {
    assert(!argv.empty() && "the program to run comes first");
    // Made before the fork: the child may not allocate.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    std::array<int, 2> out{-1, -1};
    std::array<int, 2> err{-1, -1};
    // The child writes errno here if exec fails; closing on exec says it ran.
    std::array<int, 2> report{-1, -1};
    const auto closeAll = [&out, &err, &report] {
        for (std::array<int, 2>* ends : {&out, &err, &report}) {
            CloseFd((*ends)[0]);
            CloseFd((*ends)[1]);
        }
    };
    if (!MakePipe(out) || !MakePipe(err) || !MakePipe(report)) {
        error = fmt::format("cannot make a pipe: {}", std::strerror(errno));
        closeAll();
        return nullptr;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = fmt::format("cannot start a process: {}", std::strerror(errno));
        closeAll();
        return nullptr;
    }
    if (pid == 0) RunChild(args.data(), parent, out[1], err[1], report[1], childMask);

    CloseFd(out[1]);
    CloseFd(err[1]);
    CloseFd(report[1]);
    int code = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &code, sizeof code);
    } while (got < 0 && errno == EINTR);
    CloseFd(report[0]);
    if (got == static_cast<ssize_t>(sizeof code)) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        error = fmt::format("cannot run {}: {}", argv[0], std::strerror(code));
        CloseFd(out[0]);
        CloseFd(err[0]);
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid, out[0], err[0]));
}

ChildProcess::~ChildProcess() {
    CloseOut();
    CloseErr();
    if (!_reaped) {
        ::kill(_pid, SIGKILL);
        Wait();
    }
}

void ChildProcess::CloseOut() { CloseFd(_out); }

void ChildProcess::CloseErr() { CloseFd(_err); }

void ChildProcess::Signal(int signal) const {
    if (!_reaped) ::kill(_pid, signal);
}

ChildEnd ChildProcess::Wait() {
    assert(!_reaped && "a child is reaped once");
    int status = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(_pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    _reaped = true;
    ChildEnd end;
    if (done < 0) {
        end.unknown = true;
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    } else if (WIFEXITED(status)) {
        end.status = WEXITSTATUS(status);
    }
    return end;
}
