#pragma once
// RangeUnitFighting: the hero's fighting kind. Each single attack grows a
// bolt in the hand, releases it at a set point of the (sped-up) attack
// animation, flies it at constant speed toward the target's chest, and when
// it arrives (contact or deadline) lands the ranged hit and recycles it.
//
// Ownership: bolts are pooled objects of kind ZuvaBolt, owned by the attack
// routine that took them until they are handed back. Each attack is its own
// routine on this component and keeps its own bolt, cached target and
// deadline, so attacks may overlap. weaponHolder is an authored point in the
// hand (without one, bolts appear at the unit's origin).
//
// The unit's fightingProps must be a RangeFightingProps; otherwise no bolt
// is thrown (one error line). A steady frame allocates nothing: bolts come
// from the pool and routine frames are recycled.

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"
#include "units/unit_fighting_controller.h"

class ProjectileScript;

class RangeUnitFighting final : public UnitFightingController {
public:
    static constexpr float kBoltScale = 0.4f;
    static constexpr float kBoltGrowSeconds = 0.2f;
    static constexpr float kBoltShrinkSeconds = 0.1f;
    static constexpr float kBoltReturnDelaySeconds = 0.1f;

    // Authored: where bolts appear, attached until release.
    platform::Ref<platform::GameObject> weaponHolder;

    // Starts ShootingAnimation(attackSpeedModifier) on this component.
    void MakeAttack(float attackSpeedModifier) override;

    // Takes a ZuvaBolt from the pool at the hand, attaches it there, clears
    // its hit and target, and grows it from 0 to 0.4 / (own local scale x)
    // over 0.2 s. nullptr (nothing taken) without a pool or a ProjectileScript.
    ProjectileScript* SpawnBolt();

    // One ranged attack: bolt in the hand, released after
    // baseSingleAttackAnimLength × projectileThrowDelay × attackSpeedModifier,
    // homing flight until contact or the deadline fixed at release, then
    // DealDamage, a 0.1 s shrink and the bolt back to its pool 0.1 s later.
    // A target destroyed meanwhile is flown to at the last chest point known.
    platform::Routine ShootingAnimation(float attackSpeedModifier);

private:
    bool _reportedProps = false;
};
