#pragma once
// AnimationCurveData: one animated number of a clip. A curve names its target
// (an object below the animator's, by path, and one float property of it) and
// keys that value over the clip's seconds. Curves live in the state whose
// clip they make up (AnimatorStateData::curves); the animator binds them to
// objects when it starts and writes the sampled values every frame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/enum_table.h"

namespace platform {

// The properties a clip can drive. UI ones need a UiElement (alpha a
// UiCanvasGroup) on the target; the rest act on its transform.
enum class AnimatedProperty : std::uint8_t {
    AnchoredPositionX = 0,
    AnchoredPositionY = 1,
    SizeDeltaX = 2,
    SizeDeltaY = 3,
    Alpha = 4,
    LocalPositionX = 5,
    LocalPositionY = 6,
    LocalPositionZ = 7,
    LocalScaleX = 8,
    LocalScaleY = 9,
    LocalScaleZ = 10,
};

// Authored by name, as the field reads in code.
inline constexpr auto kAnimatedPropertyTable = MakeEnumTable<AnimatedProperty>({
    {"anchoredPosition.x", AnimatedProperty::AnchoredPositionX},
    {"anchoredPosition.y", AnimatedProperty::AnchoredPositionY},
    {"sizeDelta.x", AnimatedProperty::SizeDeltaX},
    {"sizeDelta.y", AnimatedProperty::SizeDeltaY},
    {"alpha", AnimatedProperty::Alpha},
    {"localPosition.x", AnimatedProperty::LocalPositionX},
    {"localPosition.y", AnimatedProperty::LocalPositionY},
    {"localPosition.z", AnimatedProperty::LocalPositionZ},
    {"localScale.x", AnimatedProperty::LocalScaleX},
    {"localScale.y", AnimatedProperty::LocalScaleY},
    {"localScale.z", AnimatedProperty::LocalScaleZ},
});

inline std::string ToString(AnimatedProperty property) {
    return kAnimatedPropertyTable.ToString(property);
}

enum class CurveInterpolation : std::uint8_t {
    Linear = 0,    // straight lines between keys
    Constant = 1,  // each key holds until the next
};

inline constexpr auto kCurveInterpolationTable = MakeEnumTable<CurveInterpolation>({
    {"linear", CurveInterpolation::Linear},
    {"constant", CurveInterpolation::Constant},
});

struct AnimationKeyframe {
    float time = 0.0f;  // seconds into the clip
    float value = 0.0f;
};

struct AnimationCurveData {
    // Empty: the animator's own object; else a descendant as GameObject::FindChild reads it.
    std::string path;
    AnimatedProperty property = AnimatedProperty::AnchoredPositionX;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    // At least one, times strictly increasing.
    std::vector<AnimationKeyframe> keys;

    // The value at a time in seconds: the first key's value before it, the
    // last one's after it.
    float Sample(float time) const;
};

}  // namespace platform
