#include "effects/helper.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "effects/fixed_point_text.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/ui_text.h"

namespace {

struct CompactUnit {
    double digits;  // integer digits from which the unit applies
    std::string_view suffix;
    double divisor;
};

// Top down: the first row the digit count reaches wins. "TD" spans four
// digit counts and "QC" has no upper end.
constexpr CompactUnit kCompactUnits[] = {
    {50.0, "QC", 1e49}, {47.0, "qc", 1e46}, {43.0, "TD", 1e42}, {40.0, "DU", 1e39},
    {37.0, "U", 1e36},  {34.0, "DE", 1e33}, {31.0, "N", 1e30},  {28.0, "O", 1e27},
    {25.0, "S", 1e24},  {22.0, "s", 1e21},  {19.0, "Q", 1e18},  {16.0, "q", 1e15},
    {13.0, "T", 1e12},  {10.0, "B", 1e9},   {7.0, "M", 1e6},    {4.0, "K", 1e3},
};

// The bound is the 32-bit 0.01 read in 64-bit precision (0.0099999997...).
constexpr double kSmallFraction = static_cast<double>(0.01f);

// The largest span a duration holds: 2^63 - 1 ticks of 100 ns, in milliseconds.
constexpr double kMaxDurationMilliseconds = 922337203685477.0;

// At least `width` digits, a hyphen-minus before negative values ("D2").
std::string PaddedDigits(std::int64_t value, std::size_t width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string Helper::FormatNumber(double number) {
    // Minus infinity for zero and not-a-number for negatives: neither passes
    // a comparison below, so both fall to the last rule.
    const double digits = std::floor(std::log10(number) + 1.0);
    if (digits >= 4.0) {
        for (const CompactUnit& unit : kCompactUnits) {
            if (digits >= unit.digits)
                return FixedPointText(number / unit.divisor, 2).append(unit.suffix);
        }
    }
    if (digits >= 2.0) return FixedPointText(number, 0);
    const double remainder = std::fmod(number, 1.0);
    return FixedPointText(number, remainder < kSmallFraction ? 0 : 2);
}

std::string Helper::FormatSequenceNumber(int num) {
    switch (num) {
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        default: return std::to_string(num) + "th";
    }
}

std::string Helper::FormatTimer(double sec, bool withLetters) {
    if (!std::isfinite(sec) || std::fabs(sec) * 1000.0 + 0.5 > kMaxDurationMilliseconds) {
        platform::Log::Warning("[{0}] seconds do not make a duration; 0 is shown", sec);
        sec = 0.0;
    }
    // To the nearest millisecond, halves away from zero, then whole parts
    // truncated toward zero.
    const auto milliseconds = static_cast<std::int64_t>(sec * 1000.0 + (sec >= 0.0 ? 0.5 : -0.5));
    const std::int64_t hours = (milliseconds / 3'600'000) % 24;
    const std::int64_t minutes = (milliseconds / 60'000) % 60;
    const std::int64_t seconds = (milliseconds / 1'000) % 60;

    std::string text;
    if (hours > 0) text += PaddedDigits(hours, 2) + (withLetters ? "h " : " ");
    if (minutes > 0) text += PaddedDigits(minutes, 2) + (withLetters ? "m " : " ");
    text += PaddedDigits(seconds, 2) + (withLetters ? "s " : " ");
    return text;
}

std::string Helper::FormatTimerWithoutLetter(float sec) {
    if (std::isnan(sec) || sec / 3600.0f >= 2147483648.0f) {
        platform::Log::Warning("[{0}] seconds do not make a clock time; -- is shown", sec);
        return "--";
    }
    if (sec <= 0.0f) return "--";
    // 32-bit arithmetic throughout, as the clock reads its float seconds.
    if (sec >= 3600.0f) {
        const auto hours = static_cast<std::int64_t>(sec / 3600.0f);
        const float minutes = std::fmod(sec, 3600.0f) / 60.0f;
        return std::to_string(hours) + ":" +
               std::to_string(static_cast<std::int64_t>(std::round(minutes)));
    }
    if (sec < 60.0f) return "0:" + PaddedDigits(static_cast<std::int64_t>(std::round(sec)), 2);
    const auto minutes = static_cast<std::int64_t>(sec / 60.0f);
    // Halves to even here, unlike the two rules above.
    const double seconds = std::nearbyint(static_cast<double>(std::fmod(sec, 60.0f)));
    return std::to_string(minutes) + ":" + PaddedDigits(static_cast<std::int64_t>(seconds), 2);
}

void Helper::SetupTextRectSize(platform::UiText& text) {
    platform::UiElement* element = text.element();
    if (!element) return;
    // Characters, not bytes: continuation bytes of UTF-8 are not counted.
    std::size_t characters = 0;
    for (const char byte : text.text) {
        if ((static_cast<unsigned char>(byte) & 0xC0u) != 0x80u) ++characters;
    }
    element->sizeDelta.x = text.fontSize * static_cast<float>(characters) * 0.5f;
}

platform::Vec3 Helper::GetRandBoxPos(const platform::BoxCollider& boxCollider, int index,
                                     float gap) {
    const platform::Transform& box = boxCollider.transform();
    const platform::Vec3 right = glm::normalize(box.Right());
    const float width = boxCollider.size().x;
    return box.Position() - right * width * 0.5f + right * static_cast<float>(index) * gap;
}
