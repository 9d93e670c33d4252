#pragma once
// UiText: a line or block of text drawn in its element's rect. Sizes are in
// canvas units; the renderer shapes and wraps the text.

#include <string>

#include "platform/ui/ui_component.h"
#include "platform/ui/ui_style.h"

namespace platform {

class UiText final : public UiComponent {
public:
    std::string text;
    float fontSize = 36.0f;
    UiColor color = kUiWhite;
    UiAlignment alignment = UiAlignment::MiddleCenter;

    // The colour's alpha, for fades; SetAlpha clamps into [0, 1] and refuses
    // NaN with a warning.
    float alpha() const { return color.a; }
    void SetAlpha(float alpha);
};

}  // namespace platform
