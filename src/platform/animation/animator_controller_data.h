#pragma once
// AnimatorControllerData: an authored animation state machine, the part that
// many animators share (every monster of a kind plays the same one). It is
// made by LoadAnimatorController, which checks it and turns every name into
// an index, and is held as shared_ptr<const ...>: nobody changes it after
// loading. Code that builds one by hand must keep the indices valid.
//
// Times: a state's clip lasts `length` seconds at speed 1. Event points and
// exit times are normalized (0 = clip start, 1 = clip end) so they stay put
// when a clip is re-timed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_curve_data.h"
#include "platform/io/enum_table.h"

namespace platform {

enum class AnimatorParameterType : std::uint8_t {
    Trigger = 0,
    Int = 1,
    Float = 2,
    Bool = 3,
};

// Authored by name: "trigger", "int", "float" or "bool".
inline constexpr auto kAnimatorParameterTypeTable = MakeEnumTable<AnimatorParameterType>({
    {"trigger", AnimatorParameterType::Trigger},
    {"int", AnimatorParameterType::Int},
    {"float", AnimatorParameterType::Float},
    {"bool", AnimatorParameterType::Bool},
});

inline std::string ToString(AnimatorParameterType type) {
    return kAnimatorParameterTypeTable.ToString(type);
}

struct AnimatorParameterData {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // Only the default of the parameter's own type is used; triggers start unset.
    std::int32_t defaultInt = 0;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : std::uint8_t {
    Trigger = 0,    // trigger is set
    True = 1,       // bool
    False = 2,      // bool
    Greater = 3,    // int, float
    Less = 4,       // int, float
    Equals = 5,     // int, float
    NotEquals = 6,  // int, float
};

// Authored by name.
inline constexpr auto kAnimatorConditionModeTable = MakeEnumTable<AnimatorConditionMode>({
    {"trigger", AnimatorConditionMode::Trigger},
    {"true", AnimatorConditionMode::True},
    {"false", AnimatorConditionMode::False},
    {"greater", AnimatorConditionMode::Greater},
    {"less", AnimatorConditionMode::Less},
    {"equals", AnimatorConditionMode::Equals},
    {"notEquals", AnimatorConditionMode::NotEquals},
});

inline std::string ToString(AnimatorConditionMode mode) {
    return kAnimatorConditionModeTable.ToString(mode);
}

struct AnimatorConditionData {
    int parameter = 0;  // index into AnimatorControllerData::parameters
    AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
    // The threshold of a comparison, in the parameter's own type.
    std::int32_t intThreshold = 0;
    float floatThreshold = 0.0f;
};

struct AnimatorTransitionData {
    static constexpr int kAnyState = -1;

    int from = kAnyState;  // state index, or kAnyState
    int to = 0;            // state index
    // All must hold; triggers among them are consumed when the transition fires.
    std::vector<AnimatorConditionData> conditions;
    // The transition waits until the source state's normalized time (counted
    // up across loops) has reached exitTime.
    bool hasExitTime = false;
    float exitTime = 0.0f;
    // Seconds the renderer takes to blend out of the previous state.
    float blendDuration = 0.0f;
    // An any-state transition may restart the state it points at.
    bool canTransitionToSelf = true;
};

struct AnimationEventData {
    std::string name;
    float normalizedTime = 0.0f;  // 0..1
};

struct AnimatorStateData {
    static constexpr int kNoSpeedParameter = -1;

    std::string name;
    std::string clip;
    float length = 1.0f;  // seconds at speed 1, > 0
    bool loop = false;
    float speed = 1.0f;  // >= 0
    // A float parameter that multiplies speed (for instance an attack played
    // faster to fit a shorter attack period), or kNoSpeedParameter.
    int speedParameter = kNoSpeedParameter;
    std::vector<AnimationEventData> events;  // sorted by normalizedTime
    // What the clip moves, keyed in seconds within [0, length]; a clip
    // without curves moves nothing. No two curves share a path and property.
    std::vector<AnimationCurveData> curves;
    // Transitions out of this state, in authored order.
    std::vector<AnimatorTransitionData> transitions;
};

struct AnimatorControllerData {
    static constexpr int kNotFound = -1;

    std::string source;  // file or source name, for log lines
    std::vector<AnimatorParameterData> parameters;
    std::vector<AnimatorStateData> states;  // at least one
    int defaultState = 0;
    // Checked before the current state's own, in authored order.
    std::vector<AnimatorTransitionData> anyStateTransitions;

    // Linear lookups by exact name; kNotFound when there is none.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
};

}  // namespace platform
