/*
 * Runs a unit's fight as a loop over frames: a target is stored, each due attack is announced and
 * handed to MakeAttack, and the damage lands later through one of the two damage methods. Both
 * finish in AfterAttack, which either leaves isFighting set, so the frame loop starts the next
 * attack, or ends the fight and raises stoppedAttacking. SetupFightTarget must come first, since
 * it sets the target, the starting distance and the attack clock that the other steps read.
 */
#include "units/unit_fighting_controller.h"

#include <algorithm>
#include <cmath>

#include "game/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/math.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/time/time.h"
#include "progression/upgrades_manager.h"
#include "units/abstract_unit.h"
#include "units/character_animation_controller.h"
#include "units/i_attackable.h"

namespace {

float UnitLookAtSmoothness() {
    // Without the game's balance data (a bare test scene) units do not turn.
    if (!GameManager::instance || !GameManager::instance->gameProperties) return 0.0f;
    return GameManager::instance->gameProperties->unitLookAtSmoothness;
}

}  // namespace

void UnitFightingController::OnActivated() {
    abstractUnit = gameObject().GetComponent<AbstractUnit>();
}

void UnitFightingController::OnFrame() {
    if (!isFighting || !abstractUnit || !abstractUnit->IsAlive()) return;
    // A target destroyed mid-fight counts as a dead one: the fight ends
    // instead of striking at nothing.
    if (!currenAttackingUnit) {
        // With no target left, AfterAttack can only take its ending branch, so listeners hear of
        // this end as of any other.
        AfterAttack();
        return;
    }
    Attacking();
    LookAtTarget();
}

void UnitFightingController::SetupFightTarget(IAttackable& target) {
    AbstractUnit* unit = target.GetAbstractUnit();
    if (!unit) return;
    currenAttackingUnit = unit;
    _targetTransform = &unit->gameObject();
    // Due at once: the first attack does not wait for a period, and a new target drops what was
    // left of the previous one's.
    _nextAttackTime = static_cast<float>(platform::Time::time());
    // The baseline AfterAttack measures a retreat against, so it must be taken anew for each
    // target.
    _initDisToAttackingUnit = glm::length(unit->transform().Position() - transform().Position());
    _warnedAttackSpeed = false;
    isFighting = true;
}

void UnitFightingController::Attacking() {
    if (!(platform::Time::time() > static_cast<double>(_nextAttackTime))) return;
    AbstractUnit* unit = abstractUnit.Get();
    if (!unit) return;

    const float speed = unit->GetAttackSpeed();
    // A missing upgrade reads -1 and a zero speed gives no period: no attack.
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        if (!_warnedAttackSpeed) {
            platform::Log::Warning("Unit [{0}] has attack speed {1}; it does not attack",
                                   gameObject().name(), speed);
            _warnedAttackSpeed = true;
        }
        return;
    }
    const float period = 1.0f / speed;
    // Counted from now, not from the previous due time, so a long frame delays attacks instead of
    // letting missed ones pile up. It is set before the event and MakeAttack run, so a new fight
    // started from either keeps its own clock.
    _nextAttackTime = static_cast<float>(platform::Time::time() + static_cast<double>(period));

    const FightingProps* props = unit->unitProps ? unit->unitProps->fightingProps.get() : nullptr;
    const float animLength = props ? props->baseSingleAttackAnimLength : 0.0f;
    // Speeds the animation up when it is longer than the period and never slows it down. A 1 s
    // animation at 2 attacks per second has a 0.5 s period and plays at 2; at 0.5 attacks per
    // second the ratio 0.5 is raised to 1. Without properties the result is also 1.
    const float multiplier = std::max(animLength / period, 1.0f);

    if (CharacterAnimationController* animation = unit->characterAnimatorController.Get()) {
        if (platform::Animator* animator = animation->animator.Get()) {
            animator->SetFloat("AttackSpeedModifier", multiplier);
        }
    }
    beginSingleAttack.Invoke();
    // A listener may have ended this component's life.
    if (!IsActive()) return;
    // The reciprocal turns playback speed into a time factor: an animation played at 2 gives 0.5,
    // so timings scaled by it keep step with the animation.
    MakeAttack(1.0f / multiplier);
}

