/*
 * Walks a unit with two routines that share canMove as their stop switch and isFullyStopped as
 * their end mark. The direct walk computes each frame's turn and step itself and moves through the
 * CharacterMover, while the other gives its point to the NavigationAgent and only watches the
 * distance. Both test canMove again after every frame's wait.
 */
#include "units/unit_moving_controller.h"

#include <algorithm>
#include <memory>

#include "platform/log/log.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/navigation_agent.h"
#include "platform/time/time.h"
#include "units/abstract_unit.h"

namespace {

// Shorter ground directions count as none, which also keeps the division that normalizes them away
// from zero.
constexpr float kMinDirectionLength = 1e-5f;

}  // namespace

void UnitMovingController::OnCreated() {
    agent = gameObject().GetComponent<platform::NavigationAgent>();
    characterController = gameObject().GetComponent<platform::CharacterMover>();
    abstractUnit = gameObject().GetComponent<AbstractUnit>();
}

platform::Routine UnitMovingController::GoToDestination(platform::Ref<platform::GameObject> target,
                                                        platform::Vec3 offset,
                                                        bool withAcceleration) {
    movingTarget = target;
    canMove = true;
    isFullyStopped = false;
    // Held for the whole walk: the asset is shared and never changes.
    std::shared_ptr<const UnitPropsSO> props = abstractUnit ? abstractUnit->unitProps : nullptr;
    if (!props) {
        platform::Log::Warning("Unit [{0}] has no unit properties; it cannot walk",
                               gameObject().name());
    }
    float speed = withAcceleration && props ? props->movingSpeed : 0.0f;

    while (props && canMove) {
        // A destroyed target ends the walk like an arrival.
        platform::GameObject* goal = target.Get();
        if (!goal) break;
        platform::Transform& own = transform();
        const platform::Vec3 position = own.Position();
        const platform::Vec3 destination = goal->transform().Position() + offset;
        // This distance includes height, although the step below is flat, so the y of the offset
        // counts toward stopping.
        if (glm::length(destination - position) <= props->movementStopThreshold) break;

        platform::Vec3 direction = destination - position;
        direction.y = 0.0f;
        const float length = glm::length(direction);
        direction = length > kMinDirectionLength ? direction / length : platform::Vec3{0.0f};

        const float frameTime = platform::Time::deltaTime();
        // No direction, no turn: a zero look would snap the unit to +z.
        if (length > kMinDirectionLength) {
            // The cap at 1 stops a long frame from turning beyond the wanted facing.
            const float fraction = std::min(props->facingTargetSmoothness * frameTime, 1.0f);
            own.SetRotation(
                platform::Lerp(own.Rotation(), platform::GroundLookRotation(direction), fraction));
        }
        // From standstill with a movingSpeed of 4 and an acceleration of 8, a 0.05 s frame adds
        // 0.4, so full speed takes about ten frames.
        if (speed < props->movingSpeed) speed += props->movingAcceleration * frameTime;
        if (platform::CharacterMover* mover = characterController.Get()) {
            // Move gets this frame's displacement, not a velocity: speed 4 over 0.02 s is 0.08.
            mover->Move(direction * speed * frameTime);
        }
        co_await platform::Wait::NextFrame();
    }
    // Reached after an arrival, a lost target, missing properties or a stop alike. Arrival leaves
    // canMove true here, unlike in the agent-based walk.
    isFullyStopped = true;
}

platform::Routine UnitMovingController::GoToDestination(platform::Vec3 pos) {
    canMove = true;
    if (!agent) {
        platform::Log::Warning("Unit [{0}] has no navigation agent; it cannot walk to a point",
                               gameObject().name());
        isFullyStopped = true;
        co_return;
    }
    agent->SetDestination(pos);
    isFullyStopped = false;
    bool arrived = false;
    while (canMove) {
        // Fetched again each round because the agent may be destroyed during the wait.
        platform::NavigationAgent* walker = agent.Get();
        if (!walker) break;
        // Tested before any wait, so a walk that starts within the stopping distance arrives
        // without waiting a frame.
        if (glm::length(pos - transform().Position()) > walker->stoppingDistance) {
            co_await platform::Wait::NextFrame();
        } else {
            arrived = true;
            // Listeners run while canMove is still true and isFullyStopped still false; both
            // change only after they return.
            reachedDestination.Invoke();
            canMove = false;
            break;
        }
    }
    // Stopped from outside: the agent must not walk on by itself.
    if (!arrived && agent) agent->ResetPath();
    isFullyStopped = true;
}
