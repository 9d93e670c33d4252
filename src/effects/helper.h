#pragma once
// Helper: small shared functions with no state of their own: the compact
// number notation of every amount on screen, ordinal and duration texts, the
// sizing rule of floating text boxes, a point generator along a box, and a
// few constant tables. Texts come out the same on every device (a point as
// the decimal separator, no locale consulted). Main thread only.

#include <array>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {
class BoxCollider;
class UiText;
}  // namespace platform

class Helper {
public:
    Helper() = delete;

    // Animation parameters by name: the animator takes names directly.
    static constexpr std::string_view animAttackSpeedModifier = "AttackSpeedModifier";
    static constexpr std::string_view movingAnimModifier = "MovingModifier";
    static constexpr std::array<std::string_view, 12> months{
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

    // Compact notation: 7.50, 43, 1.23K, 1000.00K, 1.50M ... 1.00QC. Below 10
    // two decimals unless the fraction is below 0.01; negative numbers whole,
    // with no suffix. Callers with 32-bit floats widen them.
    static std::string FormatNumber(double number);
    // 1st, 2nd, 3rd, then "{0}th" for every other value (11th, 21th, 0th).
    static std::string FormatSequenceNumber(int num);
    // "01h 02m 05s " (or "01 02 05 " without letters): hours (days dropped)
    // and minutes only when above 0, seconds always; every part ends with a
    // space. Seconds that no duration can hold (not finite, beyond about
    // 29 000 years) are logged and shown as 0.
    static std::string FormatTimer(double sec, bool withLetters);
    // Clock style: "--" at or below 0, "0:05" under a minute, "1:05" under an
    // hour, "1:30" (hours:minutes, unpadded) from an hour on. Not-a-number
    // and times beyond the integer hours are logged and shown as "--".
    static std::string FormatTimerWithoutLetter(float sec);
    // Width of the text's UI rect = font size × characters of its text × 0.5;
    // the height stays. The width is sizeDelta.x: the text's anchors meet.
    static void SetupTextRectSize(platform::UiText& text);
    // The box's left end (from its object's position, along its world right
    // axis, by half its unscaled width) stepped `index` times `gap` to the
    // right. Nothing is random, whatever the name says.
    static platform::Vec3 GetRandBoxPos(const platform::BoxCollider& boxCollider, int index,
                                        float gap);
};
