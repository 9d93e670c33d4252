// Game tests assert log lines through LogCapture; the console stays quiet.
#include "platform/log/log.h"

namespace {
const bool kQuiet = [] {
    platform::Log::SetConsoleLevel(platform::LogLevel::Off);
    return true;
}();
}  // namespace
