/*
 * Starts one melee strike, timing its damage to the moment the swing lands.
 */
#include "units/melee_unit_fighting.h"

#include "platform/log/log.h"
#include "units/abstract_unit.h"
#include "units/props/melee_fighting_props.h"

void MeleeUnitFighting::MakeAttack(float attackSpeedModifier) {
    const AbstractUnit* unit = abstractUnit.Get();
    const FightingProps* props =
        unit && unit->unitProps ? unit->unitProps->fightingProps.get() : nullptr;
    // The cast of a null pointer is null, so a missing unit, missing props and props of another
    // kind all take the error branch.
    const auto* melee = dynamic_cast<const MeleeFightingProps*>(props);
    float delay = 0.0f;
    if (melee) {
        // A 1.2 s animation with impact at 0.5 and modifier 0.5 gives 0.3 s.
        delay =
            melee->baseSingleAttackAnimLength * melee->impactPointInAnimation * attackSpeedModifier;
    } else if (!_reportedProps) {
        // Striking at once keeps the fight (and the game) going on bad data.
        platform::Log::Error("Unit [{0}] fights in melee without melee fighting props",
                             gameObject().name());
        _reportedProps = true;
    }
    StartRoutine(DealDamageWithDelay(delay));
}
