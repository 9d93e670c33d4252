/*
 * Ties a crowd trigger range to the mover it is centred on: activation walks up the parents once,
 * storing that mover and the scales passed on the way, then registers with the scene's
 * PhysicsWorld, which asks for the world radius at each step.
 */
#include "platform/physics/crowd_range.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/physics_world.h"

namespace platform {

CrowdRange::CrowdRange(float radius) { SetRadius(radius); }

void CrowdRange::SetRadius(float radius) {
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(radius >= 0.0f)) {
        Log::Warning("CrowdRange radius {} is not a size; using 0", radius);
        radius = 0.0f;
    }
    _radius = radius;
}

int CrowdRange::layer() const { return gameObject().layer(); }

float CrowdRange::WorldRadius(float moverScale) const { return _radius * _chainScale * moverScale; }

void CrowdRange::OnActivated() {
    // The mover it is centred on, and the scales in between.
    _mover = Ref<CharacterMover>();
    _chainScale = 1.0f;
    for (Transform* at = &transform(); at; at = at->parent()) {
        if (CharacterMover* mover = at->gameObject().GetComponent<CharacterMover>()) {
            _mover = Ref<CharacterMover>(mover);
            break;
        }
        // Reached only below the mover, whose own scale comes in later as moverScale. Scales 2 and
        // 1.5 give 3, so radius 0.5 under a mover of scale 2 is 3 in the world.
        const Vec3 scale = glm::abs(at->LocalScale());
        _chainScale *= std::max({scale.x, scale.y, scale.z});
    }
    if (!_mover) {
        Log::Warning(
            "CrowdRange on \"{}\" has no character mover on its object or above; "
            "it notices nothing",
            gameObject().name());
    }
    scene().Service<PhysicsWorld>().Register(*this);
}

void CrowdRange::OnDeactivated() {
    if (PhysicsWorld* world = scene().FindService<PhysicsWorld>()) world->Unregister(*this);
}

}  // namespace platform
