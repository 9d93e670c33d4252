/*
 * Collects log lines in memory through a spdlog sink that is attached to the shared logger for the
 * lifetime of a LogCapture. The logger pushes each accepted line into the sink, and the queries
 * search a copy of its records.
 */
#include "platform/log/log_capture.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>

#include "platform/log/log_backend.h"

namespace platform {

// base_sink holds mutex_ while it calls sink_it_, so sink_it_ must not lock it again; Records and
// Clear are called from outside and lock it themselves.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogRecord> Records() {
        const std::lock_guard lock(mutex_);
        return _records;
    }
    void Clear() {
        const std::lock_guard lock(mutex_);
        _records.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is only a view that ends with the call, hence the copy into a string.
        _records.push_back({log_backend::FromSpdlog(msg.level),
                            std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<LogRecord> _records;
};

LogCapture::LogCapture() : _sink(std::make_shared<CaptureSink>()) {
    log_backend::AddCapture(_sink);
}

LogCapture::~LogCapture() { log_backend::RemoveCapture(_sink); }

std::vector<LogRecord> LogCapture::Lines() const { return _sink->Records(); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    const std::vector<LogRecord> records = _sink->Records();
    return std::any_of(records.begin(), records.end(),
                       [&](const LogRecord& r) { return r.level == level && r.text == text; });
}

bool LogCapture::ContainsFragment(LogLevel level, std::string_view fragment) const {
    // The level must match exactly, and an empty fragment matches any line of that level.
    const std::vector<LogRecord> records = _sink->Records();
    return std::any_of(records.begin(), records.end(), [&](const LogRecord& r) {
        return r.level == level && r.text.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() { _sink->Clear(); }

}  // namespace platform
