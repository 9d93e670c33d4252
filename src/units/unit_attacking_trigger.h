#pragma once
// UnitAttackingTrigger: the attack range of a unit. It sits on its own object
// under the unit, next to a trigger SphereCollider (the hero) or a CrowdRange
// (a monster: a sphere the physics world tests against the crowd by distance,
// so a crowd needs no collider per range); switching that object off
// disables the range. When an attackable of the other side enters the
// sphere, the owning unit's BeginFight is called. Only entering counts.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class CrowdRange;
class SphereCollider;
}  // namespace platform

class AbstractUnit;

class UnitAttackingTrigger final : public platform::Component {
public:
    // The owning unit (authored).
    platform::Ref<AbstractUnit> abstractUnit;
    // The trigger sphere on this object; fetched when created.
    platform::Ref<platform::SphereCollider> sphereCollider;
    // Or the crowd range there, for a unit of the crowd; fetched when created.
    platform::Ref<platform::CrowdRange> crowdRange;

    void SetupTriggerRadius(float radius);

protected:
    void OnCreated() override;
    void OnTriggerEntered(platform::Collider& other) override;
};
