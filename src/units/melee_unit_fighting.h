#pragma once
// MeleeUnitFighting: the monsters' fighting kind. Each single attack is one
// strike that lands at the impact point of the (sped-up) attack animation.
// The unit's fightingProps must be a MeleeFightingProps; other kinds strike
// at the start of the animation, with one error line.

#include "units/unit_fighting_controller.h"

class MeleeUnitFighting final : public UnitFightingController {
public:
    // Starts DealDamageWithDelay(baseSingleAttackAnimLength ×
    // impactPointInAnimation × attackSpeedModifier) on this component.
    void MakeAttack(float attackSpeedModifier) override;

private:
    bool _reportedProps = false;
};
