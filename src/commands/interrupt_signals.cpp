/*
 * Replaces the SIGINT and SIGTERM handlers with one that stores the signal number in a static,
 * which the command polls and can later raise again.
 */
#include "commands/interrupt_signals.h"

#include <cassert>
#include <csignal>

namespace {

volatile std::sig_atomic_t caughtSignal = 0;
bool installed = false;
struct sigaction previousInt {};
struct sigaction previousTerm {};

// Async-signal-safe: one store, nothing else.
extern "C" void NoteSignal(int signal) { caughtSignal = signal; }

}  // namespace

InterruptSignals::InterruptSignals() {
    assert(!installed && "one InterruptSignals at a time");
    installed = true;
    // Cleared before the handlers go in, so a signal arriving right after sigaction is not wiped
    // out.
    caughtSignal = 0;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART a blocking call can return with EINTR, which lets a waiting command reach
    // its next check.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

InterruptSignals::~InterruptSignals() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    installed = false;
}

int InterruptSignals::Caught() { return caughtSignal; }

void InterruptSignals::Clear() { caughtSignal = 0; }

void InterruptSignals::DieByCaughtSignal() {
    const int signal = caughtSignal;
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
