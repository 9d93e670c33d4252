/*
 * Holds an image's fill amount within [0, 1] and turns it, with the fill method and origin, into
 * the part of a rect to draw. LinearFillRect relies on EffectiveFillOrigin, so a misfit origin
 * never reaches the geometry.
 */
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/log/log.h"

namespace platform {

void UiImage::SetFillAmount(float amount) {
    // Tested before the clamp because NaN compares false with both bounds and would pass through
    // std::clamp. The old amount stays.
    if (std::isnan(amount)) {
        Log::Warning("UiImage \"{}\": fill amount NaN refused", gameObject().name());
        return;
    }
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

UiFillOrigin UiImage::EffectiveFillOrigin() const {
    switch (fillMethod) {
        case UiFillMethod::Horizontal:
            return fillOrigin == UiFillOrigin::Right ? UiFillOrigin::Right : UiFillOrigin::Left;
        case UiFillMethod::Vertical:
            return fillOrigin == UiFillOrigin::Top ? UiFillOrigin::Top : UiFillOrigin::Bottom;
        case UiFillMethod::Radial360: return fillOrigin;
    }
    return fillOrigin;
}

UiRect UiImage::LinearFillRect(const UiRect& rect) const {
    UiRect filled = rect;
    switch (fillMethod) {
        case UiFillMethod::Horizontal:
            filled.size.x = rect.size.x * _fillAmount;
            if (EffectiveFillOrigin() == UiFillOrigin::Right) {
                // Shifts the shortened rect to end at the right edge: x 10, width 200, amount 0.25
                // gives width 50 at x 160.
                filled.position.x = rect.position.x + rect.size.x - filled.size.x;
            }
            break;
        case UiFillMethod::Vertical:
            filled.size.y = rect.size.y * _fillAmount;
            if (EffectiveFillOrigin() == UiFillOrigin::Bottom) {
                filled.position.y = rect.position.y + rect.size.y - filled.size.y;
            }
            break;
        case UiFillMethod::Radial360: break;
    }
    return filled;
}

}  // namespace platform
