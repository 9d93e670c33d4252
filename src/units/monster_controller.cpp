/*
 * Drives one monster from set-up to removal. SetupParameters derives its health and damage from
 * the level and sends it off; from then on it alternates between walking in GoToZuva and standing
 * in a fight begun by BeginFight, with the fighting component's stoppedAttacking event leading
 * back to the walk. Hits arrive through the monster's own damageTaken event and run OnDamageTake
 * as a routine, which also ends in GoToZuva. GoToZuva and BeginFight refuse once isAlive is false,
 * so a stagger that ends after death starts no new walk while DieAnimation runs.
 */
#include "units/monster_controller.h"

#include <algorithm>
#include <cmath>

#include "effects/effects_manager.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_system.h"
#include "progression/upgrades_manager.h"
#include "units/character_animation_controller.h"
#include "units/unit_attacking_trigger.h"
#include "units/unit_fighting_controller.h"
#include "units/unit_moving_controller.h"
#include "units/unit_ui_controller.h"
#include "units/zuva_controller.h"

void MonsterController::OnCreated() {
    unitFightingController = gameObject().GetComponent<UnitFightingController>();
    unitMovingController = gameObject().GetComponent<UnitMovingController>();
    unitUIController = gameObject().GetComponent<UnitUIController>();
    characterAnimatorController = gameObject().GetComponent<CharacterAnimationController>();
}

void MonsterController::OnDestroyed() {
    // A monster destroyed while alive must not be called by the hero's death.
    StopListeningToZuva();
}

const MonsterUnitProps* MonsterController::monsterUnitProps() const {
    // Empty unitProps give nullptr as well; the callers then fall back to 0 for the modifiers and
    // the stagger length.
    return dynamic_cast<const MonsterUnitProps*>(unitProps.get());
}

ZuvaController* MonsterController::Zuva() {
    return LevelsController::instance ? LevelsController::instance->zuvaController.Get() : nullptr;
}

void MonsterController::StopListeningToZuva() {
    // After the hero's death his dead listeners are gone already; removing
    // an unknown id is harmless.
    if (ZuvaController* zuva = _listenedZuva.Get()) zuva->dead.Remove(_zuvaDeadListener);
    _listenedZuva.Reset();
    _zuvaDeadListener = 0;
}

// --- set-up and walking ---

float MonsterController::HpOnLevel(float levelHp, const MonsterUnitProps* props) {
    return levelHp * (props ? props->levelHpModifier : 0.0f);
}

void MonsterController::SetupParameters() {
    const MonsterUnitProps* props = monsterUnitProps();
    UnitUIController* display = unitUIController.Get();
    if (display) display->SetupHbBarFilling(1.0f);
    if (display && props && props->canHideHp) display->ChangeActivity(false);

    const LevelsController* levels = LevelsController::instance;
    const float levelHp = levels ? levels->currLevelEnemiesHp : 0.0f;
    const float levelDamage = levels ? levels->currLevelEnemiesDamage : 0.0f;
    // A level base of 200 with a levelHpModifier of 1.5 gives 300, and initialHp records the same
    // 300 as the starting value.
    hp = HpOnLevel(levelHp, props);
    initialHp = hp;
    damage = levelDamage * (props ? props->levelDamageModifier : 0.0f);

    if (CharacterAnimationController* animation = characterAnimatorController.Get()) {
        animation->SetupMovingAnimModifier(unitProps ? unitProps->movingSpeed : 0.0f);
    }
    if (UnitAttackingTrigger* trigger = unitAttackingTrigger.Get()) {
        trigger->SetupTriggerRadius(unitProps ? unitProps->attackRange : 0.0f);
    }

    // Drops an earlier subscription, so a repeated set-up does not leave two listeners on the
    // hero. It has to come before the Add, since it would otherwise remove the new listener.
    StopListeningToZuva();
    if (ZuvaController* zuva = Zuva()) {
        // A Ref, not this: the hero may outlive a monster destroyed unexpectedly.
        platform::Ref<MonsterController> self(this);
        _zuvaDeadListener = zuva->dead.Add([self] {
            if (MonsterController* monster = self.Get()) monster->OnZuvaDied();
        });
        _listenedZuva = zuva;
    }

    // Replaced for the same reason: with two listeners one hit would run OnDamageTake twice. The
    // new one may hold this because damageTaken is the monster's own event.
    if (_damageTakenListener != 0) damageTaken.Remove(_damageTakenListener);
    _damageTakenListener = damageTaken.Add([this](float amount) {
        // An inactive or destroyed monster runs no routines.
        if (IsActive()) StartRoutine(OnDamageTake(amount));
    });

    // Must be set before the walk is requested, because GoToZuva returns at once while isAlive is
    // false.
    isAlive = true;
    GoToZuva(true);
}

