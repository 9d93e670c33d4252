#pragma once
// UiSlider: a value held in [minValue, maxValue], shown by an optional fill
// element whose anchors follow the value from left to right. It is a value
// holder for display (progress bars); pointer dragging is not handled, but
// its element blocks clicks like any other raycast target.

#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "platform/ui/ui_component.h"

namespace platform {

class UiSlider final : public UiComponent {
public:
    // Raised once for each change of the value, with the new value; never
    // when a set leaves the value as it was.
    Event<float> onValueChanged;

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    float value() const { return _value; }
    // A max below min is refused with a warning (the range collapses to min).
    // The value is clamped into the new range, raising onValueChanged if it moved.
    void SetRange(float min, float max);
    // Clamped into the range; NaN is refused with a warning.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    // Position of the value in the range, 0 to 1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    // The element stretched from the left up to the value; nullptr for none.
    UiElement* fillElement() const { return _fill.Get(); }
    void SetFillElement(UiElement* fill);

private:
    // Returns true when the value changed.
    bool Assign(float value);
    void UpdateFill();

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    Ref<UiElement> _fill;
};

}  // namespace platform
