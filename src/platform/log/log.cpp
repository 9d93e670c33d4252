#include "platform/log/log.h"

#include <cassert>
#include <exception>

#include "platform/log/log_backend.h"

namespace platform {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "off";
}

void Log::Write(LogLevel level, std::string_view message) {
    assert(level != LogLevel::Off && "Off is a threshold, not a level to log at");
    log_backend::Logger().log(log_backend::ToSpdlog(level),
                              spdlog::string_view_t(message.data(), message.size()));
}

bool Log::IsEnabled(LogLevel level) {
    return level != LogLevel::Off && log_backend::Logger().should_log(log_backend::ToSpdlog(level));
}

LogLevel Log::SetConsoleLevel(LogLevel level) { return log_backend::SetConsoleLevel(level); }

LogLevel Log::ConsoleLevel() { return log_backend::ConsoleLevel(); }

void Log::SetName(std::string_view name) { log_backend::SetName(name); }

std::string Log::Name() { return log_backend::Name(); }

std::string Log::FormatOrNote(std::string_view text, fmt::format_args args) {
    // A bad text is a bug in the caller, but the line it meant to log may be
    // the only clue to another bug, so keep it rather than throw.
    try {
        return fmt::vformat(fmt::string_view(text.data(), text.size()), args);
    } catch (const std::exception& e) {
        return fmt::format("{} [log: text does not match its arguments: {}]", text, e.what());
    }
}

}  // namespace platform