void MonsterController::GoToZuva(bool withAcceleration) {
    if (!isAlive) return;
    // Reopened before the hero is checked, so a monster that only idles here can still accept a
    // fight.
    canBeginFight = true;

    ZuvaController* zuva = Zuva();
    CharacterAnimationController* animation = characterAnimatorController.Get();
    if (zuva) {
        // Face him at once on the ground plane.
        platform::Transform& own = transform();
        const platform::Vec3 target = zuva->transform().Position();
        // Using the hero's x and z with the monster's own height keeps the monster upright; a hero
        // standing higher would otherwise tilt it backwards.
        own.LookAt(platform::Vec3{target.x, own.Position().y, target.z});
    }
    if (!zuva || !zuva->IsAlive()) {
        if (animation) animation->ChangeAnimation(AnimationType::Idle);
        return;
    }
    // The destination is the point on the ground under the hero.
    if (UnitMovingController* moving = unitMovingController.Get(); moving && moving->IsActive()) {
        // A hero at height 1.2 gives an offset of -1.2, which brings the destination down to
        // height 0. The offset is worked out once per walk, from his height at that moment.
        const platform::Vec3 offset{0.0f, -zuva->transform().Position().y, 0.0f};
        // One walk at a time: a walk still running when a second stagger
        // ends would otherwise step too, and the monster would run at
        // double speed.
        moving->StopRoutine(_walk);
        _walk = moving->StartRoutine(
            moving->GoToDestination(&zuva->gameObject(), offset, withAcceleration));
    }
    if (animation) animation->ChangeAnimation(AnimationType::Run);
}

// --- fighting ---

void MonsterController::BeginFight(IAttackable& target) {
    const AbstractUnit* unit = target.GetAbstractUnit();
    UnitFightingController* fighting = unitFightingController.Get();
    // canBeginFight turns down further targets after the first accepted one. A stagger during the
    // fight sets it to true again through GoToZuva, and then the isFighting test is what refuses a
    // second start.
    if (!unit || !unit->IsAlive() || !canBeginFight || !isAlive || !fighting ||
        fighting->isFighting)
        return;

    canBeginFight = false;
    fighting->SetupFightTarget(target);
    if (UnitMovingController* moving = unitMovingController.Get()) moving->canMove = false;
    if (CharacterAnimationController* animation = characterAnimatorController.Get()) {
        animation->ChangeAnimation(AnimationType::Idle);
    }

    // The fighting loop is on this object and goes with it, so the
    // listeners may hold this.
    fighting->stoppedAttacking.RemoveAll();
    // Without the RemoveAll before it, each new fight would add one more listener, and a single
    // stop would call GoToZuva several times. RemoveAll drops listeners added by other code too,
    // so do not rely on such a subscription outlasting the start of a fight.
    fighting->stoppedAttacking.Add([this] { GoToZuva(true); });
    fighting->beginSingleAttack.RemoveAll();
    fighting->beginSingleAttack.Add([this] {
        if (CharacterAnimationController* animation = characterAnimatorController.Get()) {
            animation->ChangeAnimation(AnimationType::Attack);
        }
    });
}

platform::Routine MonsterController::OnDamageTake(float damageAmount) {
    // The number is spawned before the isAlive test, so a hit that finds the monster already dead
    // still shows it.
    if (EffectsManager::instance) {
        const platform::Transform& own = transform();
        EffectsManager::instance->SpawnDamageText(
            own.Position() + own.Forward() * kDamageTextForward, damageAmount);
    }
    const MonsterUnitProps* props = monsterUnitProps();
    const float stagger = props ? props->damageTakenAnimLength : 0.0f;
    // Leaving here keeps the current walk and animation untouched.
    if (!isAlive || stagger == 0.0f) co_return;

    if (UnitMovingController* moving = unitMovingController.Get()) moving->canMove = false;
    if (CharacterAnimationController* animation = characterAnimatorController.Get()) {
        animation->ChangeAnimation(AnimationType::DamageTaken);
    }
    co_await platform::Wait::Seconds(stagger);
    // Each hit runs its own routine. With a stagger of 0.5 s, hits at 0 s and 0.3 s reach this
    // call at 0.5 s and 0.8 s, and the later call replaces the walk of the earlier one.
    GoToZuva(false);
}

