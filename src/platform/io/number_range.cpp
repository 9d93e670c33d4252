#include "platform/io/number_range.h"

#include <charconv>

namespace platform {
namespace {

// to_chars gives the shortest text that reads back as the same value, and
// never looks at the locale.
template <class T>
std::string ShortestText(T value) {
    char buffer[64] = {};
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace

std::string NumberText(std::int32_t value) { return std::to_string(value); }
std::string NumberText(std::int64_t value) { return std::to_string(value); }
std::string NumberText(float value) { return ShortestText(value); }
std::string NumberText(double value) { return ShortestText(value); }

}  // namespace platform
