#pragma once
// Internal to platform/log: the spdlog logger behind Log and LogCapture.

#include <spdlog/logger.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/log/log_level.h"

namespace platform::log_backend {

spdlog::logger& Logger();
spdlog::level::level_enum ToSpdlog(LogLevel level);
LogLevel FromSpdlog(spdlog::level::level_enum level);

LogLevel SetConsoleLevel(LogLevel level);
LogLevel ConsoleLevel();

// Renames the logger; it keeps its sinks and levels.
void SetName(std::string_view name);
std::string Name();

// Captures add and remove their sink here; the logger's threshold follows.
void AddCapture(std::shared_ptr<spdlog::sinks::sink> sink);
void RemoveCapture(const std::shared_ptr<spdlog::sinks::sink>& sink);

}  // namespace platform::log_backend
