/*
 * Supplies floats and doubles that are hard to carry through text, and sends each through the JSON
 * writer and reader. A table row pairs a value with the text the writer must give, or with none
 * when only the round trip counts. The check functions dump a one-member object, compare the text,
 * parse it and compare the bits. They report through gtest expectations, so they are meant to be
 * called from a running test.
 */
#include "json_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/io/json_parse.h"
#include "platform/io/json_reader.h"
#include "platform/io/json_write.h"

namespace test_io {

using platform::JsonReader;
using platform::JsonValue;
namespace json = platform::json;

// 16777217 is 2^24 + 1, which a float cannot hold: the literal itself already rounds to 16777216,
// and the text shows that.
std::vector<FloatCase> AwkwardFloats() {
    return {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {-0.0f, "-0.0"},
        {0.0f, "0.0"},
        {1.0f, "1.0"},
        {100.0f, "100.0"},
        {16777217.0f, "16777216.0"},
        {FLT_MIN, "1.1754944e-38"},
        {std::nextafter(FLT_MIN, 0.0f), "1.1754942e-38"},  // largest denormal
        {1e-45f, "1e-45"},                                 // smallest denormal
        {3e-44f, "3e-44"},
        {FLT_MAX, "3.4028235e+38"},
        {-FLT_MAX, "-3.4028235e+38"},
        {0.3f, "0.3"},
        {123456.79f, "123456.79"},
        {1e10f, "1e+10"},
        {2.5e-7f, "2.5e-07"},
        // The one float whose shortest text, 7.038531e-26, read as a double
        // rounds to a neighbouring float; it is written at full length.
        {std::bit_cast<float>(std::uint32_t{0x15ae43fd}), "7.038530691851209e-26"},
        {8388609.0f, ""},
        {std::nextafter(1.0f, 2.0f), ""},
        {std::nextafter(1.0f, 0.0f), ""},
    };
}

// 16777217 is exact as a double. The matching case here is 9007199254740993, 2^53 + 1, which
// rounds to 9007199254740992.
std::vector<DoubleCase> AwkwardDoubles() {
    return {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-0.0, "-0.0"},
        {16777217.0, "16777217.0"},
        {9007199254740993.0, "9007199254740992.0"},
        {DBL_MIN, "2.2250738585072014e-308"},
        {std::nextafter(DBL_MIN, 0.0), "2.225073858507201e-308"},
        {5e-324, "5e-324"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {1e300, "1e+300"},
        {-1e21, "-1e+21"},
        {123456789012345680.0, "123456789012345680.0"},
        {1e-7, "1e-07"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {std::nextafter(1.0, 2.0), "1.0000000000000002"},
        {4.35, ""},
        {2.0 / 3.0 * 1e15, ""},
    };
}

void CheckFloatRoundTrips() {
    for (const FloatCase& c : AwkwardFloats()) {
        SCOPED_TRACE(c.expected.empty() ? std::to_string(c.value) : c.expected);
        // Number receives the float itself, so 0.1f is written as 0.1; widened to double first, it
        // would give 0.10000000149011612.
        const std::string text = json::Dump(JsonValue{{"v", json::Number(c.value)}});
        if (!c.expected.empty()) {
            EXPECT_EQ(text, "{\"v\":" + c.expected + "}");
        }

        // No row holds this value, so a read that stores nothing is noticed.
        float back = 12345.0f;
        const JsonValue doc = json::Parse(text, "");
        JsonReader(doc).Required("v", back);
        // Compared as bits because 0.0 == -0.0 holds, and a lost sign would go unseen.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(c.value))
            << text;
    }
}

void CheckDoubleRoundTrips() {
    for (const DoubleCase& c : AwkwardDoubles()) {
        SCOPED_TRACE(c.expected.empty() ? std::to_string(c.value) : c.expected);
        const std::string text = json::Dump(JsonValue{{"v", json::Number(c.value)}});
        if (!c.expected.empty()) {
            EXPECT_EQ(text, "{\"v\":" + c.expected + "}");
        }

        double back = 12345.0;
        const JsonValue doc = json::Parse(text, "");
        JsonReader(doc).Required("v", back);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(c.value))
            << text;
    }
}

}  // namespace test_io
