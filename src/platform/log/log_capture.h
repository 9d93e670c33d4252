#pragma once
// LogCapture: records every log line, at every level, while it is alive, so a
// test can assert the exact lines the code wrote. Records hold the formatted
// message only, without level prefix or timestamp. Create and destroy it on
// the main thread while no other thread logs.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/log_level.h"

namespace platform {

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string text;

    friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

class CaptureSink;

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line logged since construction (or the last Clear), in order.
    std::vector<LogRecord> Lines() const;
    // A line at level whose text is exactly text.
    bool Contains(LogLevel level, std::string_view text) const;
    // A line at level whose text contains fragment.
    bool ContainsFragment(LogLevel level, std::string_view fragment) const;
    void Clear();

private:
    std::shared_ptr<CaptureSink> _sink;
};

}  // namespace platform
