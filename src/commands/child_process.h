#pragma once
// ChildProcess: another program run by this one, its stdout and stderr read
// back through pipes. Started by fork and exec of an argument vector, never
// through a shell, so no argument is ever reinterpreted. The child is sent
// SIGTERM if this process dies first (even by SIGKILL), so a killed parent
// leaves no orphans playing on. The child starts with SIGPIPE ignored, so
// that stop can clean up after the pipes to a dead parent have closed.
//
// Owned by one thread. The owner reads both pipes until they close (the
// child blocks once a pipe is full) and then calls Wait.

#include <signal.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// How a child ended: by exit (status) or by a signal (signal non-zero).
struct ChildEnd {
    int status = 0;
    int signal = 0;
    // Its end could not be read (waitpid failed): never taken as success.
    bool unknown = false;

    bool Succeeded() const { return status == 0 && signal == 0 && !unknown; }
    // "exited with status 2", "killed by signal 9 (Killed)".
    std::string Describe() const;
};

class ChildProcess {
public:
    // Runs argv[0] (a path, not looked up in PATH) with argv and this
    // process's environment; the child starts with childMask as its signal
    // mask. Null, with the reason in error, when it could not be started.
    static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                               const sigset_t& childMask, std::string& error);

    // A child still running is killed and reaped, so none outlives its owner.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return _pid; }
    // The read ends of the child's stdout and stderr; -1 once closed.
    int outFd() const { return _out; }
    int errFd() const { return _err; }
    void CloseOut();
    void CloseErr();

    // Sends signal to the child if it has not been reaped yet.
    void Signal(int signal) const;
    // Blocks until the child ends; call once, after its pipes have closed.
    ChildEnd Wait();

private:
    ChildProcess(pid_t pid, int out, int err) : _pid(pid), _out(out), _err(err) {}

    pid_t _pid = -1;
    int _out = -1;
    int _err = -1;
    bool _reaped = false;
};
