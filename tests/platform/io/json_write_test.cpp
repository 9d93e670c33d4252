/*
 * Checks the text produced for JSON values: compact layout, key order, escaping, number formatting
 * and the handling of values JSON cannot express. Non-finite numbers have two routes, with
 * different results: json::Number replaces them before they enter the tree, while one placed there
 * directly becomes null when dumped. Both routes log a warning, which the tests collect with a
 * LogCapture while the console is silent.
 */
#include "platform/io/json_write.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "json_numbers.h"
#include "platform/io/json_parse.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"

namespace {

using platform::JsonValue;
using platform::Log;
using platform::LogCapture;
using platform::LogLevel;
namespace json = platform::json;

// Crit is negative so that the sign is covered when an enum is written as a number.
enum class UpgradeType { Damage = 0, Speed = 3, Crit = -2 };

// Turns console logging off for each test and puts the former level back afterwards, as the level
// is global and would carry over to later tests. Captures still receive the lines.
class JsonWriteTest : public testing::Test {
protected:
    void SetUp() override { _previous = Log::SetConsoleLevel(LogLevel::Off); }
    void TearDown() override { Log::SetConsoleLevel(_previous); }

private:
    LogLevel _previous = LogLevel::Info;
};

TEST_F(JsonWriteTest, FloatsUseShortestTextAndReadBackExactly) { test_io::CheckFloatRoundTrips(); }

TEST_F(JsonWriteTest, DoublesUseShortestTextAndReadBackExactly) {
    test_io::CheckDoubleRoundTrips();
}

TEST_F(JsonWriteTest, OutputIsCompactInInsertionOrder) {
    // A braced list whose items are all pairs led by a string becomes an object, any other list an
    // array. The keys are deliberately out of alphabetical order.
    JsonValue record = {
        {"zeta", 1}, {"alpha", {1, 2.5, "x"}}, {"mid", {{"b", nullptr}, {"a", true}}}};
    record["added"] = -7;
    EXPECT_EQ(json::Dump(record),
              R"({"zeta":1,"alpha":[1,2.5,"x"],"mid":{"b":null,"a":true},"added":-7})");
    EXPECT_EQ(json::Dump(JsonValue::object()), "{}");
    EXPECT_EQ(json::Dump(JsonValue::array()), "[]");
    // This value exceeds the signed 64-bit range, so it must stay unsigned to the end.
    EXPECT_EQ(json::Dump(JsonValue(std::numeric_limits<std::uint64_t>::max())),
              "18446744073709551615");
}

TEST_F(JsonWriteTest, StringsAreEscapedAndStayValid) {
    // The literal is split after \xff because a following b would be taken as another hex digit.
    // That byte is not valid UTF-8 and is written as the replacement character.
    const JsonValue record = {{"quote\"key", "line\nbreak\t\"q\" \\ \x01 é"},
                              {"bad",
                               "a\xff"
                               "b"}};
    const std::string text = json::Dump(record);
    EXPECT_EQ(
        text,
        "{\"quote\\\"key\":\"line\\nbreak\\t\\\"q\\\" \\\\ \\u0001 é\",\"bad\":\"a\xEF\xBF\xBD"
        "b\"}");
    // Only the first entry can be compared with the original, since the bad byte of the other was
    // replaced.
    const JsonValue back = json::Parse(text, "");
    EXPECT_EQ(back["quote\"key"], record["quote\"key"]);
}

TEST_F(JsonWriteTest, EnumsAreWrittenAsIntegers) {
    const JsonValue record = {{"type", json::Enum(UpgradeType::Speed)},
                              {"other", json::Enum(UpgradeType::Crit)}};
    EXPECT_EQ(json::Dump(record), R"({"type":3,"other":-2})");
}

TEST_F(JsonWriteTest, NumberClampsNonFiniteAndWarns) {
    struct Case {
        double value;
        std::string expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case floats[] = {
        {std::nanf(""), "0.0"}, {inf, "3.4028235e+38"}, {-inf, "-3.4028235e+38"}};
    // A new capture in each round keeps a warning from an earlier value from satisfying the check.
    for (const Case& c : floats) {
        LogCapture capture;
        // The cast selects the float version, whose limit is 3.4028235e+38. Passed as a double,
        // infinity would become 1.7976931348623157e+308.
        EXPECT_EQ(json::Dump(json::Number(static_cast<float>(c.value))), c.expected);
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "JSON has no"));
    }
    const double dinf = std::numeric_limits<double>::infinity();
    const Case doubles[] = {{std::nan(""), "0.0"},
                            {dinf, "1.7976931348623157e+308"},
                            {-dinf, "-1.7976931348623157e+308"}};
    for (const Case& c : doubles) {
        LogCapture capture;
        EXPECT_EQ(json::Dump(json::Number(c.value)), c.expected);
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
}

TEST_F(JsonWriteTest, RawNonFiniteIsWrittenAsNullNamingItsPath) {
    LogCapture capture;
    // Stores the NaN directly, without json::Number, in the second array entry, hence index 1 in
    // the warning.
    const JsonValue record = {{"currencyEntities", {{{"value", 1.0}}, {{"value", std::nan("")}}}}};
    const std::string text = json::Dump(record);
    EXPECT_EQ(text, R"({"currencyEntities":[{"value":1.0},{"value":null}]})");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "JSON has no nan; currencyEntities[1].value written as null"));
    EXPECT_NO_THROW(json::Parse(text, ""));
}

}  // namespace
