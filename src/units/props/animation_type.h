#pragma once
// The logical animation states a unit asks its model for. Each unit's table
// (AnimationData rows) maps them to trigger parameters of its state machine.

#include <string_view>

enum class AnimationType : int {
    Move = 0,
    Attack = 1,
    Idle = 2,
    Die = 3,
    AttackIdle = 4,
    Run = 5,
    DamageTaken = 6,
};

// The name used in log lines ("Run"); a value outside the enumeration reads "Unknown".
constexpr std::string_view ToString(AnimationType type) {
    switch (type) {
        case AnimationType::Move: return "Move";
        case AnimationType::Attack: return "Attack";
        case AnimationType::Idle: return "Idle";
        case AnimationType::Die: return "Die";
        case AnimationType::AttackIdle: return "AttackIdle";
        case AnimationType::Run: return "Run";
        case AnimationType::DamageTaken: return "DamageTaken";
    }
    return "Unknown";
}
