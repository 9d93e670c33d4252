#include "platform/io/json_write.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/log/log.h"

namespace platform::json {
namespace {

template <typename T>
T ClampNonFinite(T value) {
    const T clamped = std::isnan(value) ? T{0}
                      : value > 0       ? std::numeric_limits<T>::max()
                                        : std::numeric_limits<T>::lowest();
    Log::Warning("JSON has no {0}; written as {1}", value, clamped);
    return clamped;
}

// Where the writer is in the tree, kept cheap and turned into text only for
// a warning.
struct PathPart {
    const std::string* key = nullptr;
    std::size_t index = 0;
};

std::string PathText(const std::vector<PathPart>& parts) {
    std::string path;
    for (const PathPart& part : parts) {
        if (part.key) {
            if (!path.empty()) path += '.';
            path += *part.key;
        } else {
            path += '[' + std::to_string(part.index) + ']';
        }
    }
    return path.empty() ? "the root" : path;
}

void AppendString(std::string& out, const JsonValue& value) {
    out += value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

void AppendFloating(std::string& out, double value, const std::vector<PathPart>& path) {
    if (!std::isfinite(value)) {
        Log::Warning("JSON has no {0}; {1} written as null", value, PathText(path));
        out += "null";
        return;
    }
    // to_chars gives the shortest text that reads back as the same double,
    // and never looks at the locale.
    char buffer[64] = {};
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void Append(std::string& out, const JsonValue& value, std::vector<PathPart>& path) {
    switch (value.type()) {
        case JsonValue::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : value.items()) {
                if (!first) out += ',';
                first = false;
                AppendString(out, JsonValue(key));
                out += ':';
                path.push_back({&key, 0});
                Append(out, item, path);
                path.pop_back();
            }
            out += '}';
            return;
        }
        case JsonValue::value_t::array: {
            out += '[';
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) out += ',';
                path.push_back({nullptr, i});
                Append(out, value[i], path);
                path.pop_back();
            }
            out += ']';
            return;
        }
        case JsonValue::value_t::number_float:
            AppendFloating(out, value.get<double>(), path);
            return;
        default: AppendString(out, value); return;
    }
}

}  // namespace

JsonValue Number(float value) {
    if (!std::isfinite(value)) value = ClampNonFinite(value);
    // The tree stores doubles, so store the double nearest the float's
    // shortest text; that text is then what gets written. For one float of
    // all four billion (7.038531e-26) that double rounds to a neighbour; then
    // the float's exact value is stored, which reads back as exactly, only
    // longer.
    char buffer[64] = {};
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0.0;
    std::from_chars(buffer, written.ptr, shortest);
    if (static_cast<float>(shortest) != value || std::signbit(shortest) != std::signbit(value))
        shortest = static_cast<double>(value);
    return JsonValue(shortest);
}

JsonValue Number(double value) {
    if (!std::isfinite(value)) value = ClampNonFinite(value);
    return JsonValue(value);
}

std::string Dump(const JsonValue& value) {
    std::string out;
    std::vector<PathPart> path;
    Append(out, value, path);
    return out;
}

}  // namespace platform::json
