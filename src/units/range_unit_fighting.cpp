#include "units/range_unit_fighting.h"

#include <memory>

#include "effects/effects_manager.h"
#include "effects/object_pooler.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"
#include "units/abstract_unit.h"
#include "units/projectile_script.h"
#include "units/props/range_fighting_props.h"

namespace {

// Below this length a direction has no meaning: the bolt holds still.
constexpr float kDirectionEpsilon = 1e-5f;

}  // namespace

void RangeUnitFighting::MakeAttack(float attackSpeedModifier) {
    StartRoutine(ShootingAnimation(attackSpeedModifier));
}

ProjectileScript* RangeUnitFighting::SpawnBolt() {
    ObjectPooler* pooler = ObjectPooler::instance;
    if (!pooler) {
        platform::Log::Error("There is no object pooler for [{0}] object type",
                             ToString(ObjectType::ZuvaBolt));
        return nullptr;
    }
    platform::Transform& hand = weaponHolder ? weaponHolder->transform() : transform();
    platform::GameObject* obj =
        pooler->GetObjectFromPool(ObjectType::ZuvaBolt, hand.Position(), hand.Rotation());
    if (!obj) return nullptr;
    auto* projectile = obj->GetComponent<ProjectileScript>();
    if (!projectile) {
        platform::Log::Error("The pooled object [{0}] has no ProjectileScript", obj->name());
        pooler->ReturnToPool(ObjectType::ZuvaBolt, obj);
        return nullptr;
    }
    obj->transform().SetParent(&hand, true);
    projectile->madeHit = false;
    projectile->IS_CREO = false;
    // A reused bolt still names its last target; in the hand it must count
    // no contact, so the target is set only at release.
    projectile->targetUnit.Reset();

    auto& tweens = scene().Service<platform::TweenSystem>();
    // The shrink of the bolt's previous flight may still be running.
    tweens.KillTweensOf(*obj);
    obj->transform().SetLocalScale(platform::Vec3{0.0f});
    const float ownScale = transform().LocalScale().x;
    const float scale = ownScale != 0.0f ? kBoltScale / ownScale : kBoltScale;
    tweens.Scale(*obj, platform::Vec3{scale}, kBoltGrowSeconds).SetEase(platform::Ease::OutBack);
    return projectile;
}

platform::Routine RangeUnitFighting::ShootingAnimation(float attackSpeedModifier) {
    const AbstractUnit* shooter = abstractUnit.Get();
    // Kept for the attack's whole life, whatever happens to the unit's props.
    const std::shared_ptr<const RangeFightingProps> props =
        shooter && shooter->unitProps
            ? std::dynamic_pointer_cast<const RangeFightingProps>(shooter->unitProps->fightingProps)
            : nullptr;
    if (!props) {
        if (!_reportedProps) {
            platform::Log::Error("Unit [{0}] fights at range without range fighting props",
                                 gameObject().name());
            _reportedProps = true;
        }
        co_return;
    }
    // An empty pool skips this attack; the fight goes on with the next one.
    ProjectileScript* spawned = SpawnBolt();
    if (!spawned) co_return;
    const platform::Ref<ProjectileScript> bolt = spawned;
    const platform::Ref<AbstractUnit> target = currenAttackingUnit;
    // The last chest point known: where the bolt flies once its target's
    // object is gone.
    platform::Vec3 aim = target ? target->ChestPos() : spawned->transform().Position();

    co_await platform::Wait::Seconds(props->baseSingleAttackAnimLength *
                                     props->projectileThrowDelay * attackSpeedModifier);

    // Release: from the hand into the effects container, keeping its place.
    ProjectileScript* projectile = bolt.Get();
    if (!projectile) co_return;
    projectile->targetUnit = target;
    platform::GameObject* holder =
        EffectsManager::instance ? EffectsManager::instance->effectsHolder.Get() : nullptr;
    projectile->transform().SetParent(holder ? &holder->transform() : nullptr, true);
    if (const AbstractUnit* unit = target.Get()) aim = unit->ChestPos();
    const float speed = props->projectileSpeed;
    double deadline = platform::Time::time();
    if (speed > 0.0f) {
        deadline +=
            static_cast<double>(glm::length(aim - projectile->transform().Position()) / speed);
    } else if (!_reportedProps) {
        // A bolt that cannot move arrives at once rather than never.
        platform::Log::Error("Unit [{0}] throws bolts at speed {1}; they arrive at once",
                             gameObject().name(), speed);
        _reportedProps = true;
    }

    while (!projectile->madeHit && platform::Time::time() < deadline) {
        if (const AbstractUnit* unit = target.Get()) aim = unit->ChestPos();
        platform::Transform& boltTransform = projectile->transform();
        const platform::Vec3 position = boltTransform.Position();
        const platform::Vec3 toAim = aim - position;
        const float distance = glm::length(toAim);
        const platform::Vec3 direction =
            distance > kDirectionEpsilon ? toAim / distance : platform::Vec3{0.0f};
        const float frameTime = platform::Time::deltaTime();
        const platform::Vec3 moved = position + direction * speed * frameTime;
        boltTransform.SetPosition(moved);

        // The bolt levels out toward the shooter's height as it homes in.
        const platform::Vec3 look{aim.x - moved.x, transform().Position().y - moved.y,
                                  aim.z - moved.z};
        if (glm::length(look) > kDirectionEpsilon) {
            const AbstractUnit* own = abstractUnit.Get();
            const float smoothness =
                own && own->unitProps ? own->unitProps->projectileLookAtSmoothness : 0.0f;
            boltTransform.SetRotation(platform::Lerp(
                boltTransform.Rotation(), platform::LookRotation(look), smoothness * frameTime));
        }
        co_await platform::Wait::NextFrame();
        projectile = bolt.Get();
        if (!projectile) co_return;
    }

    // Arrival: the hit goes to the fight target of this moment.
    DealDamage();
    projectile = bolt.Get();
    if (!projectile) co_return;
    platform::GameObject& boltObject = projectile->gameObject();
    auto& tweens = boltObject.scene().Service<platform::TweenSystem>();
    tweens.KillTweensOf(boltObject);
    tweens.Scale(boltObject, platform::Vec3{0.0f}, kBoltShrinkSeconds)
        .SetEase(platform::Ease::InBack);
    if (ObjectPooler* pooler = ObjectPooler::instance) {
        pooler->ReturnToPoolWithDelay(props->projectileType, &boltObject, kBoltReturnDelaySeconds);
    }
}
