/*
 * Checks how log lines are filtered, formatted and delivered to two outputs: the console, seen
 * through captured stderr, and LogCapture objects that record lines while they live. The fixture
 * turns the console off, so in most tests a capture is the one listener, and without it no level
 * is enabled. The log's level and name outlive a single test, so whatever a test changes has to be
 * put back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/log/log.h"
#include "platform/log/log_capture.h"

namespace {

using platform::Log;
using platform::LogCapture;
using platform::LogLevel;
using platform::LogRecord;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Counts how often it is formatted, to show silenced lines are not.
struct Counted {
    int* formatCount = nullptr;
};

}  // namespace

// A specialisation of an fmt template cannot live in the unnamed namespace, so that namespace is
// closed above and opened again below. Inheriting the string_view formatter supplies the parsing
// of format options.
template <>
struct fmt::formatter<Counted> : fmt::formatter<std::string_view> {
    auto format(const Counted& c, fmt::format_context& ctx) const {
        // The value arrives const, so the count is kept behind a pointer, where the test can read
        // it afterwards.
        ++*c.formatCount;
        return fmt::formatter<std::string_view>::format("counted", ctx);
    }
};

namespace {

// Keeps the console quiet for the test and restores the level after.
class LogTest : public testing::Test {
protected:
    // SetConsoleLevel hands back the level it replaces, which is what TearDown needs to restore
    // it.
    void SetUp() override { _previous = Log::SetConsoleLevel(LogLevel::Off); }
    void TearDown() override { Log::SetConsoleLevel(_previous); }

private:
    LogLevel _previous = LogLevel::Info;
};

TEST_F(LogTest, CaptureRecordsLevelsAndTextsInOrder) {
    LogCapture capture;
    Log::Info("Full data loaded");
    Log::Warning("There is no upgrade with [{0}] upgrade type", "Speed");
    Log::Error("{0} of {1}", 3, 4.5);

    const std::vector<LogRecord> expected = {
        {LogLevel::Info, "Full data loaded"},
        {LogLevel::Warning, "There is no upgrade with [Speed] upgrade type"},
        {LogLevel::Error, "3 of 4.5"},
    };
    EXPECT_EQ(capture.Lines(), expected);
    // Contains needs both the level and the whole text to match, while ContainsFragment accepts
    // part of the text.
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Full data loaded"));
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "Full data loaded"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "Full data"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Info, "Full data"));
}

struct FormatCase {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class LogFormatTest : public LogTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(LogFormatTest, FormatsNumberedPlaceholders) {
    LogCapture capture;
    // The arguments are the same for all cases: {0} is "a" and {1} is 2.
    Log::Info(GetParam().text, "a", 2);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, GetParam().expected);
}

// In EscapedBraces the outer doubled braces become single ones around the value, giving "{a}". In
// FormatOptions, {1:03} pads 2 with zeros to three digits. An argument without a placeholder is
// ignored, not reported as a mismatch.
INSTANTIATE_TEST_SUITE_P(Texts, LogFormatTest,
                         testing::Values(FormatCase{"InOrder", "{0} {1}", "a 2"},
                                         FormatCase{"Reordered", "{1} {0} {1}", "2 a 2"},
                                         FormatCase{"Automatic", "{}-{}", "a-2"},
                                         FormatCase{"EscapedBraces", "{{{0}}}", "{a}"},
                                         FormatCase{"ExtraArgumentIgnored", "only {0}", "only a"},
                                         FormatCase{"FormatOptions", "[{1:03}]", "[002]"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// With no arguments the text is not treated as a format, so doubled braces stay doubled and the
// unclosed one at the end is no error.
TEST_F(LogTest, TextWithoutArgumentsIsLoggedAsIs) {
    LogCapture capture;
    Log::Warning("set {0} and {{x}} and {");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "set {0} and {{x}} and {"));
}

TEST_F(LogTest, MismatchedTextLogsRawTextWithNote) {
    // Each text fails against the single argument 7 in its own way: a second argument that is
    // missing, an index out of range, an unknown name, an option that does not fit an integer, and
    // a brace left open.
    const char* const texts[] = {"{0} and {1}", "{2}", "{name}", "{0:q}", "unclosed {0"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A new capture per text keeps the count at one line.
        LogCapture capture;
        EXPECT_NO_THROW(Log::Error(text, 7));
        ASSERT_EQ(capture.Lines().size(), 1u);
        const LogRecord line = capture.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_THAT(line.text, StartsWith(std::string(text) + " [log: "));
    }
}

TEST_F(LogTest, SilencedLineIsNeverFormatted) {
    int formatCount = 0;
    // The console is off and nothing captures yet, so the line has no listener and its argument
    // must stay untouched.
    Log::Info("{0}", Counted{&formatCount});
    EXPECT_EQ(formatCount, 0);
    EXPECT_FALSE(Log::IsEnabled(LogLevel::Info));

    LogCapture capture;
    Log::Info("{0}", Counted{&formatCount});
    EXPECT_EQ(formatCount, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "counted"));
}

TEST_F(LogTest, CaptureStopsRecordingWhenDestroyed) {
    {
        LogCapture first;
        Log::Info("first");
    }
    // With the first capture gone and the console off, even errors have nowhere to go.
    EXPECT_FALSE(Log::IsEnabled(LogLevel::Error));
    LogCapture second;
    Log::Info("second");
    EXPECT_EQ(second.Lines(), (std::vector<LogRecord>{{LogLevel::Info, "second"}}));
}

TEST_F(LogTest, ClearForgetsEarlierLines) {
    LogCapture capture;
    Log::Info("before");
    capture.Clear();
    Log::Info("after");
    EXPECT_EQ(capture.Lines(), (std::vector<LogRecord>{{LogLevel::Info, "after"}}));
}

TEST_F(LogTest, ConsoleLevelFiltersConsoleButNotCapture) {
    LogCapture capture;
    // TearDown puts back the level from before SetUp, so the test may change it freely here.
    Log::SetConsoleLevel(LogLevel::Warning);
    EXPECT_EQ(Log::ConsoleLevel(), LogLevel::Warning);

    testing::internal::CaptureStderr();
    Log::Info("quiet info line");
    Log::Warning("loud warning {0}", 1);
    Log::Error("loud error line");
    const std::string console = testing::internal::GetCapturedStderr();

    EXPECT_THAT(console, Not(HasSubstr("quiet info line")));
    EXPECT_THAT(console, HasSubstr("warning"));
    // The bracket closes the prefix before the text, and the newline shows that the text ends the
    // line.
    EXPECT_THAT(console, HasSubstr("] loud warning 1\n"));
    EXPECT_THAT(console, HasSubstr("] loud error line\n"));
    EXPECT_EQ(capture.Lines().size(), 3u);
}

TEST_F(LogTest, ConsoleOffPrintsNothing) {
    testing::internal::CaptureStderr();
    Log::Error("should not be printed");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The name is given after captures may already listen; renaming must keep
// them and the levels, or lines would be lost from then on.
TEST_F(LogTest, RenamingKeepsCapturesAndLevels) {
    {
        LogCapture capture;
        Log::SetName("testapp");
        EXPECT_EQ(Log::Name(), "testapp");
        Log::Info("after the rename");
        EXPECT_TRUE(capture.Contains(LogLevel::Info, "after the rename"));
        EXPECT_EQ(Log::ConsoleLevel(), LogLevel::Off);
    }
    EXPECT_FALSE(Log::IsEnabled(LogLevel::Error)) << "the console is still silenced";
    // TearDown restores just the console level, so the name has to be reset here.
    Log::SetName("");
}

}  // namespace
