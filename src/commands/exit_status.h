#pragma once
// What the program returns to the shell, shared by the command line and its
// commands so scripts can tell a bad call from bad authored data.

constexpr int kExitOk = 0;
// A bad command line, or a folder that cannot be used.
constexpr int kExitUsage = 1;
// An authored file that is missing or wrong.
constexpr int kExitBadData = 2;
