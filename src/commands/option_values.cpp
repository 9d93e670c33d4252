/*
 * Parses number options with from_chars, which ignores the locale, and turns each kind of failure
 * into its own message. The output is written only on success, so a refused value leaves the
 * caller's default in place.
 */
#include "commands/option_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string ParseWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max,
                             std::uint64_t& out) {
    // With min 1, "-5" is answered with "must be at least 1" and not with "must be a whole
    // number".
    if (text.size() > 1 && text[0] == '-' && AllDigits(text.substr(1)))
        return fmt::format("must be at least {}, got {}", min, text);
    if (!AllDigits(text)) return fmt::format("must be a whole number, got \"{}\"", text);
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: a number too long for 64 bits leaves value at 0 and shows only in ec.
    if (ec == std::errc::result_out_of_range || value > max)
        return fmt::format("must be at most {}, got {}", max, text);
    if (value < min) return fmt::format("must be at least {}, got {}", min, text);
    out = value;
    return {};
}

std::string ParsePositiveNumber(std::string_view text, double& out) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached, so "30s" is refused; "inf" and "nan" do parse and are stopped by
    // the finite check below.
    if (text.empty() || end != text.data() + text.size() ||
        (ec != std::errc() && ec != std::errc::result_out_of_range))
        return fmt::format("must be a number, got \"{}\"", text);
    // Out of range: past the largest double, or below the smallest above 0.
    if (ec == std::errc::result_out_of_range || !std::isfinite(value))
        return fmt::format("must be a finite number greater than 0, got {}", text);
    if (value <= 0.0) return fmt::format("must be greater than 0, got {}", text);
    out = value;
    return {};
}