// --- death ---

void MonsterController::OnZuvaDied() {
    if (CharacterAnimationController* animation = characterAnimatorController.Get()) {
        animation->ChangeAnimation(AnimationType::Idle);
    }
}

void MonsterController::OnDeath() {
    isAlive = false;
    if (UnitUIController* display = unitUIController.Get()) display->ChangeActivity(false);
    if (CharacterAnimationController* animation = characterAnimatorController.Get()) {
        animation->ChangeAnimation(AnimationType::Die);
    }
    if (UnitMovingController* moving = unitMovingController.Get()) moving->canMove = false;
    // The body stays for a while after death; if the hero died in that time, a listener still
    // attached would let OnZuvaDied switch the Die animation to Idle.
    StopListeningToZuva();
    if (IsActive()) StartRoutine(DieAnimation());
}

float MonsterController::ExperienceReward() const {
    const MonsterUnitProps* props = monsterUnitProps();
    const int level = LevelsController::instance ? LevelsController::instance->currLevel : 1;
    const int frequency = GameManager::instance && GameManager::instance->gameProperties
                              ? GameManager::instance->gameProperties->bossLevelFrequency
                              : 0;
    // One step per boss cycle: levels 1..F give 1, F+1..2F give 2. A
    // frequency of 0 (or below) has no cycles; it counts as one.
    const int cycle = frequency > 0 ? static_cast<int>(std::ceil(static_cast<double>(level) /
                                                                 static_cast<double>(frequency)))
                                    : 1;
    const float perEnemy = UpgradesManager::instance ? UpgradesManager::instance->GetUpgradeValue(
                                                           UpgradeType::ExperiencePerEnemy,
                                                           UpgradeValueType::UpgradeValue, false, 0)
                                                     : 0.0f;
    // With a boss every 10 levels, level 11 gives ceil(1.1) = 2, so a levelExpModifier of 1.5 and
    // a per-enemy value of 4 pay 1.5 × 2 × 4 = 12; level 10 gives ceil(1.0) = 1 and pays 6. The
    // division is done in double because an integer one would cut 1.1 down to 1 before the
    // rounding up.
    return (props ? props->levelExpModifier : 0.0f) * static_cast<float>(cycle) * perEnemy;
}

platform::Routine MonsterController::DieAnimation() {
    co_await platform::Wait::Seconds(kDieDelaySeconds);

    // Read before the sinking starts, so the coin gets the place where the monster died and the
    // sink depth is measured from there.
    const platform::Vec3 position = transform().Position();
    // Started on the effects manager, so the coin lands after the monster is gone.
    if (EffectsManager* effects = EffectsManager::instance) {
        effects->StartRoutine(effects->SpawnGoldCoinCO(position));
    }
    // A body at height 0 sinks to -2 within 1 s, which ends before the 2 s wait below is over.
    scene().Service<platform::TweenSystem>().MoveHeight(gameObject(), position.y - kSinkDepth,
                                                        kSinkSeconds);
    co_await platform::Wait::NextFrame();

    const float experience = ExperienceReward();
    if (EffectsManager::instance) {
        EffectsManager::instance->SpawnExpText(
            transform().Position() + platform::kUp * kExpTextHeight, experience);
    }
    if (GameManager::instance) GameManager::instance->AddCurrency(CurrencyType::Exp, experience);
    // The entry is removed while the object still exists, because the match needs the ref to yield
    // this pointer. The spawner's list thus loses the monster about 2 s before the body
    // disappears.
    if (MonsterSpawner* spawner = MonsterSpawner::instance) {
        std::erase_if(spawner->monsters, [this](const platform::Ref<MonsterController>& monster) {
            return monster.Get() == this;
        });
    }

    co_await platform::Wait::Seconds(kRemoveDelaySeconds);
    // Reached about 2.65 s and one frame after death. Keep it last, since the monster must not be
    // used after its object is destroyed.
    scene().Destroy(gameObject());
}
