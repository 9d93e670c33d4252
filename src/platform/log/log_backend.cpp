/*
 * Keeps one process-wide logger that writes to stderr and to capture sinks that come and go. Its
 * state lives in a single Backend, created on first use, and its mutex guards changes to the
 * level, name and sinks. Changing the console level or the captures ends in UpdateThreshold, which
 * sets the console sink and the logger together. Writing a line does not take this mutex, so
 * captures come and go only while no other thread logs.
 */
#include "platform/log/log_backend.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cassert>
#include <mutex>
#include <vector>

namespace platform::log_backend {
namespace {

struct Backend {
    std::shared_ptr<spdlog::sinks::sink> console;
    std::shared_ptr<spdlog::logger> logger;
    LogLevel consoleLevel = LogLevel::Info;
    int captureCount = 0;
    std::mutex mutex;

    Backend()
        : console(std::make_shared<spdlog::sinks::stderr_color_sink_mt>()),
          logger(std::make_shared<spdlog::logger>(std::string(), console)) {
        console->set_pattern("[%^%l%$] %v");
        logger->flush_on(spdlog::level::err);
        UpdateThreshold();
    }

    // The logger drops a line before formatting when no sink wants it, so
    // its threshold is the lowest level any sink records.
    void UpdateThreshold() {
        console->set_level(ToSpdlog(consoleLevel));
        // With the console at Warning and one capture, the console sink stays at warn while the
        // logger opens to info: an info line reaches the capture but not stderr. Debug and trace
        // lines stop at the logger either way.
        const LogLevel lowest = captureCount > 0 ? LogLevel::Info : consoleLevel;
        logger->set_level(ToSpdlog(lowest));
    }
};

Backend& GetBackend() {
    // Never destroyed: lines logged from static destructors still work.
    static Backend* backend = new Backend();
    return *backend;
}

}  // namespace

spdlog::logger& Logger() { return *GetBackend().logger; }

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: return spdlog::level::off;
    }
    return spdlog::level::off;
}

LogLevel FromSpdlog(spdlog::level::level_enum level) {
    // Trace and debug fold into Info, critical into Error; off is tested by itself because it
    // sorts above err.
    if (level <= spdlog::level::info) return LogLevel::Info;
    if (level == spdlog::level::warn) return LogLevel::Warning;
    if (level == spdlog::level::off) return LogLevel::Off;
    return LogLevel::Error;
}

LogLevel SetConsoleLevel(LogLevel level) {
    Backend& backend = GetBackend();
    const std::lock_guard lock(backend.mutex);
    const LogLevel previous = backend.consoleLevel;
    backend.consoleLevel = level;
    backend.UpdateThreshold();
    return previous;
}

LogLevel ConsoleLevel() {
    Backend& backend = GetBackend();
    const std::lock_guard lock(backend.mutex);
    return backend.consoleLevel;
}

void SetName(std::string_view name) {
    Backend& backend = GetBackend();
    const std::lock_guard lock(backend.mutex);
    backend.logger = backend.logger->clone(std::string(name));
}

std::string Name() {
    Backend& backend = GetBackend();
    const std::lock_guard lock(backend.mutex);
    return backend.logger->name();
}

void AddCapture(std::shared_ptr<spdlog::sinks::sink> sink) {
    Backend& backend = GetBackend();
    const std::lock_guard lock(backend.mutex);
    // Filtering is left to the logger's threshold. This has to precede the move below, which
    // empties sink.
    sink->set_level(spdlog::level::trace);
    backend.logger->sinks().push_back(std::move(sink));
    ++backend.captureCount;
    backend.UpdateThreshold();
}

void RemoveCapture(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    Backend& backend = GetBackend();
    const std::lock_guard lock(backend.mutex);
    auto& sinks = backend.logger->sinks();
    const auto found = std::find(sinks.begin(), sinks.end(), sink);
    assert(found != sinks.end() && "capture removed twice");
    // Where assert is compiled out, an unknown sink leaves here before the decrement, so
    // captureCount still matches the list.
    if (found == sinks.end()) return;
    sinks.erase(found);
    --backend.captureCount;
    backend.UpdateThreshold();
}

}  // namespace platform::log_backend
