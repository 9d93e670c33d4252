#pragma once
// NavigationAgent: walks its object straight toward a destination on the
// ground plane at `speed` (game time), every frame in OnFrame, and stands
// still once the destination is within `stoppingDistance`. It walks through
// a CharacterMover on the same object when there is an active one (so walls
// stop it), else it sets the position. No path finding: the way is a
// straight line. Without a destination it never moves the object.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class NavigationAgent final : public Component {
public:
    float speed = 3.5f;             // units per second; negative is taken as 0
    float stoppingDistance = 0.0f;  // ground-plane distance that counts as there
    bool isStopped = false;         // holds the agent without dropping its path
    bool updateRotation = true;     // turns to face where it walks

    // A non-finite destination is logged and ignored.
    void SetDestination(Vec3 destination);
    Vec3 destination() const { return _destination; }
    // From SetDestination until ResetPath; arriving keeps the path.
    bool hasPath() const { return _hasPath; }
    void ResetPath() { _hasPath = false; }

    // Ground-plane distance to the destination; 0 without a path.
    float remainingDistance() const;
    // Has a path and stands within the stopping distance of its end.
    bool HasArrived() const { return _hasPath && remainingDistance() <= stoppingDistance; }

protected:
    void OnFrame() override;

private:
    Vec3 _destination{0.0f};
    bool _hasPath = false;
};

}  // namespace platform
