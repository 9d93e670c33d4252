#include "effects/floater_script.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/time/time.h"

void FloaterScript::OnFrame() {
    if (!canFloat) return;
    const float frameTime = platform::Time::deltaTime();
    platform::Transform& self = transform();

    // Read once and written once: each change makes the next read work the
    // placement out again.
    const platform::Quat rotation = self.Rotation();
    const platform::Vec3 position = self.Position();
    const float turn = glm::radians(degreesPerSecond * frameTime);

    // The bob follows the clock of the latest physics step, as the coin's
    // collider is placed there.
    const auto t = static_cast<float>(scene().Service<platform::PhysicsWorld>().lastStepTime());
    tempPos = _posOffset +
              platform::Vec3{0.0f, yOffset + amplitude * std::sin(t * glm::pi<float>() * frequency),
                             0.0f};

    const float fraction = std::clamp(frameTime * kFollowPerSecond, 0.0f, 1.0f);
    self.SetPositionAndRotation(glm::mix(position, tempPos, fraction),
                                glm::angleAxis(turn, platform::kUp) * rotation);
}
