/*
 * Pins down the exact output of the text helpers for compact numbers, ordinals and timers, and of
 * two layout helpers, one for text width and one for points along a box. Most tests walk a table
 * of inputs and expected strings, with a trace that names the failing row. Values at the edges of
 * a rule get rows of their own: halves, unit limits, negative numbers, NaN and infinities. Where a
 * helper reports unusable input, a log capture is set up before the call and searched afterwards.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "effects/fixed_point_text.h"
#include "effects/helper.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_text.h"

namespace {

struct NumberCase {
    double number;
    const char* text;
};

TEST(HelperFormatNumber, CompactNotation) {
    const NumberCase cases[] = {
        {0.0, "0"},
        {7.0, "7"},
        {7.5, "7.50"},
        {5.005, "5"},
        {9.999, "10.00"},
        {42.7, "43"},
        {999.4, "999"},
        {999.6, "1000"},
        {1000.0, "1.00K"},
        {1234.5, "1.23K"},
        {999999.0, "1000.00K"},
        {1500000.0, "1.50M"},
        {1e45, "1000.00TD"},
        {-1500.0, "-1500"},
        {0.25, "0.25"},
        {3.004, "3"},
        {3.01, "3.01"},
        {1e49, "1.00QC"},
        {1e52, "1000.00QC"},
        // Each unit spans three digit counts; "TD" four; case tells units apart.
        {2.5e9, "2.50B"},
        {1e12, "1.00T"},
        {1e15, "1.00q"},
        {1e18, "1.00Q"},
        {1e21, "1.00s"},
        {1e24, "1.00S"},
        {1e27, "1.00O"},
        {1e30, "1.00N"},
        {1e33, "1.00DE"},
        {1e36, "1.00U"},
        {1e39, "1.00DU"},
        {1e42, "1.00TD"},
        {1e46, "1.00qc"},
        {12.5, "13"},     // F0 halves away from zero
        {0.125, "0.13"},  // an exact half in binary, away from zero
        {-0.5, "-1"},
        {-7.25, "-7"},
        {10.0, "10"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(Helper::FormatNumber(c.number), c.text);
    }
}

// Positive infinity lies beyond the last unit and so carries its letters, while negative infinity
// has none, like other negative numbers.
TEST(HelperFormatNumber, NotANumberAndInfinitiesDoNotThrow) {
    EXPECT_EQ(Helper::FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(Helper::FormatNumber(std::numeric_limits<double>::infinity()), "InfinityQC");
    EXPECT_EQ(Helper::FormatNumber(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(HelperFormatNumber, IgnoresTheDeviceLocale) {
    // Copied into a string, because later setlocale calls may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // Any installed locale with a comma separator will do; C otherwise.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        // setlocale returns null for a locale that is not installed, and the loop then tries the
        // next name.
        if (std::setlocale(LC_ALL, name)) break;
    }
    EXPECT_EQ(Helper::FormatNumber(7.5), "7.50");
    EXPECT_EQ(Helper::FormatNumber(1234.5), "1.23K");
    // The locale belongs to the whole process. The checks above do not stop the test when they
    // fail, so this line is still reached.
    std::setlocale(LC_ALL, before.c_str());
}

TEST(FixedPointText, RoundsTheExactValueHalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The exact binary value decides, not the decimal literal. 2.675 is stored slightly below the
    // half and rounds down, while 0.375 is stored exactly and rounds away from zero. The sign
    // survives even when the digits round to zero, as in -0.00.
    const Case cases[] = {
        {1.005, 2, "1.00"},  // really 1.00499999999999989...
        {2.675, 2, "2.67"},  // really 2.67499999999999982...
        {0.375, 2, "0.38"},
        {-0.375, 2, "-0.38"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.05, 1, "0.1"},  // really 0.05000000000000000277...
        {0.25, 1, "0.3"},
        {-0.001, 2, "-0.00"},
        {1e-300, 2, "0.00"},
        {9007199254740993.0, 2, "9007199254740992.00"},
        {1e20, 0, "100000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FixedPointText(c.value, c.decimals), c.text);
    }
}

TEST(HelperFormatSequenceNumber, Ordinals) {
    struct Case {
        int num;
        const char* text;
    };
    for (const Case& c :
         {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"},
          Case{21, "21th"}, Case{22, "22th"}, Case{0, "0th"}, Case{-1, "-1th"}}) {
        EXPECT_EQ(Helper::FormatSequenceNumber(c.num), c.text) << c.num;
    }
}

TEST(HelperFormatTimer, PartsWithAndWithoutLetters) {
    struct Case {
        double seconds;
        const char* withLetters;
        const char* withoutLetters;
    };
    // Hours and minutes appear only when above 0, seconds in each row. 3605 is one hour, no
    // minutes and 5 seconds, so the minutes are left out altogether. The parts end in a space, the
    // last one too.
    const Case cases[] = {
        {3725.0, "01h 02m 05s ", "01 02 05 "},
        {3605.0, "01h 05s ", "01 05 "},
        {65.0, "01m 05s ", "01 05 "},
        {60.0, "01m 00s ", "01 00 "},
        {5.0, "05s ", "05 "},
        {0.0, "00s ", "00 "},
        {86400.0, "00s ", "00 "},
        {90061.0, "01h 01m 01s ", "01 01 01 "},  // a day and an hour: the day is dropped
        {59.9996, "01m 00s ", "01 00 "},         // to the nearest millisecond first
        {59.9994, "59s ", "59 "},
        {-5.0, "-05s ", "-05 "},
        {-65.0, "-05s ", "-05 "},  // negative minutes are not above 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Helper::FormatTimer(c.seconds, true), c.withLetters);
        EXPECT_EQ(Helper::FormatTimer(c.seconds, false), c.withoutLetters);
    }
}

TEST(HelperFormatTimer, SecondsNoDurationHoldsAreLoggedAndShownAsZero) {
    // Created before the calls, so that the warnings they log are captured.
    platform::LogCapture log;
    EXPECT_EQ(Helper::FormatTimer(std::numeric_limits<double>::quiet_NaN(), true), "00s ");
    EXPECT_EQ(Helper::FormatTimer(1e300, false), "00 ");
    EXPECT_TRUE(log.ContainsFragment(platform::LogLevel::Warning,
                                     "seconds do not make a duration; 0 is shown"));
}

TEST(HelperFormatTimerWithoutLetter, ClockStyle) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Below an hour the text is minutes and two-digit seconds, from an hour on it is hours and
    // unpadded minutes. The larger part is cut off before the smaller one is rounded, so nothing
    // carries over: 119.6 is 1 minute and 59.6 seconds, shown as 1:60. Past a minute, halves go to
    // the even second: 90.5 gives 1:30 and 91.5 gives 1:32. Under a minute, 0.5 goes up to 0:01.
    const Case cases[] = {
        {0.0f, "--"},      {-5.0f, "--"},      {3600.0f, "1:0"},
        {5400.0f, "1:30"}, {3660.0f, "1:1"},   {3630.0f, "1:1"},
        {7199.0f, "1:60"}, {5.0f, "0:05"},     {0.4f, "0:00"},
        {59.6f, "0:60"},   {0.5f, "0:01"},     {65.0f, "1:05"},
        {90.5f, "1:30"},   {91.5f, "1:32"},    {119.6f, "1:60"},
        {60.0f, "1:00"},   {36000.0f, "10:0"}, {-std::numeric_limits<float>::infinity(), "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Helper::FormatTimerWithoutLetter(c.seconds), c.text);
    }
}

TEST(HelperFormatTimerWithoutLetter, NotANumberAndEndlessTimesAreLogged) {
    platform::LogCapture log;
    EXPECT_EQ(Helper::FormatTimerWithoutLetter(std::numeric_limits<float>::quiet_NaN()), "--");
    // Positive infinity is not covered by the rule for zero and below, which gives the same dashes
    // for negative infinity in the table above.
    EXPECT_EQ(Helper::FormatTimerWithoutLetter(std::numeric_limits<float>::infinity()), "--");
    EXPECT_TRUE(log.ContainsFragment(platform::LogLevel::Warning,
                                     "seconds do not make a clock time; -- is shown"));
}

TEST(HelperTables, ConstantTables) {
    EXPECT_EQ(Helper::animAttackSpeedModifier, "AttackSpeedModifier");
    EXPECT_EQ(Helper::movingAnimModifier, "MovingModifier");
    // Stops the test on a wrong size, since the reads below need the elements to exist. Months
    // count from 0, so index 4 is may.
    ASSERT_EQ(Helper::months.size(), 12u);
    EXPECT_EQ(Helper::months.front(), "jan");
    EXPECT_EQ(Helper::months[4], "may");
    EXPECT_EQ(Helper::months.back(), "dec");
}

TEST(HelperSetupTextRectSize, WidthIsFontSizeTimesCharactersTimesHalf) {
    platform::Engine engine;
    platform::GameObject& object = engine.scene().CreateObject("Text");
    auto& text = object.AddComponent<platform::UiText>();
    // The height of 55 is there to show that the helper changes the width and leaves the height as
    // it was.
    text.element()->sizeDelta = platform::Vec2{10.0f, 55.0f};
    struct Case {
        const char* text;
        float fontSize;
        float width;
    };
    // Five characters at size 40 give 5 * 40 * 0.5 = 100. The last text has five bytes in UTF-8,
    // so counting bytes would give 25 instead of 15.
    for (const Case& c :
         {Case{"1.23K", 40.0f, 100.0f}, Case{"", 40.0f, 0.0f}, Case{"7", 36.0f, 18.0f},
          Case{"\xC3\xA9t\xC3\xA9", 10.0f, 15.0f}}) {  // "été": three characters
        SCOPED_TRACE(c.text);
        text.text = c.text;
        text.fontSize = c.fontSize;
        Helper::SetupTextRectSize(text);
        EXPECT_FLOAT_EQ(text.element()->sizeDelta.x, c.width);
        EXPECT_FLOAT_EQ(text.element()->sizeDelta.y, 55.0f);
    }
}

TEST(HelperGetRandBoxPos, StepsFromTheLeftEndAlongTheWorldRight) {
    platform::Engine engine;
    platform::GameObject& object = engine.scene().CreateObject("Box");
    object.transform().SetPosition(platform::Vec3{1.0f, 2.0f, 3.0f});
    // Turned a quarter about y: right is -z. Scale does not count.
    object.transform().SetRotation(platform::EulerDegrees(platform::Vec3{0.0f, 90.0f, 0.0f}));
    // If scale counted, half the width would be 10 instead of 2 and the points would lie far from
    // those expected.
    object.transform().SetLocalScale(platform::Vec3{5.0f});
    auto& box = object.AddComponent<platform::BoxCollider>(platform::Vec3{4.0f, 1.0f, 1.0f});
    struct Case {
        int index;
        float gap;
        platform::Vec3 expected;
    };
    // Half the width of 4 lies to the left of the centre. Right is -z here, so index 0 is at z = 3
    // + 2 = 5. Index 3 with a gap of 0.5 goes 1.5 to the right, to 3.5, and index -2 goes beyond
    // the left end, to 7.
    for (const Case& c : {Case{0, 1.0f, {1.0f, 2.0f, 5.0f}}, Case{3, 0.5f, {1.0f, 2.0f, 3.5f}},
                          Case{-2, 1.0f, {1.0f, 2.0f, 7.0f}}}) {
        SCOPED_TRACE(c.index);
        const platform::Vec3 point = Helper::GetRandBoxPos(box, c.index, c.gap);
        EXPECT_NEAR(point.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(point.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(point.z, c.expected.z, 1e-5f);
    }
}

}  // namespace
