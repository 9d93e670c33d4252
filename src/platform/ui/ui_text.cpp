/*
 * Sets a text's alpha, testing for NaN first because std::clamp cannot bring NaN into a range.
 */
#include "platform/ui/ui_text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/log/log.h"

namespace platform {

void UiText::SetAlpha(float alpha) {
    if (std::isnan(alpha)) {
        Log::Warning("UiText \"{}\": alpha NaN refused", gameObject().name());
        return;
    }
    color.a = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace platform
