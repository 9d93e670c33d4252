#pragma once
// Authored properties of a kind of unit, shared by every unit of that kind
// (held as std::shared_ptr<const UnitPropsSO>). The hero holds a ZuvaPropsSO,
// monsters a MonsterUnitProps.

#include <memory>

#include "units/props/attack_type.h"
#include "units/props/fighting_props.h"

struct UnitPropsSO {
    virtual ~UnitPropsSO() = default;

    // Attack timing; a MeleeFightingProps or a RangeFightingProps.
    std::shared_ptr<const FightingProps> fightingProps;
    AttackType attackType = AttackType::Melee;  // not read by any flow
    int damage = 0;                             // not read: damage comes from upgrades or levels
    int hp = 0;                                 // not read: health comes from upgrades or levels
    bool canRegenerateHp = false;
    bool hasDamageEffect = false;             // hits make the meshes glow
    bool singleAttackType = false;            // a fight ends after every single attack
    float movingSpeed = 0.0f;                 // top walking speed, units per second
    float movingAcceleration = 0.0f;          // speed gained per second below movingSpeed
    float movementStopThreshold = 0.0f;       // distance at which a walk to a target stops
    float facingTargetSmoothness = 0.0f;      // turning rate factor while walking
    float projectileLookAtSmoothness = 0.0f;  // turning rate factor of this unit's bolts
    float attackRange = 0.0f;                 // radius of a monster's attack trigger
    float stopAttackingRange = 0.0f;          // how far a target may back off before a fight ends
    float modelRadius = 0.0f;                 // not read by any flow
    float chestHeightOffset = 0.0f;           // chest height above the unit's origin
    float criticalAttackModifier = 0.0f;      // damage factor of a critical melee strike
    bool hasCriticalAttack = false;
};
