/*
 * Sets the distance at which a unit engages and passes an attackable of the other side that enters
 * it to the owning unit's BeginFight.
 */
#include "units/unit_attacking_trigger.h"

#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/physics/crowd_range.h"
#include "platform/physics/sphere_collider.h"
#include "units/abstract_unit.h"
#include "units/i_attackable.h"

void UnitAttackingTrigger::OnCreated() {
    sphereCollider = gameObject().GetComponent<platform::SphereCollider>();
    crowdRange = gameObject().GetComponent<platform::CrowdRange>();
}

void UnitAttackingTrigger::SetupTriggerRadius(float radius) {
    // A crowd range takes precedence: it alone gets the radius, and the sphere collider keeps its
    // own.
    if (platform::CrowdRange* range = crowdRange.Get()) {
        range->SetRadius(radius);
        return;
    }
    if (!sphereCollider) {
        platform::Log::Warning("Attack trigger [{0}] has no sphere collider", gameObject().name());
        return;
    }
    sphereCollider->SetRadius(radius);
}

void UnitAttackingTrigger::OnTriggerEntered(platform::Collider& other) {
    IAttackable* attackable = other.gameObject().GetComponent<IAttackable>();
    if (!attackable) return;
    AbstractUnit* own = abstractUnit.Get();
    AbstractUnit* entering = attackable->GetAbstractUnit();
    if (!own || !entering) return;
    // Only the sides are compared here; MonsterController::BeginFight itself checks that both
    // units live.
    if (entering->unitType != own->unitType) own->BeginFight(*attackable);
}
