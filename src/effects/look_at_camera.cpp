/*
 * Holds a reference to the main camera's object from the first frame on and copies its rotation,
 * half turned, through a cached result.
 */
#include "effects/look_at_camera.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/camera/camera.h"
#include "platform/core/transform.h"

void LookAtCamera::OnFirstFrame() {
    if (platform::Camera* camera = platform::Camera::main) cam = camera->gameObject();
}

void LookAtCamera::OnLateFrame() {
    platform::GameObject* camera = cam.Get();
    if (!camera) return;
    const platform::Quat cameraRotation = camera->transform().Rotation();
    // Without the flag, a camera at the identity rotation would match the initial _facedCamera and
    // leave _facing without its half turn.
    if (!_hasFacing || !platform::SameBits(cameraRotation, _facedCamera)) {
        const platform::Vec3 cameraUp = cameraRotation * platform::kUp;
        const platform::Quat halfTurn = glm::angleAxis(glm::pi<float>(), cameraUp);
        _facing = halfTurn * cameraRotation;
        _facedCamera = cameraRotation;
        _hasFacing = true;
    }
    // Set every frame all the same: the parent may have turned.
    transform().SetRotation(_facing);
}
