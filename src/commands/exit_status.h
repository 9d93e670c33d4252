#pragma once
// What the program returns to the shell, shared by the command line and its
// commands so scripts can tell a bad call from bad authored data. A command
// stopped by SIGINT or SIGTERM returns none of these: it cleans up and dies
// by the same signal, as the shell expects.

constexpr int kExitOk = 0;
// A bad command line, or a folder that cannot be used.
constexpr int kExitUsage = 1;
// An authored file that is missing or wrong.
constexpr int kExitBadData = 2;
// Results that could not be written to the save file.
constexpr int kExitNotSaved = 3;
// `zuva simulate --seeds`: a seed's program died by a signal, printed no
// summary, or could not be started.
constexpr int kExitSeedFailed = 4;
