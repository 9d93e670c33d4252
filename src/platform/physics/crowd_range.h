#pragma once
// CrowdRange: a trigger sphere for a member of the crowd (a monster's attack
// range) without a collider of its own. The physics world tests it by
// distance, through the crowd's grid, against the solid colliders on the
// layers of its mask, and tells its object's components of an entry through
// the same path as a trigger collider's (OnTriggerEntered, phase 8), in the
// same order: a range takes its place in the registration order when it
// becomes active, as a collider does, and coming back counts as new.
//
// The sphere is centred on its mover's object (the CharacterMover on the
// range's own object or the nearest one above it, looked up on activation);
// its radius scales by that object's largest scale axis and by the local
// scales between the two (as they are when the range becomes active). A range without an active
// mover notices nothing (logged). Only the range hears of an entry: the collider's object is not
// told, and other triggers are not met.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"

namespace platform {

class CharacterMover;

class CrowdRange final : public Component {
public:
    explicit CrowdRange(float radius = 0.5f);

    float radius() const { return _radius; }
    // A negative radius is logged and taken as 0.
    void SetRadius(float radius);
    // Layers whose colliders it meets; all by default. As for colliders, the
    // collider's mask must hold the range's layer too.
    LayerMask layerMask() const { return _layerMask; }
    void SetLayerMask(LayerMask mask) { _layerMask = mask; }
    // Its GameObject's layer.
    int layer() const;

    // The radius in the world, given its mover's largest scale axis.
    float WorldRadius(float moverScale) const;

    bool IsRegistered() const { return _serial != 0; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsWorld;

    Ref<CharacterMover> _mover;
    float _chainScale = 1.0f;  // local scales between the range and its mover
    float _radius = 0.5f;
    LayerMask _layerMask = kAllLayers;
    std::uint32_t _serial = 0;
    std::int32_t _slot = -1;
};

}  // namespace platform
