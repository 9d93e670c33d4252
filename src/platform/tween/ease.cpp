#include "platform/tween/ease.h"

namespace platform {

float Evaluate(Ease ease, float t) {
    // Pin the ends exactly: the back curves only reach them up to rounding.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float c = kBackOvershoot;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutBack: {
            const float s = t - 1.0f;
            return 1.0f + (c + 1.0f) * s * s * s + c * s * s;
        }
        case Ease::InBack: return (c + 1.0f) * t * t * t - c * t * t;
    }
    return t;
}

}  // namespace platform
