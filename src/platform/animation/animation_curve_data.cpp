#include "platform/animation/animation_curve_data.h"

#include <algorithm>
#include <cassert>

namespace platform {

float AnimationCurveData::Sample(float time) const {
    assert(!keys.empty() && "a curve has at least one key");
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after time; the one before it exists since time passed the first.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const AnimationKeyframe& key) { return t < key.time; });
    const AnimationKeyframe& before = *(next - 1);
    if (interpolation == CurveInterpolation::Constant) return before.value;
    const float u = (time - before.time) / (next->time - before.time);
    return before.value + (next->value - before.value) * u;
}

}  // namespace platform
