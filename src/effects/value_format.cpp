/*
 * Checks authored value formats and fills them in. ValueFormatProblem and FormatValue walk the
 * text alike: at an opening brace both ask PlaceholderAt and jump past a match, so they agree on
 * what counts as a placeholder. They differ on any other brace, where the check stops with a
 * message and formatting copies it. GeneralFloatText writes the value for {0}, FixedPointText for
 * the forms with decimals.
 */
#include "effects/value_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "effects/fixed_point_text.h"

namespace {

// A placeholder and the decimals it asks for (-1: general text).
struct Placeholder {
    std::string_view text;
    int decimals;
};

// Each text includes its closing brace, so none is a prefix of another and the order of the
// entries does not matter.
constexpr std::array<Placeholder, 4> kPlaceholders{
    {{"{0}", -1}, {"{0:F0}", 0}, {"{0:F1}", 1}, {"{0:F2}", 2}}};

// The placeholder that starts at `at`, or nullptr.
const Placeholder* PlaceholderAt(std::string_view format, std::size_t at) {
    for (const Placeholder& placeholder : kPlaceholders) {
        // substr shortens the piece at the end of the format, so a cut-off "{0:F" compares unequal
        // instead of being read past its end.
        if (format.substr(at, placeholder.text.size()) == placeholder.text) return &placeholder;
    }
    return nullptr;
}

// Characters, not bytes, so a designer finds the spot in a UTF-8 text.
std::size_t CharacterNumber(std::string_view format, std::size_t byte) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are subtracted from the byte offset. In
    // "é{1}" the brace is at byte 2 with one such byte before it, giving character 2 - 1 + 1 = 2.
    const auto continuation = std::count_if(format.begin(), format.begin() + byte, [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
    });
    return byte - static_cast<std::size_t>(continuation) + 1;
}

}  // namespace

std::string ValueFormatProblem(std::string_view format) {
    bool placed = false;
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] == '{') {
            const Placeholder* placeholder = PlaceholderAt(format, at);
            if (!placeholder) {
                return fmt::format(
                    "unknown placeholder at character {}: only {{0}}, {{0:F0}}, {{0:F1}} and "
                    "{{0:F2}} are filled in",
                    CharacterNumber(format, at));
            }
            placed = true;
            // Stops on the closing brace, which the loop's own increment then passes; otherwise
            // that brace would be reported as stray.
            at += placeholder->text.size() - 1;
        } else if (format[at] == '}') {
            return fmt::format(
                "a '}}' outside a placeholder at character {}: braces only enclose {{0}}, "
                "{{0:F0}}, {{0:F1}} or {{0:F2}}",
                CharacterNumber(format, at));
        }
    }
    if (!placed) return "has no placeholder {0}, {0:F0}, {0:F1} or {0:F2} for the value";
    return {};
}

std::string FormatValue(std::string_view format, float value) {
    std::string text;
    text.reserve(format.size() + 8);
    for (std::size_t at = 0; at < format.size(); ++at) {
        const Placeholder* placeholder = format[at] == '{' ? PlaceholderAt(format, at) : nullptr;
        if (!placeholder) {
            text.push_back(format[at]);
            continue;
        }
        text += placeholder->decimals < 0
                    ? GeneralFloatText(value)
                    : FixedPointText(static_cast<double>(value), placeholder->decimals);
        at += placeholder->text.size() - 1;
    }
    return text;
}

std::string GeneralFloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0.0f ? "-Infinity" : "Infinity";
    // Also true for negative zero, whose sign would otherwise reach the text.
    if (value == 0.0f) return "0";

    // The shortest digits that read back as the same float, as d.ddde±x.
    char buffer[32] = {};
    // Without a precision, to_chars picks the shortest round-trip digits. A float needs at most
    // nine, so sign, point and exponent fit easily in the buffer.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)error;
    const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    // Drops sign and point: 12.5 arrives as 1.25e+01 and leaves digits "125" with exponent 1.
    for (char c : scientific.substr(0, e)) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    // Copied into a string because atoi needs a terminating null, which the view lacks.
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
    const int count = static_cast<int>(digits.size());

    std::string text = negative ? "-" : "";
    // Plain notation while the digits (at least seven places) cover the
    // integer part, and down to 10^-4.
    if (exponent >= std::max(count, 7) || exponent < -4) {
        // 1.5e+08 has two digits and exponent 8, so it becomes "1.5E+08"; 16777216 has eight
        // digits and exponent 7, so it stays plain.
        text += digits.front();
        if (count > 1) text.append(".").append(digits, 1);
        return text + fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    if (exponent < 0) {
        // 1.25e-03 gets two zeros after the point: "0.00125".
        return text.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    // 100000 has the single digit "1" and six whole places, so five zeros are added.
    if (digits.size() <= whole) return text + digits.append(whole - digits.size(), '0');
    return text + digits.substr(0, whole) + "." + digits.substr(whole);
}
