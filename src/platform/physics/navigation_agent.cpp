/*
 * Steps an object in a straight line toward its destination each frame, through an active
 * CharacterMover if the object has one and by setting the position otherwise. Height is left out
 * of both the distance and the direction.
 */
#include "platform/physics/navigation_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/physics/character_mover.h"
#include "platform/time/time.h"

namespace platform {

void NavigationAgent::SetDestination(Vec3 destination) {
    if (!std::isfinite(destination.x) || !std::isfinite(destination.y) ||
        !std::isfinite(destination.z)) {
        Log::Warning("NavigationAgent on \"{}\" was given a non-finite destination; ignored",
                     gameObject().name());
        return;
    }
    _destination = destination;
    _hasPath = true;
}

float NavigationAgent::remainingDistance() const {
    return _hasPath ? GroundDistance(transform().Position(), _destination) : 0.0f;
}

void NavigationAgent::OnFrame() {
    if (!_hasPath || isStopped) return;
    Transform& placement = transform();
    const Vec3 position = placement.Position();
    const Vec3 toward{_destination.x - position.x, 0.0f, _destination.z - position.z};
    const float distance = glm::length(toward);
    if (distance <= stoppingDistance) return;
    // Heads for the destination itself and stops on first coming within
    // range, so it ends inside the range rather than on its rim.
    const float stride = std::min(std::max(speed, 0.0f) * Time::deltaTime(), distance);
    // Stride is capped by the distance left: speed 3.5 over 0.02 s gives 0.07, but only 0.05 if
    // that is all that remains. The negated test also stops a NaN speed, and a zero distance under
    // a negative stoppingDistance, before the division below.
    if (!(stride > 0.0f)) return;
    const Vec3 direction = toward / distance;
    if (updateRotation) placement.SetRotation(GroundLookRotation(direction, placement.Rotation()));
    CharacterMover* mover = gameObject().GetComponent<CharacterMover>();
    // An inactive mover is passed over, so the object still walks.
    if (mover && mover->IsActive()) {
        mover->Move(direction * stride);
    } else {
        placement.SetPosition(position + direction * stride);
    }
}

}  // namespace platform
