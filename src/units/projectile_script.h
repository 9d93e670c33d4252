#pragma once
// ProjectileScript: the component on every bolt (the hero's and the bolt
// creation effect's). It notices contact with its own target only: when that
// unit's collider enters the bolt's trigger, the hit is marked and the hit
// effect is shown at the point of the entering collider's bounds closest to
// the bolt, given back to its pool 0.5 s later. The damage is not dealt
// here: the bolt's owner deals it at its next step.
//
// A pooled bolt keeps its fields between uses; whoever takes one sets
// targetUnit and madeHit (RangeUnitFighting::SpawnBolt clears both).

#include "effects/object_type.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class AbstractUnit;

class ProjectileScript final : public platform::Component {
public:
    static constexpr float kHitEffectSeconds = 0.5f;

    // Only contact with this unit counts; empty: no contact counts.
    platform::Ref<AbstractUnit> targetUnit;
    bool madeHit = false;
    bool IS_CREO = false;  // cleared for hero bolts; no flow reads it
    // Authored: the pool kind of the effect shown at the point of contact.
    ObjectType hitEffectType = ObjectType::BolHitEffect;

protected:
    void OnTriggerEntered(platform::Collider& other) override;
};
