#pragma once
// UnitMovingController: walks a unit to a destination. The direct walk goes
// straight on the ground plane toward a (possibly moving) target through the
// CharacterMover, turning smoothly and speeding up to the unit's top speed;
// the agent-based walk hands a fixed point to the NavigationAgent. Both are
// routines the caller starts on this component, and both run while canMove
// holds: clearing it from outside ends a walk on its next frame. Starting a
// new walk does not stop a running one.
//
// Ownership: the mover, agent and unit are components of the same object,
// fetched when this one is created; the walk target is held by Ref, so a
// destroyed target ends the walk. The movement properties come from the
// unit's UnitPropsSO. A steady walk frame allocates nothing.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "platform/routine/routine.h"

namespace platform {
class CharacterMover;
class NavigationAgent;
}  // namespace platform

class AbstractUnit;

class UnitMovingController final : public platform::Component {
public:
    // Used only by the agent-based walk.
    platform::Ref<platform::NavigationAgent> agent;
    // The engine has no navigation obstacles; no flow uses one.
    platform::Ref<platform::CharacterMover> characterController;
    platform::Ref<AbstractUnit> abstractUnit;
    bool canMove = false;
    // The last walk has ended.
    bool isFullyStopped = false;
    // Raised by the agent-based walk on arrival.
    platform::Event<> reachedDestination;
    // The target of the current direct walk.
    platform::Ref<platform::GameObject> movingTarget;

    // Direct walk toward target's position + offset, re-read every frame.
    // withAcceleration true starts at full movingSpeed, false from standstill.
    platform::Routine GoToDestination(platform::Ref<platform::GameObject> target,
                                      platform::Vec3 offset, bool withAcceleration);
    // Agent-based walk toward a fixed point; raises reachedDestination once
    // within the agent's stopping distance.
    platform::Routine GoToDestination(platform::Vec3 pos);

    void ChangeMovingState(bool flag) { canMove = flag; }

protected:
    void OnCreated() override;
};
