#pragma once
// Number options of the command line, read strictly: what a user types by
// mistake (a sign, a fraction, "nan", a number past the type) is refused with
// a reason instead of wrapping around or lifting a limit. Each returns an
// empty string and sets out, or says what is wrong without naming the option
// (the parser puts the option's name in front).

#include <cstdint>
#include <string>
#include <string_view>

// Digits only, min <= value <= max.
std::string ParseWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max,
                             std::uint64_t& out);

// A finite number greater than 0, e.g. "30", "0.5", "1e4".
std::string ParsePositiveNumber(std::string_view text, double& out);
