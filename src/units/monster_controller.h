#pragma once
// MonsterController: an enemy. It takes its health and damage from the
// level's bases times its own modifiers, walks to the hero, fights him in
// melee, staggers when hit, and when it dies drops gold, pays experience and
// disappears.
//
// Ownership: the fighting, moving, animation and overhead display components
// are fetched from the monster's own object when it is created (the attack
// trigger is authored); the hero is reached through
// LevelsController::instance->zuvaController. The monster listens to the
// hero's dead event from its set-up until its death (or its destruction).
// Its death routine destroys its own object; monsters are not pooled.
//
// Needs GameManager, LevelsController and UpgradesManager instances for its
// set-up values and reward; without one it reads neutral values (level 1,
// bases 0, experience value 0). Without a hero it idles.

#include <memory>

#include "game/monster_type.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "units/abstract_unit.h"
#include "units/props/monster_unit_props.h"

class UnitFightingController;
class UnitMovingController;
class UnitAttackingTrigger;
class ZuvaController;

class MonsterController final : public AbstractUnit {
public:
    static constexpr float kDieDelaySeconds = 0.65f;
    static constexpr float kSinkDepth = 2.0f;
    static constexpr float kSinkSeconds = 1.0f;
    static constexpr float kRemoveDelaySeconds = 2.0f;
    static constexpr float kDamageTextForward = 0.4f;
    static constexpr float kExpTextHeight = 0.5f;

    platform::Ref<UnitFightingController> unitFightingController;  // fetched when created
    platform::Ref<UnitMovingController> unitMovingController;      // fetched when created
    platform::Ref<UnitAttackingTrigger> unitAttackingTrigger;      // authored
    bool canBeginFight = false;
    MonsterType monsterType = MonsterType::Simple;  // authored

    // unitProps seen as MonsterUnitProps; nullptr if it is of another kind.
    const MonsterUnitProps* monsterUnitProps() const;
    // A monster's health on a level of that enemy health base; 0 without
    // monster properties. The balance report reads it too.
    static float HpOnLevel(float levelHp, const MonsterUnitProps* props);

    // Called by the spawner right after creating the monster: full bar,
    // health and damage from the level, walking animation speed, attack
    // range, the hero's death and the own hits listened to, alive, and off
    // to the hero at full speed. Call it once per monster.
    void SetupParameters() override;
    // Faces the hero and walks to the point under him (withAcceleration
    // true: at full speed from the start); idles if he is dead. Nothing on a
    // dead monster.
    void GoToZuva(bool withAcceleration);
    // Starts a fight when the target lives, the monster lives, may begin a
    // fight and is not fighting yet.
    void BeginFight(IAttackable& target) override;
    float GetAttackSpeed() override { return 1.0f; }
    void OnDeath() override;
    void OnZuvaDied();
    // 0.65 s, coin drop and sinking, one frame, experience paid and the
    // monster out of the spawner's list, 2 s, destroyed.
    platform::Routine DieAnimation();
    // The damage number, then (alive, with a stagger length) a stagger that
    // stops walking and walks on from standstill afterwards.
    platform::Routine OnDamageTake(float damageAmount);

    // The experience a kill pays: levelExpModifier × C × the run's
    // ExperiencePerEnemy value, C = ceil(level / bossLevelFrequency); C is 1
    // when the frequency is not positive.
    float ExperienceReward() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // The hero, or nullptr.
    static ZuvaController* Zuva();
    void StopListeningToZuva();

    platform::Ref<ZuvaController> _listenedZuva;
    platform::ListenerId _zuvaDeadListener = 0;
    platform::ListenerId _damageTakenListener = 0;
    platform::RoutineHandle _walk;
};
