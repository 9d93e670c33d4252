#pragma once
// NumberRange: what a number read from JSON must satisfy, checked by
// JsonReader right after the read and named in its error:
//
//   r.Required("length", state.length, platform::Positive());        // > 0
//   r.Optional("speed", state.speed, platform::NonNegative());       // >= 0
//   r.Required("normalizedTime", e.normalizedTime, platform::InRange(0, 1));  // 0 <= x <= 1
//   r.Required("size", pool.size, platform::Positive().AtMost(10000));  // 0 < x <= 10000
//
// A range converts to the field's type, so InRange(0, 1) serves a float
// field; an integer field takes integer bounds only. Every number the reader
// returns is finite (JSON has no infinity, and a literal past the field's
// type is an error), so finiteness needs no range of its own.

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

namespace platform {

// The number types JsonReader reads.
template <class T>
concept JsonNumber = std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> ||
    std::same_as<T, float> || std::same_as<T, double>;

// Bounds as text for messages: integers as written, floats as the shortest
// text that reads back as the same value ("0.1", "1", "1e+10").
std::string NumberText(std::int32_t value);
std::string NumberText(std::int64_t value);
std::string NumberText(float value);
std::string NumberText(double value);

enum class NumberRangeKind : std::uint8_t { Any, Positive, NonNegative, Within };

template <class T>
class NumberRange {
public:
    using Kind = NumberRangeKind;

    // Any number.
    constexpr NumberRange() = default;
    constexpr NumberRange(Kind kind, T lo, T hi) : _kind(kind), _lo(lo), _hi(hi) {}
    // Fractional bounds would be cut short by an integer field.
    template <class U>
    requires(std::is_integral_v<U> ||
             std::is_floating_point_v<T>) constexpr NumberRange(const NumberRange<U>& other)
        : _kind(other.kind()),
          _lo(static_cast<T>(other.lo())),
          _hi(static_cast<T>(other.hi())),
          _capped(other.capped()) {}

    // The same lower bound with an upper one as well: Positive().AtMost(10000).
    // Enormous values pass every lower bound, and a count or a size that
    // large would exhaust the machine before anything reported it.
    template <class U>
    constexpr NumberRange<std::common_type_t<T, U>> AtMost(U hi) const {
        using C = std::common_type_t<T, U>;
        return NumberRange<C>(_kind, static_cast<C>(_lo), static_cast<C>(hi), true);
    }

    constexpr Kind kind() const { return _kind; }
    constexpr T lo() const { return _lo; }
    constexpr T hi() const { return _hi; }
    constexpr bool capped() const { return _capped; }

    constexpr bool Holds(T value) const { return HoldsLow(value) && (!_capped || value <= _hi); }

    // What is wrong with value: "must be greater than 0", "must not be
    // negative", "must be within 0 and 1", or past a cap "must be at most 10000".
    std::string Problem(T value) const {
        if (_capped && _kind != Kind::Within && HoldsLow(value))
            return "must be at most " + NumberText(_hi);
        switch (_kind) {
            case Kind::Any: return {};
            case Kind::Positive: return "must be greater than 0";
            case Kind::NonNegative: return "must not be negative";
            case Kind::Within:
                return "must be within " + NumberText(_lo) + " and " + NumberText(_hi);
        }
        return {};
    }

private:
    template <class>
    friend class NumberRange;
    constexpr NumberRange(Kind kind, T lo, T hi, bool capped)
        : _kind(kind), _lo(lo), _hi(hi), _capped(capped) {}

    constexpr bool HoldsLow(T value) const {
        switch (_kind) {
            case Kind::Any: return true;
            case Kind::Positive: return value > T{0};
            case Kind::NonNegative: return value >= T{0};
            case Kind::Within: return _lo <= value && value <= _hi;
        }
        return false;
    }

    Kind _kind = Kind::Any;
    T _lo{};
    T _hi{};
    bool _capped = false;
};

constexpr NumberRange<std::int32_t> Positive() { return {NumberRangeKind::Positive, 0, 0}; }
constexpr NumberRange<std::int32_t> NonNegative() { return {NumberRangeKind::NonNegative, 0, 0}; }
// lo <= x <= hi, both bounds included.
template <class L, class H>
constexpr NumberRange<std::common_type_t<L, H>> InRange(L lo, H hi) {
    using T = std::common_type_t<L, H>;
    return {NumberRangeKind::Within, static_cast<T>(lo), static_cast<T>(hi)};
}

}  // namespace platform
