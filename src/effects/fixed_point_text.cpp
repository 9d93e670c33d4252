#include "effects/fixed_point_text.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000};

std::string IntegerDigits(std::uint64_t value) {
    char buffer[24] = {};
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

}  // namespace

std::string FixedPointText(double value, int decimals) {
    assert(decimals >= 0 && decimals <= 3);
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0.0 ? "-Infinity" : "Infinity";

    std::string text = value < 0.0 ? "-" : "";
    const double magnitude = std::fabs(value);
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    // magnitude = mantissa * 2^shift exactly, mantissa a 53-bit integer.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;

    if (magnitude == 0.0 || shift >= 0) {
        // A whole number: its exact digits, then zeros.
        char buffer[400] = {};
        const auto [end, error] =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 0);
        (void)error;
        text.append(buffer, end);
        if (decimals > 0) text.append(".").append(static_cast<std::size_t>(decimals), '0');
        return text;
    }

    // Scale by 10^decimals in exact integer arithmetic and round the binary
    // fraction that is left: a tie (exactly one half) goes away from zero.
    const std::uint64_t scaled = mantissa * kPowersOfTen[decimals];  // < 2^63
    const int bits = -shift;
    std::uint64_t rounded = 0;
    // From 64 bits on, the value is below one half of the last digit: 0.
    if (bits < 64) {
        const std::uint64_t whole = scaled >> bits;
        const std::uint64_t rest = scaled - (whole << bits);
        const std::uint64_t half = std::uint64_t{1} << (bits - 1);
        rounded = whole + (rest >= half ? 1u : 0u);
    }
    std::string digits = IntegerDigits(rounded);
    const auto width = static_cast<std::size_t>(decimals) + 1;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    return text + digits;
}
