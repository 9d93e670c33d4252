#pragma once
// Log: the game's one log, three levels, written through spdlog.
//
//   Log::Warning("There is no upgrade with [{0}] upgrade type", name);
//
// A text with arguments is a format string with numbered ({0}) or automatic
// ({}) placeholders. A text that does not match its arguments never throws:
// the raw text is logged with a note saying what was wrong. A text without
// arguments is logged as is, braces and all. Extra arguments are ignored.
//
// Formatting happens only when some sink wants the level, so a silenced Info
// line costs one level check. Console lines go to stderr as "[level] text" so
// that stdout stays free for command output. Calls are thread-safe; the
// console level and captures are meant to be changed from the main thread.

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "platform/log/log_level.h"

namespace platform {

class Log {
public:
    template <typename... Args>
    static void Info(std::string_view text, const Args&... args) {
        Format(LogLevel::Info, text, args...);
    }
    template <typename... Args>
    static void Warning(std::string_view text, const Args&... args) {
        Format(LogLevel::Warning, text, args...);
    }
    template <typename... Args>
    static void Error(std::string_view text, const Args&... args) {
        Format(LogLevel::Error, text, args...);
    }

    template <typename... Args>
    static void Format(LogLevel level, std::string_view text, const Args&... args) {
        if (!IsEnabled(level)) return;
        if constexpr (sizeof...(Args) == 0) {
            Write(level, text);
        } else {
            Write(level, FormatOrNote(text, fmt::make_format_args(args...)));
        }
    }

    // Writes message as it is, without formatting. level may not be Off.
    static void Write(LogLevel level, std::string_view message);

    // True when the console or a capture would record a line at level.
    static bool IsEnabled(LogLevel level);

    // Lines below level are not printed; Off silences the console. Captures
    // still record everything. Returns the previous level.
    static LogLevel SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();

    // The program's name, given once at start before other threads log (the
    // engine names no program itself; empty until then). Lines that cannot
    // go through the log, such as a fatal one, begin with it.
    static void SetName(std::string_view name);
    static std::string Name();

    // text formatted with args, or on a mismatch the raw text plus a note.
    static std::string FormatOrNote(std::string_view text, fmt::format_args args);
};

}  // namespace platform
