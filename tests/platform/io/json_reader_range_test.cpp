// Ranges on numbers and lengths on arrays, as JsonReader checks them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/io/json_parse.h"
#include "platform/io/json_reader.h"
#include "read_case.h"

namespace {

using platform::InRange;
using platform::JsonError;
using platform::JsonReader;
using platform::JsonValue;
using platform::NonNegative;
using platform::NumberRange;
using platform::NumberText;
using platform::Positive;
namespace json = platform::json;

using read_case::Read;
using read_case::ReadText;

template <typename T>
Read Required(NumberRange<T> range) {
    // Captures range by value, because the function runs only when its test case does, long after
    // this call has returned.
    return [range](const JsonReader& r) {
        T v{};
        r.Required("v", v, range);
        // NumberText has a form of its own: 1.0 comes back as "1" and -0.0 as "-0". Error messages
        // quote the JSON number instead, as in "got -0.0" or "got 6.0", so the two styles differ
        // among the expected texts.
        return NumberText(v);
    };
}

// An absent key keeps this default, which lies outside every range below.
template <typename T>
Read Optional(NumberRange<T> range) {
    // The result "-7" for an absent key shows two things at once: the variable was left alone, and
    // the range was not applied to it. When the key is present, the value is checked just as
    // Required does it, so -3 fails NonNegative here too.
    return [range](const JsonReader& r) {
        T v = T{-7};
        r.Optional("v", v, range);
        return NumberText(v);
    };
}

using RangeCase = read_case::ReadCase;

// Runs the number cases. A case brings its own read function, so one fixture serves float, double,
// int32 and int64 alike.
class JsonReaderRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(JsonReaderRangeTest, ReadsInsideAndNamesTheRangeOutside) {
    // An expected error is the whole message, so one comparison pins the file name, the field, the
    // limit that failed and the offending number.
    EXPECT_EQ(ReadText(GetParam().text, GetParam().read), GetParam().expected);
}

// Too large for 32 bits, whose signed maximum is 2147483647, so the InRangeInt64 cases show that
// bounds are kept at full width: 10000000000 passes and 10000000001 does not.
constexpr std::int64_t kBig = 10'000'000'000;

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderRangeTest,
    testing::Values(
        // Positive: above 0.
        RangeCase{"PositiveFloat", R"({"v":0.5})", Required<float>(Positive()), "0.5"},
        RangeCase{"PositiveSmallestFloat", R"({"v":1e-45})", Required<float>(Positive()), "1e-45"},
        RangeCase{"PositiveFloatZero", R"({"v":0})", Required<float>(Positive()),
                  "error: f.json: v: must be greater than 0, got 0"},
        RangeCase{"PositiveFloatNegativeZero", R"({"v":-0.0})", Required<float>(Positive()),
                  "error: f.json: v: must be greater than 0, got -0.0"},
        RangeCase{"PositiveDoubleNegative", R"({"v":-2.5})", Required<double>(Positive()),
                  "error: f.json: v: must be greater than 0, got -2.5"},
        RangeCase{"PositiveInt", R"({"v":1})", Required<std::int32_t>(Positive()), "1"},
        RangeCase{"PositiveIntZero", R"({"v":0})", Required<std::int32_t>(Positive()),
                  "error: f.json: v: must be greater than 0, got 0"},
        RangeCase{"PositiveInt64Max", R"({"v":9223372036854775807})",
                  Required<std::int64_t>(Positive()), "9223372036854775807"},
        RangeCase{"PositiveInt64Negative", R"({"v":-1})", Required<std::int64_t>(Positive()),
                  "error: f.json: v: must be greater than 0, got -1"},
        // NonNegative: 0 and above.
        RangeCase{"NonNegativeFloatZero", R"({"v":0})", Required<float>(NonNegative()), "0"},
        RangeCase{"NonNegativeFloatNegativeZero", R"({"v":-0.0})", Required<float>(NonNegative()),
                  "-0"},
        RangeCase{"NonNegativeFloatJustBelow", R"({"v":-1e-30})", Required<float>(NonNegative()),
                  "error: f.json: v: must not be negative, got -1e-30"},
        RangeCase{"NonNegativeIntZero", R"({"v":0})", Required<std::int32_t>(NonNegative()), "0"},
        RangeCase{"NonNegativeIntBelow", R"({"v":-1})", Required<std::int32_t>(NonNegative()),
                  "error: f.json: v: must not be negative, got -1"},
        RangeCase{"NonNegativeDouble", R"({"v":1e300})", Required<double>(NonNegative()), "1e+300"},
        // InRange: both bounds included, both named.
        RangeCase{"InRangeFloatLow", R"({"v":0})", Required<float>(InRange(0, 1)), "0"},
        RangeCase{"InRangeFloatHigh", R"({"v":1.0})", Required<float>(InRange(0, 1)), "1"},
        RangeCase{"InRangeFloatBelow", R"({"v":-0.001})", Required<float>(InRange(0, 1)),
                  "error: f.json: v: must be within 0 and 1, got -0.001"},
        RangeCase{"InRangeFloatAbove", R"({"v":1.0001})", Required<float>(InRange(0, 1)),
                  "error: f.json: v: must be within 0 and 1, got 1.0001"},
        // The bound converts to float as the value does, so 0.1 is inside.
        RangeCase{"InRangeFloatFractionalBound", R"({"v":0.1})", Required<float>(InRange(0.1, 0.2)),
                  "0.1"},
        RangeCase{"InRangeFloatFractionalBoundsNamed", R"({"v":0.3})",
                  Required<float>(InRange(0.1, 0.2)),
                  "error: f.json: v: must be within 0.1 and 0.2, got 0.3"},
        RangeCase{"InRangeDoubleHigh", R"({"v":0.2})", Required<double>(InRange(0.1, 0.2)), "0.2"},
        RangeCase{"InRangeDoubleJustAbove", R"({"v":0.20000000000000004})",
                  Required<double>(InRange(0.1, 0.2)),
                  "error: f.json: v: must be within 0.1 and 0.2, got 0.20000000000000004"},
        RangeCase{"InRangeIntLow", R"({"v":-5})", Required<std::int32_t>(InRange(-5, 5)), "-5"},
        RangeCase{"InRangeIntHigh", R"({"v":5})", Required<std::int32_t>(InRange(-5, 5)), "5"},
        RangeCase{"InRangeIntBelow", R"({"v":-6})", Required<std::int32_t>(InRange(-5, 5)),
                  "error: f.json: v: must be within -5 and 5, got -6"},
        RangeCase{"InRangeIntAbove", R"({"v":6.0})", Required<std::int32_t>(InRange(-5, 5)),
                  "error: f.json: v: must be within -5 and 5, got 6.0"},
        RangeCase{"InRangeInt64High", R"({"v":10000000000})",
                  Required<std::int64_t>(InRange(std::int64_t{0}, kBig)), "10000000000"},
        RangeCase{"InRangeInt64Above", R"({"v":10000000001})",
                  Required<std::int64_t>(InRange(std::int64_t{0}, kBig)),
                  "error: f.json: v: must be within 0 and 10000000000, got 10000000001"},
        // A cap keeps the lower bound and names the side that failed.
        RangeCase{"CappedAtTheCap", R"({"v":10000})",
                  Required<std::int32_t>(Positive().AtMost(10000)), "10000"},
        RangeCase{"CappedAbove", R"({"v":1000000000})",
                  Required<std::int32_t>(Positive().AtMost(10000)),
                  "error: f.json: v: must be at most 10000, got 1000000000"},
        RangeCase{"CappedBelowTheLowerBound", R"({"v":0})",
                  Required<std::int32_t>(Positive().AtMost(10000)),
                  "error: f.json: v: must be greater than 0, got 0"},
        RangeCase{"CappedFloatFractionalCap", R"({"v":2.5})",
                  Required<float>(NonNegative().AtMost(2.25)),
                  "error: f.json: v: must be at most 2.25, got 2.5"},
        RangeCase{"CappedNegative", R"({"v":-1e30})", Required<float>(NonNegative().AtMost(1000)),
                  "error: f.json: v: must not be negative, got -1e+30"},
        // The type is checked before the range.
        RangeCase{"WrongType", R"({"v":"1"})", Required<float>(Positive()),
                  "error: f.json: v: expected number, got string"},
        RangeCase{"FractionForInt", R"({"v":1.5})", Required<std::int32_t>(InRange(0, 5)),
                  "error: f.json: v: expected integer, got 1.5"},
        RangeCase{"BeyondFloat", R"({"v":1e300})", Required<float>(NonNegative()),
                  "error: f.json: v: 1e+300 is out of range for float"},
        RangeCase{"BeyondInt32", R"({"v":2147483648})", Required<std::int32_t>(Positive()),
                  "error: f.json: v: 2147483648 is out of range for int32"},
        // Missing keys: Required fails, Optional keeps its default unchecked.
        RangeCase{"RequiredMissing", "{}", Required<float>(Positive()),
                  "error: f.json: v: missing field"},
        RangeCase{"OptionalMissing", "{}", Optional<float>(Positive()), "-7"},
        RangeCase{"OptionalMissingInt", "{}", Optional<std::int32_t>(InRange(0, 1)), "-7"},
        RangeCase{"OptionalPresent", R"({"v":3})", Optional<std::int64_t>(NonNegative()), "3"},
        RangeCase{"OptionalOutside", R"({"v":-3})", Optional<double>(NonNegative()),
                  "error: f.json: v: must not be negative, got -3"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// JSON text cannot hold them, but a tree built in code can.
TEST(JsonReaderRangeTest, NonFiniteNumbersAreRefusedBeforeTheRange) {
    // NaN compares false with everything, so a test of the form "below min or above max" would let
    // it through. It needs a check of its own.
    for (const double value : {std::nan(""), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(value);
        JsonValue doc = JsonValue::object();
        doc["v"] = value;
        const JsonReader r(doc, "f.json");
        float f = 0.5f;
        double d = 0.5;
        EXPECT_THROW(r.Required("v", f, InRange(-1e30, 1e30)), JsonError);
        // Positive infinity is not negative and would satisfy this range, so only a check for
        // finite numbers can refuse it. Optional has to make that check as well once the key is
        // present.
        EXPECT_THROW(r.Optional("v", d, NonNegative()), JsonError);
        // A refused number must leave its target alone, so both variables still hold their start
        // value of 0.5.
        EXPECT_EQ(f, 0.5f);
        EXPECT_EQ(d, 0.5);
    }
}

// The field path grows as readers nest: a from the outer call, [0] from the element and t from the
// inner read make a[0].t. The limits in the message are those of the innermost read.
TEST(JsonReaderRangeTest, RangeErrorNamesTheNestedField) {
    EXPECT_EQ(ReadText(R"({"a":[{"t":2}]})",
                       [](const JsonReader& r) {
                           r.RequiredArray("a", [](const JsonReader& e) {
                               float t = 0.0f;
                               e.Required("t", t, InRange(0, 1));
                           });
                           // Reached only if the read above wrongly succeeds; the result would
                           // then be empty and differ from the expected error.
                           return std::string();
                       }),
              "error: f.json: a[0].t: must be within 0 and 1, got 2");
}

// Arrays: a length is checked before any element is read.

Read Elements(platform::ArrayLength length) {
    // Joins the v members without a separator, so [{"v":1},{"v":2}] gives "12". The string thus
    // shows which elements were read and in what order, and an empty array gives "".
    return [length](const JsonReader& r) {
        std::string seen;
        // The callback may hold seen by reference because RequiredArray runs it before returning,
        // and the finished string is read only after that.
        r.RequiredArray("a", length, [&seen](const JsonReader& e) {
            int v = 0;
            e.Required("v", v);
            seen += std::to_string(v);
        });
        return seen;
    };
}

// length limits the array as a whole, each limits the single numbers. The default {} for each sets
// no bounds, yet an element must still fit a float: -1e300 is refused with Numbers({}).
Read Numbers(platform::ArrayLength length, NumberRange<float> each = {}) {
    return [length, each](const JsonReader& r) {
        // With four old entries a leftover would show: reading [] must give "", not "9 9 9 9".
        std::vector<float> out = {9.0f, 9.0f, 9.0f, 9.0f};  // replaced, not appended to
        r.RequiredNumbers("a", out, length, each);
        std::string seen;
        // seen is empty before the first number only, so [1,2.5,-3e2] becomes "1 2.5 -300" with no
        // leading space.
        for (float v : out) seen += (seen.empty() ? "" : " ") + NumberText(v);
        return seen;
    };
}

// Passes neither a length nor a range, so only the element type can refuse an entry: 2.0 is taken
// as 2, while 2.5 is an error at its index.
Read Integers() {
    return [](const JsonReader& r) {
        std::vector<std::int32_t> out;
        r.RequiredNumbers("a", out);
        std::string seen;
        for (std::int32_t v : out) seen += (seen.empty() ? "" : " ") + NumberText(v);
        return seen;
    };
}

// The array cases need a fixture of their own, because gtest runs each TEST_P of a fixture with
// every set of cases instantiated for it.
class JsonReaderArrayTest : public testing::TestWithParam<RangeCase> {};

TEST_P(JsonReaderArrayTest, ReadsBetweenTheBoundsAndNamesThemOutside) {
    EXPECT_EQ(ReadText(GetParam().text, GetParam().read), GetParam().expected);
}

// Both ends are allowed: two and three elements pass, one and four do not.
constexpr platform::ArrayLength kTwoToThree{.min = 2, .max = 3};

// The wording follows the bounds: equal min and max give "exactly", and a min of 1 gives the
// singular "element". In LengthBeforeElements the bare 7 and the empty objects could not be read,
// yet the error is about having 4 elements, so the length was checked first. For number arrays the
// message names the index, counted from 0: 100.5 in third place is a[2].
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderArrayTest,
    testing::Values(
        RangeCase{"AnyLength", R"({"a":[]})", Elements({}), ""},
        RangeCase{"Empty", R"({"a":[]})", Elements(kTwoToThree),
                  "error: f.json: a: needs at least 2 elements, has 0"},
        RangeCase{"BelowMin", R"({"a":[{"v":1}]})", Elements(kTwoToThree),
                  "error: f.json: a: needs at least 2 elements, has 1"},
        RangeCase{"AtMin", R"({"a":[{"v":1},{"v":2}]})", Elements(kTwoToThree), "12"},
        RangeCase{"AtMax", R"({"a":[{"v":1},{"v":2},{"v":3}]})", Elements(kTwoToThree), "123"},
        RangeCase{"AboveMax", R"({"a":[{"v":1},{"v":2},{"v":3},{"v":4}]})", Elements(kTwoToThree),
                  "error: f.json: a: needs at most 3 elements, has 4"},
        RangeCase{"OneElement", R"({"a":[]})", Elements({.min = 1}),
                  "error: f.json: a: needs at least 1 element, has 0"},
        RangeCase{"Exactly", R"({"a":[{"v":1}]})", Elements({.min = 2, .max = 2}),
                  "error: f.json: a: needs exactly 2 elements, has 1"},
        RangeCase{"LengthBeforeElements", R"({"a":[{"v":1},7,{},{}]})", Elements(kTwoToThree),
                  "error: f.json: a: needs at most 3 elements, has 4"},
        RangeCase{"NotAnArray", R"({"a":{}})", Elements(kTwoToThree),
                  "error: f.json: a: expected array, got object"},
        RangeCase{"MissingArray", "{}", Elements({}), "error: f.json: a: missing field"},
        // Arrays of numbers.
        RangeCase{"Numbers", R"({"a":[1,2.5,-3e2]})", Numbers({}), "1 2.5 -300"},
        RangeCase{"NoNumbers", R"({"a":[]})", Numbers({}), ""},
        RangeCase{"NumbersTooFew", R"({"a":[1,2]})", Numbers({.min = 3}),
                  "error: f.json: a: needs at least 3 elements, has 2"},
        RangeCase{"NumberNotANumber", R"({"a":[1,"2"]})", Numbers({}),
                  "error: f.json: a[1]: expected number, got string"},
        RangeCase{"NumberBeyondFloat", R"({"a":[1,-1e300]})", Numbers({}),
                  "error: f.json: a[1]: -1e+300 is out of range for float"},
        RangeCase{"NumbersInRange", R"({"a":[1,100]})", Numbers({}, InRange(1, 100)), "1 100"},
        RangeCase{"NumberOutsideRange", R"({"a":[1,100,100.5]})", Numbers({}, InRange(1, 100)),
                  "error: f.json: a[2]: must be within 1 and 100, got 100.5"},
        RangeCase{"Integers", R"({"a":[3,2.0,-1]})", Integers(), "3 2 -1"},
        RangeCase{"IntegerWithFraction", R"({"a":[3,2.5]})", Integers(),
                  "error: f.json: a[1]: expected integer, got 2.5"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(JsonReaderArrayTest, OptionalArraysLeaveOutAsItIsWhenAbsent) {
    // Key a is absent and key b is present but empty, the two situations that the optional calls
    // must tell apart.
    const JsonValue doc = json::Parse(R"({"b":[]})", "");
    const JsonReader r(doc, "f.json");
    std::vector<double> out = {4.0};
    // An absent array does not count as one of length 0: the minimum of 1 is not applied, and out
    // keeps its 4.0.
    r.OptionalNumbers("a", out, {.min = 1});
    EXPECT_EQ(out, std::vector<double>{4.0});
    int calls = 0;
    // The same holds for arrays of objects: with the key absent there is neither an error nor a
    // call of the function.
    r.OptionalArray("a", {.min = 1}, [&calls](const JsonReader&) { ++calls; });
    EXPECT_EQ(calls, 0);
    // Once the key is present its length counts, optional or not: 0 elements against a minimum of
    // 1 throws.
    EXPECT_THROW(r.OptionalArray("b", {.min = 1}, [&calls](const JsonReader&) { ++calls; }),
                 JsonError);
    // With no minimum the empty array is a valid value and replaces the old 4.0, where the absent
    // key above left it in place.
    r.OptionalNumbers("b", out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
