#pragma once
// Severity of a log line. Off is only a threshold: nothing is logged at it.

#include <string_view>

namespace platform {

enum class LogLevel {
    Info = 0,
    Warning = 1,
    Error = 2,
    Off = 3,
};

// "info", "warning", "error" or "off", as the console prints them.
std::string_view LogLevelName(LogLevel level);

}  // namespace platform
