#pragma once
// UnitFightingController: the fighting loop every unit runs. It holds one
// target, turns the unit toward it every frame, starts one single attack per
// attack period, tells the animation how fast to play it, and after each
// landed attack decides whether the fight goes on. The concrete kinds
// (MeleeUnitFighting, RangeUnitFighting) say what one single attack is
// (MakeAttack) and land it through DealDamageWithDelay or DealDamage.
//
// Ownership: lives on the unit's object next to its AbstractUnit, which it
// finds on every activation. The target is held by Ref, so a destroyed target
// reads empty and ends the fight. Strikes already under way finish after the
// fight ended, each with its own AfterAttack. A steady fight frame allocates
// nothing (routine frames are recycled).
//
// Subclasses: implement MakeAttack and land each attack with
// DealDamageWithDelay (started on this component) or DealDamage. A subclass
// that overrides OnActivated or OnFrame calls the base first.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "platform/routine/routine.h"

class AbstractUnit;
class IAttackable;

class UnitFightingController : public platform::Component {
public:
    // The unit on the same object; found again on every activation.
    platform::Ref<AbstractUnit> abstractUnit;
    // Raised when a fight ends.
    platform::Event<> stoppedAttacking;
    // Raised at the start of every single attack.
    platform::Event<> beginSingleAttack;
    platform::Ref<platform::GameObject> weaponObj;  // authored; no flow reads it
    bool isFighting = false;
    platform::Ref<AbstractUnit> currenAttackingUnit;
    bool CREO_ATTACKED = false;  // no flow reads or writes it

    // Starts a fight with the target's unit; the first single attack starts
    // on the next frame. The caller (the unit's BeginFight) has checked that
    // a fight may start. A target that stands for no unit is ignored.
    void SetupFightTarget(IAttackable& target);

    // The two frame steps, run every frame while fighting and alive.
    void Attacking();
    void LookAtTarget();

    // After each landed attack: the fight goes on only while both units live,
    // the target has not backed off by more than stopAttackingRange beyond
    // the starting distance and the unit is not a single-attack unit.
    // Otherwise isFighting becomes false and stoppedAttacking is raised.
    void AfterAttack();

    // The melee strike: waits, rolls the critical hit, damages the target if
    // the attacker still lives, then AfterAttack. Start it on this component.
    platform::Routine DealDamageWithDelay(float delay);

    // The ranged hit (a bolt arrived): damage plus the hero's bonus per
    // ground-plane distance, dealt even if the attacker has died, then AfterAttack.
    void DealDamage();

    // One single attack of the concrete kind; attackSpeedModifier (at most 1)
    // is the factor by which the attack's authored timings shrink.
    virtual void MakeAttack(float attackSpeedModifier) = 0;

protected:
    UnitFightingController() = default;

    void OnActivated() override;
    void OnFrame() override;

private:
    // Straight-line distance between the two units now.
    float DistanceToTarget() const;
    void EndFight();

    platform::Ref<platform::GameObject> _targetTransform;
    float _nextAttackTime = 0.0f;
    float _initDisToAttackingUnit = 0.0f;
    // One warning per fight for an attack speed that cannot give a period.
    bool _warnedAttackSpeed = false;
};
