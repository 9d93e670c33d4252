#pragma once
// The logical animation states a unit asks its model for. Each unit's table
// (AnimationData rows) maps them to trigger parameters of its state machine.

#include <string>

#include "platform/io/enum_table.h"

enum class AnimationType : int {
    Move = 0,
    Attack = 1,
    Idle = 2,
    Die = 3,
    AttackIdle = 4,
    Run = 5,
    DamageTaken = 6,
};

inline constexpr auto kAnimationTypeTable = platform::MakeEnumTable<AnimationType>({
    {"Move", AnimationType::Move},
    {"Attack", AnimationType::Attack},
    {"Idle", AnimationType::Idle},
    {"Die", AnimationType::Die},
    {"AttackIdle", AnimationType::AttackIdle},
    {"Run", AnimationType::Run},
    {"DamageTaken", AnimationType::DamageTaken},
});

// The name used in log lines ("Run").
inline std::string ToString(AnimationType type) { return kAnimationTypeTable.ToString(type); }
