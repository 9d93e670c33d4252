/*
 * Decides whether one comparison against the state JSON holds, and tells a check that came out
 * false from one that could not be made. CheckState has Find walk the dotted key down to a value,
 * then picks the comparison by the type held in the state, not by how the wanted value looks. A
 * failure on the way fills error and returns with holds still false, so a caller has to look at
 * error before relying on holds.
 */
#include "commands/script/state_check.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "platform/io/json_write.h"

namespace {

// The value at a dotted path; parts of an array are indexes from 0.
const platform::JsonValue* Find(const platform::JsonValue& state, const std::string& key,
                                std::string& error, bool& missing) {
    const platform::JsonValue* at = &state;
    std::string_view rest = key;
    std::string walked;
    // An empty key skips the loop and yields the whole state. A trailing dot is dropped: "gold."
    // gives the part "gold" and an empty rest.
    while (!rest.empty()) {
        const std::size_t dot = rest.find('.');
        const std::string part(rest.substr(0, dot));
        rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
        const std::string where = walked.empty() ? "the state" : walked;
        if (at->is_object()) {
            const auto found = at->find(part);
            if (found == at->end()) {
                error = fmt::format("{} has no key \"{}\"", where, part);
                missing = true;
                return nullptr;
            }
            at = &*found;
        } else if (at->is_array()) {
            std::size_t index = 0;
            const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            // The end check refuses "1x", which from_chars would otherwise read as 1. An index
            // that overflows lands here too, and missing stays false, since waiting would not make
            // the part an index.
            if (ec != std::errc() || end != part.data() + part.size()) {
                error = fmt::format("{} is a list: \"{}\" is not an index", where, part);
                return nullptr;
            }
            if (index >= at->size()) {
                error = fmt::format("{} has {} entries, no entry {}", where, at->size(), index);
                missing = true;
                return nullptr;
            }
            at = &(*at)[index];
        } else {
            // A plain value, or null, is reached while parts are left, as in "gold.x".
            error =
                fmt::format("{} is {}, it has no \"{}\"", where, platform::json::Dump(*at), part);
            return nullptr;
        }
        walked += walked.empty() ? part : "." + part;
    }
    return at;
}

template <class T>
bool Compare(const T& a, CompareOp op, const T& b) {
    switch (op) {
        case CompareOp::Equal: return a == b;
        // Equality of doubles is exact, with no tolerance: a computed 0.1 + 0.2 does not equal a
        // parsed 0.3.
        case CompareOp::NotEqual: return !(a == b);
        case CompareOp::Less: return a < b;
        case CompareOp::LessOrEqual: return a <= b;
        case CompareOp::Greater: return a > b;
        case CompareOp::GreaterOrEqual: return a >= b;
    }
    return false;
}

bool IsEquality(CompareOp op) { return op == CompareOp::Equal || op == CompareOp::NotEqual; }

}  // namespace

std::string TopKey(const std::string& key) { return key.substr(0, key.find('.')); }

CheckResult CheckState(const platform::JsonValue& state, const StateCheck& check) {
    CheckResult result;
    const platform::JsonValue* value = Find(state, check.key, result.error, result.missing);
    if (!value) return result;
    result.seen = platform::json::Dump(*value);
    const std::string& wanted = check.value.text;

    // Both sides are compared as double, so whole numbers above 2^53 can fall together.
    if (value->is_number() && !check.value.quoted) {
        double number = 0.0;
        const auto [end, ec] =
            std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
        // from_chars also accepts "inf" and "nan", which isfinite turns away, and stops early at
        // "12abc", which the end check catches.
        if (ec != std::errc() || end != wanted.data() + wanted.size() || !std::isfinite(number)) {
            result.error = fmt::format("{} is a number, \"{}\" is not", check.key, wanted);
            return result;
        }
        result.holds = Compare(value->get<double>(), check.op, number);
        return result;
    }
    if (value->is_number()) {
        result.error = fmt::format("{} is a number: write the value without quotes", check.key);
        return result;
    }
    // Tested before the type, so a list compared with < gets this message and not the last one
    // below.
    if (!IsEquality(check.op)) {
        result.error = fmt::format("{} is {}: only == and != compare it", check.key, result.seen);
        return result;
    }
    bool equal = false;
    if (value->is_string()) {
        equal = value->get<std::string>() == wanted;
    } else if (value->is_boolean() || value->is_null()) {
        if (check.value.quoted || (wanted != "null" && wanted != "true" && wanted != "false")) {
            result.error = fmt::format("{} is {}: compare it with true, false or null", check.key,
                                       result.seen);
            return result;
        }
        // null equals nothing but the word null, so "!= false" holds for it.
        equal =
            value->is_null() ? wanted == "null" : wanted == (value->get<bool>() ? "true" : "false");
    } else {
        result.error = fmt::format("{} is {}: only numbers, texts, true, false and null compare",
                                   check.key, result.seen);
        return result;
    }
    result.holds = check.op == CompareOp::Equal ? equal : !equal;
    return result;
}
