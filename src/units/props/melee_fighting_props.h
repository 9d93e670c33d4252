#pragma once

#include "units/props/fighting_props.h"

struct MeleeFightingProps : FightingProps {
    // Fraction of the attack animation at which the strike lands (0 start, 1 end).
    float impactPointInAnimation = 0.0f;
};
