#pragma once
// One authored row of a unit's animation table.

#include <string>

#include "units/props/animation_type.h"

struct AnimationData {
    AnimationType animationType = AnimationType::Move;
    // Name of the trigger parameter to fire; "<trigger>Type" is the integer
    // parameter that picks the variant.
    std::string animationTrigger;
    // How many variants the state offers; 0 or less means none.
    int animationVariants = 0;
};
