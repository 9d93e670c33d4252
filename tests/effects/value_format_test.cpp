/*
 * Fixes how a float turns into display text. GeneralFloatText writes the bare number, FormatValue
 * puts it into a format string, and ValueFormatProblem returns an empty string for a usable format
 * or a message saying what is wrong with it. The tests walk through tables of inputs and expected
 * texts, and name the failing row by its text or format.
 */
#include "effects/value_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct FloatCase {
    float value;
    const char* text;
};

TEST(GeneralFloatText, ShortestDigitsInPlainNotationWherePractical) {
    // The digits are the fewest that still read back as the same float, hence 0.33333334 for a
    // third. On the small side 0.0001 is still plain and 0.00001 switches to an exponent, which
    // has a sign and at least two digits. Both zeros come out as 0, without a sign.
    const FloatCase cases[] = {
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {-2.5f, "-2.5"},
        {100000.0f, "100000"},
        {1000000.0f, "1000000"},
        // Seven places hold the digits; past them an exact float keeps its digits.
        {10000000.0f, "1E+07"},
        {16777216.0f, "16777216"},
        {150000000.0f, "1.5E+08"},
        {3.4028235e38f, "3.4028235E+38"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {-0.000025f, "-2.5E-05"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(GeneralFloatText(c.value), c.text) << c.text;
}

// Shared by two tables. In the table of bad formats the value is unused and text holds the
// expected message.
struct FormatCase {
    const char* format;
    float value;
    const char* text;
};

TEST(FormatValue, FillsEveryPlaceholder) {
    // 2.5 to 3 and 0.25 to 0.3 are the rows that settle the rounding rule, as rounding halves to
    // even would give 2 and 0.2; 3.5 becomes 4 either way. Fixed point keeps the minus sign of
    // -0.04 even though its digits round to zero, and infinity ignores the number of decimals.
    const FormatCase cases[] = {
        {"{0}", 12.5f, "12.5"},
        {"{0}/s", 1.25f, "1.25/s"},
        {"x{0}", 2.0f, "x2"},
        // Fixed point from the float's exact value, halves away from zero.
        {"{0:F0}", 2.5f, "3"},
        {"{0:F0}", 3.5f, "4"},
        {"{0:F1}", 0.25f, "0.3"},
        {"{0:F1}%", 12.0f, "12.0%"},
        {"{0:F2} m", 1.005f, "1.00 m"},  // 1.005f is 1.00499999...
        {"{0:F1}", -0.04f, "-0.0"},
        {"{0} ({0:F1})", 7.25f, "7.25 (7.3)"},
        {"{0:F2}", std::numeric_limits<float>::infinity(), "Infinity"},
        {"{0}", std::nanf(""), "NaN"},
        // Formats the loader refuses come out as written, never as a throw.
        {"{1} {0:F9} }", 5.0f, "{1} {0:F9} }"},
        {"{0", 5.0f, "{0"},
        {"", 5.0f, ""},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatValue(c.format, c.value), c.text) << c.format;
    }
}

TEST(ValueFormatProblem, AcceptsTheFourPlaceholdersAndNothingElse) {
    for (const char* good : {"{0}", "{0}/s", "x{0:F0}", "{0:F1}%", "{0:F2} m", "{0} or {0:F1}"})
        EXPECT_EQ(ValueFormatProblem(good), "") << good;

    // Characters are counted from 1, so the stray brace in "{0} {" is at 5. Doubled braces are no
    // escape: "{{0}}" fails at its first character. One good placeholder does not excuse a bad
    // brace elsewhere.
    const FormatCase bad[] = {
        {"", 0.0f, "has no placeholder {0}, {0:F0}, {0:F1} or {0:F2} for the value"},
        {"speed", 0.0f, "has no placeholder {0}, {0:F0}, {0:F1} or {0:F2} for the value"},
        {"{1}", 0.0f,
         "unknown placeholder at character 1: only {0}, {0:F0}, {0:F1} and {0:F2} are filled in"},
        {"{0:F3}", 0.0f,
         "unknown placeholder at character 1: only {0}, {0:F0}, {0:F1} and {0:F2} are filled in"},
        {"{0:N2}", 0.0f,
         "unknown placeholder at character 1: only {0}, {0:F0}, {0:F1} and {0:F2} are filled in"},
        {"{0,5}", 0.0f,
         "unknown placeholder at character 1: only {0}, {0:F0}, {0:F1} and {0:F2} are filled in"},
        {"{{0}}", 0.0f,
         "unknown placeholder at character 1: only {0}, {0:F0}, {0:F1} and {0:F2} are filled in"},
        {"{0} {", 0.0f,
         "unknown placeholder at character 5: only {0}, {0:F0}, {0:F1} and {0:F2} are filled in"},
        {"{0}}", 0.0f,
         "a '}' outside a placeholder at character 4: braces only enclose {0}, {0:F0}, {0:F1} or "
         "{0:F2}"},
    };
    for (const FormatCase& c : bad) EXPECT_EQ(ValueFormatProblem(c.format), c.text) << c.format;
}

}  // namespace
