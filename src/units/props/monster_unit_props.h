#pragma once

#include "units/props/unit_props_so.h"

// The monsters' kind of unit properties.
struct MonsterUnitProps : UnitPropsSO {
    // The overhead health display starts hidden and shows from the first hit on.
    bool canHideHp = false;
    // Seconds of stagger after a hit; 0 means no stagger.
    float damageTakenAnimLength = 0.0f;
    float levelExpModifier = 0.0f;
    float levelDamageModifier = 0.0f;
    float levelHpModifier = 0.0f;
};
