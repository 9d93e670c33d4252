// Command line of the game. Without a command the game plays in a window;
// the commands run the same scene headless.
#include <iostream>

#include "commands/app_identity.h"
#include "commands/command_line.h"
#include "commands/interrupt_signals.h"
#include "commands/window/window_command_table.h"
#include "platform/log/log.h"

// Bad input and bad data are caught and reported where they arise; whatever
// else escapes (running out of memory) should end the program.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
    platform::Log::SetName(kAppName);
    const WindowCommands window = WindowCommandTable();
    const int status = RunCommandLine(argc, argv, std::cout, std::cerr, &window);
    // A command stopped by a signal has cleaned up; now die by it.
    std::cout.flush();
    InterruptSignals::DieByCaughtSignal();
    return status;
}
