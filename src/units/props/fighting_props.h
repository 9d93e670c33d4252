#pragma once
// Authored attack timing shared by every unit of a kind. A melee unit holds a
// MeleeFightingProps, the hero a RangeFightingProps; code that needs the
// concrete kind takes it with dynamic_cast.

struct FightingProps {
    virtual ~FightingProps() = default;

    // Seconds one attack animation lasts at normal speed.
    float baseSingleAttackAnimLength = 0.0f;
};
