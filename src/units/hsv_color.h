#pragma once
// Hue, saturation and value of a colour, each 0..1 (value may pass 1 for a
// high-dynamic-range colour). The damage glow keeps a colour's hue and
// saturation and varies only its value.

#include "platform/render_state/color4.h"

struct HsvColor {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};

HsvColor RgbToHsv(platform::Color4 color);
// Alpha comes out as 1. A value above 1 scales the channels past 1 (no clamp).
platform::Color4 HsvToRgb(HsvColor hsv);
