#pragma once

#include "effects/object_type.h"
#include "units/props/fighting_props.h"

struct RangeFightingProps : FightingProps {
    // Fraction of the attack animation at which the bolt leaves the hand.
    float projectileThrowDelay = 0.0f;
    // Units per second of game time.
    float projectileSpeed = 0.0f;
    // Pool kind a finished bolt goes back to; must be the kind it came from.
    ObjectType projectileType = ObjectType::ZuvaBolt;
};
