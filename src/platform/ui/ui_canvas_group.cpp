/*
 * Keeps a group's alpha within [0, 1].
 */
#include "platform/ui/ui_canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/log/log.h"

namespace platform {

void UiCanvasGroup::SetAlpha(float alpha) {
    // std::clamp would let NaN through, and it would spread into the GroupAlpha() products that
    // include this group.
    if (std::isnan(alpha)) {
        Log::Warning("UiCanvasGroup \"{}\": alpha NaN refused", gameObject().name());
        return;
    }
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace platform
