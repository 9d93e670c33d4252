/*
 * Keeps a number inside a range and mirrors it in the anchors of an optional fill element. Each
 * value set goes through Assign, which refuses NaN, clamps and refreshes the fill; SetValue then
 * raises the event if the value moved.
 */
#include "platform/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/log/log.h"

namespace platform {

void UiSlider::SetRange(float min, float max) {
    // Tested first because comparisons with NaN are false, so the check below would let it
    // through.
    if (std::isnan(min) || std::isnan(max)) {
        Log::Warning("UiSlider \"{}\": NaN range refused", gameObject().name());
        return;
    }
    if (max < min) {
        Log::Warning("UiSlider \"{}\": range {} to {} refused, max is below min",
                     gameObject().name(), min, max);
        max = min;
    }
    _min = min;
    _max = max;
    // Narrowing 0..100 to 0..50 moves a value of 80 to 50 and raises the event.
    SetValue(_value);
}

void UiSlider::SetValue(float value) {
    if (Assign(value)) onValueChanged.Invoke(_value);
}

void UiSlider::SetValueWithoutNotify(float value) { Assign(value); }

float UiSlider::normalizedValue() const {
    if (_max <= _min) return 0.0f;
    return (_value - _min) / (_max - _min);
}

void UiSlider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) {
        Log::Warning("UiSlider \"{}\": normalized value NaN refused", gameObject().name());
        return;
    }
    SetValue(_min + (_max - _min) * std::clamp(normalized, 0.0f, 1.0f));
}

void UiSlider::SetFillElement(UiElement* fill) {
    _fill = fill;
    UpdateFill();
}

bool UiSlider::Assign(float value) {
    if (std::isnan(value)) {
        Log::Warning("UiSlider \"{}\": value NaN refused", gameObject().name());
        return false;
    }
    const float clamped = std::clamp(value, _min, _max);
    if (clamped == _value) {
        // The range may have changed around the same value: 80 fills 0.8 of 0..100 but 0.4 of
        // 0..200.
        UpdateFill();
        return false;
    }
    _value = clamped;
    UpdateFill();
    return true;
}

void UiSlider::UpdateFill() {
    UiElement* fill = _fill.Get();
    if (fill == nullptr) return;
    fill->anchorMin = Vec2{0.0f, 0.0f};
    fill->anchorMax = Vec2{normalizedValue(), 1.0f};
    fill->sizeDelta = Vec2{0.0f};
    fill->anchoredPosition = Vec2{0.0f};
}

}  // namespace platform
