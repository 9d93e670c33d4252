/*
 * Converts colours between RGB and HSV, with hue stored as a fraction of the full circle.
 */
#include "units/hsv_color.h"

#include <algorithm>
#include <cmath>

HsvColor RgbToHsv(platform::Color4 color) {
    const float r = color.r;
    const float g = color.g;
    const float b = color.b;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float delta = max - min;
    HsvColor hsv;
    hsv.v = max;
    if (max <= 0.0f || delta <= 0.0f) return hsv;  // black or grey: no hue
    hsv.s = delta / max;
    float sextant = 0.0f;
    if (max == r) {
        sextant = (g - b) / delta;
    } else if (max == g) {
        sextant = 2.0f + (b - r) / delta;
    } else {
        sextant = 4.0f + (r - g) / delta;
    }
    hsv.h = sextant / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives sextant -0.5 and hue -0.083,
    // wrapped to 0.917.
    if (hsv.h < 0.0f) hsv.h += 1.0f;
    return hsv;
}

platform::Color4 HsvToRgb(HsvColor hsv) {
    const float v = hsv.v;
    if (hsv.s <= 0.0f) return platform::Color4{v, v, v, 1.0f};
    const float scaled = (hsv.h - std::floor(hsv.h)) * 6.0f;
    // A hue just below 0 can round to a scaled value of 6. Capped at 5 it leaves f at 1, so q
    // equals p and the result is the same red as hue 0.
    const int sextant = std::min(static_cast<int>(scaled), 5);
    const float f = scaled - static_cast<float>(sextant);
    const float p = v * (1.0f - hsv.s);
    const float q = v * (1.0f - hsv.s * f);
    const float t = v * (1.0f - hsv.s * (1.0f - f));
    switch (sextant) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}