void UnitFightingController::LookAtTarget() {
    platform::GameObject* target = _targetTransform.Get();
    if (!target) return;
    platform::Transform& own = transform();
    platform::Vec3 direction = target->transform().Position() - own.Position();
    direction.y = 0.0f;
    // A target straight above or below gives no ground direction: keep facing.
    const platform::Quat current = own.Rotation();
    const platform::Quat look = platform::GroundLookRotation(direction, current);
    // The share of the remaining turn made this frame: a smoothness of 5 over 0.02 s gives 0.1.
    // The cap at 1 keeps a long frame from turning past the target.
    const float fraction =
        std::clamp(UnitLookAtSmoothness() * platform::Time::deltaTime(), 0.0f, 1.0f);
    own.SetRotation(platform::Slerp(current, look, fraction));
}

float UnitFightingController::DistanceToTarget() const {
    const platform::GameObject* target = _targetTransform.Get();
    if (!target) return 0.0f;
    return glm::length(target->transform().Position() - transform().Position());
}

void UnitFightingController::AfterAttack() {
    AbstractUnit* unit = abstractUnit.Get();
    AbstractUnit* target = currenAttackingUnit.Get();
    const UnitPropsSO* props = unit ? unit->unitProps.get() : nullptr;
    // The pointer tests must stay ahead of the distance, which reads 0 for a missing target. With
    // a starting distance of 5 and a stopAttackingRange of 2, the fight goes on up to 7; a target
    // that comes closer gives a negative difference and passes.
    const bool goesOn = unit && unit->IsAlive() && target && target->IsAlive() && props &&
                        DistanceToTarget() - _initDisToAttackingUnit <= props->stopAttackingRange &&
                        !props->singleAttackType;
    if (!goesOn) EndFight();
}

void UnitFightingController::EndFight() {
    // Cleared before the event because a listener may start the next fight from inside it:
    // ZuvaController::BeginFight refuses while this is set, and clearing it afterwards would
    // cancel the new fight.
    isFighting = false;
    stoppedAttacking.Invoke();
}

platform::Routine UnitFightingController::DealDamageWithDelay(float delay) {
    co_await platform::Wait::Seconds(delay);
    // Unit and target are both read after the wait, so the strike uses the damage of that moment
    // and hits whichever target is held then.
    AbstractUnit* unit = abstractUnit.Get();
    if (!unit) co_return;
    float amount = unit->damage;
    if (unit->unitProps && unit->unitProps->hasCriticalAttack) {
        // 99 strikes in 100 are critical: only r == 0 is a normal hit.
        const int r = platform::Random::Range(0, 100);
        if (r >= 1) amount *= unit->unitProps->criticalAttackModifier;
    }
    // A dead attacker deals nothing, yet AfterAttack below still runs and ends the fight.
    if (unit->IsAlive()) {
        if (AbstractUnit* target = currenAttackingUnit.Get()) target->TakeDamage(amount);
    }
    // The hit may have ended this component (a death listener destroying it).
    if (!IsAlive()) co_return;
    AfterAttack();
}

void UnitFightingController::DealDamage() {
    AbstractUnit* unit = abstractUnit.Get();
    if (!unit) return;
    float amount = unit->damage;
    AbstractUnit* target = currenAttackingUnit.Get();
    if (unit->unitType == UnitType::Zuva && target) {
        // No upgrades manager (a bare scene): no bonus.
        const float perRange =
            UpgradesManager::instance
                ? UpgradesManager::instance->GetUpgradeValue(
                      UpgradeType::AttackDamagePerRange, UpgradeValueType::UpgradeValue, false, 0)
                : 0.0f;
        const float distance =
            platform::GroundDistance(transform().Position(), target->transform().Position());
        // The upgrade value is a percentage per unit of distance: 2 at distance 10 gives a factor
        // of 1.2, so 50 damage becomes 60.
        amount *= 1.0f + perRange * distance * 0.01f;
    }
    if (target) target->TakeDamage(amount);
    if (!IsAlive()) return;
    AfterAttack();
}
