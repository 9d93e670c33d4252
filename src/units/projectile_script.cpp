/*
 * Turns a trigger contact into a hit mark and a short pooled effect, provided the entering
 * object's attackable belongs to exactly the stored target unit.
 */
#include "units/projectile_script.h"

#include "effects/object_pooler.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "units/abstract_unit.h"
#include "units/i_attackable.h"

void ProjectileScript::OnTriggerEntered(platform::Collider& other) {
    IAttackable* attackable = other.gameObject().GetComponent<IAttackable>();
    if (!attackable) return;
    const AbstractUnit* unit = attackable->GetAbstractUnit();
    // Bolts pass through every unit but their own target.
    if (!unit || unit != targetUnit.Get()) return;
    // Set before the pooler is looked up, so the flight loop in
    // RangeUnitFighting::ShootingAnimation ends on contact even when no effect can be shown.
    madeHit = true;

    ObjectPooler* pooler = ObjectPooler::instance;
    if (!pooler) {
        platform::Log::Error("There is no object pooler for [{0}] object type",
                             ToString(hitEffectType));
        return;
    }
    const platform::Vec3 point = other.ClosestPointOnBounds(transform().Position());
    platform::GameObject* effect =
        pooler->GetObjectFromPool(hitEffectType, point, platform::kIdentityRotation);
    if (effect) pooler->ReturnToPoolWithDelay(hitEffectType, effect, kHitEffectSeconds);
}
