#pragma once
// InterruptSignals: while alive, SIGINT and SIGTERM only note the signal, so
// a long command can stop at its next check, unwind (removing what it made,
// such as a temporary folder) and then die by that signal with
// DieByCaughtSignal, as the shell expects of a killed program.
//
// One at a time, made and destroyed on the main thread. The note outlives
// the guard: a caller further up reads it after the command has unwound.

class InterruptSignals {
public:
    InterruptSignals();
    // Puts back the handlers that were there before.
    ~InterruptSignals();
    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;

    // The signal that came, or 0.
    static int Caught();
    // Forgets the signal: for a command that takes it as a request to stop
    // and ends with its own status (the window saves and quits).
    static void Clear();

    // With the default action back, raises the caught signal again; returns
    // only when no signal was caught or the signal did not end the process.
    static void DieByCaughtSignal();
};
