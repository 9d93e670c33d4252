/*
 * Places the camera each late frame from its lens, follow target and shake. OnLateFrame works from
 * the position without the last shake, then adds a new offset and remembers it in _appliedNoise.
 * That field must match what was really added, because FramedPosition and RemoveNoise both
 * subtract it.
 */
#include "platform/camera/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/time/time.h"

namespace platform {

void CameraRig::OnDeactivated() {
    // An idle rig leaves the camera where framing put it, not mid-shake.
    RemoveNoise();
}

void CameraRig::OnLateFrame() {
    Camera* camera = FindCamera();
    if (camera == nullptr) return;

    ApplyLens(*camera);
    const Vec3 framed = FramedPosition(*camera);

    const float frequencyGain = std::max(_noise.frequencyGain, 0.0f);
    // Phase is accumulated rather than computed from total time, so a new frequency gain changes
    // the speed without a jump. It advances even at amplitude gain 0.
    _noisePhase += static_cast<double>(Time::deltaTime()) * static_cast<double>(_noise.frequency) *
                   static_cast<double>(frequencyGain);
    Vec3 shake{0.0f};
    if (_noise.amplitudeGain != 0.0f) {
        const Vec3 local = _noise.Sample(_noisePhase) * _noise.amplitudeGain;
        shake = transform().Rotation() * local;
    }
    _appliedNoise = shake;
    transform().SetPosition(framed + shake);
}

Camera* CameraRig::FindCamera() {
    if (Camera* cached = _camera.Get()) return cached;
    Camera* found = gameObject().GetComponent<Camera>();
    if (found == nullptr) {
        if (!_warnedNoCamera) {
            Log::Warning("CameraRig on \"{}\" has no Camera on its object", gameObject().name());
            _warnedNoCamera = true;
        }
        return nullptr;
    }
    _camera = found;
    return found;
}

void CameraRig::ApplyLens(Camera& camera) {
    const float size = _lens.orthographicSize;
    // Checked before the camera's own setter, which would log a refusal on every call.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        // Once per bad stretch, not every frame.
        if (!_warnedBadLens) {
            Log::Warning("CameraRig on \"{}\": lens orthographic size {} not applied",
                         gameObject().name(), size);
            _warnedBadLens = true;
        }
        return;
    }
    _warnedBadLens = false;
    camera.SetOrthographicSize(size);
}

Vec3 CameraRig::FramedPosition(const Camera& camera) {
    const Vec3 unshaken = transform().Position() - _appliedNoise;
    GameObject* target = follow.Get();
    if (target == nullptr) return unshaken;

    const Vec3 targetPosition = target->transform().Position();
    // Clearing follow keeps _framedTarget, so following the same object again reuses the old
    // distance. With the camera at z -10 looking along +z and the target at z 0, the distance is
    // 10.
    if (_framedTarget != follow) {
        _framedTarget = follow;
        _followDistance = glm::dot(targetPosition - unshaken, transform().Forward());
    }
    // The camera's own transform is where PositionToShow reads the rotation.
    return camera.PositionToShow(targetPosition, Vec2{_framing.screenX, _framing.screenY},
                                 _followDistance);
}

void CameraRig::RemoveNoise() {
    // Returns without touching the transform when there is no shake to take off.
    if (_appliedNoise == Vec3{0.0f}) return;
    transform().SetPosition(transform().Position() - _appliedNoise);
    _appliedNoise = Vec3{0.0f};
}

}  // namespace platform
