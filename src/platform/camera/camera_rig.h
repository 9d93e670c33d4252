#pragma once
// CameraRig: drives the Camera on its own object each late frame (phase 9),
// in this order:
//   1. lens     the camera's orthographic size becomes Lens().orthographicSize;
//   2. framing  with a live follow target, the camera moves (its rotation
//               kept) so the target is seen at Framing()'s screen point, at a
//               fixed depth along the camera's forward: the depth the target
//               had when the rig first framed it (measured again when the
//               follow target changes);
//   3. noise    a shake offset (Noise(), see camera_noise.h) is added on top.
//               The offset is taken off again before the next frame's
//               placement, so shakes never accumulate and gain 0 leaves the
//               camera exactly where framing put it.
// Without a follow target the camera stays where it is (plus the shake).
//
// The settings are plain structs reached through references, so game code
// writes them directly: cameraRig->Noise().amplitudeGain = 3.0f;
// The noise runs on game time: a time scale of 0 freezes it.
//
// A rig without a Camera on its object does nothing (one warning).

#include "platform/camera/camera_noise.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class Camera;
class GameObject;

struct CameraLens {
    // Half the view height in world units; must be > 0 (else not applied).
    float orthographicSize = 5.0f;
};

struct CameraFraming {
    // Where the follow target appears, 0..1 across the screen from the
    // top-left (as screen pixels): 0.5 is the middle, a smaller screenY puts
    // the target higher up.
    float screenX = 0.5f;
    float screenY = 0.5f;
};

class CameraRig final : public Component {
public:
    // The object kept in frame; empty (or destroyed): the camera holds still.
    Ref<GameObject> follow;

    CameraLens& Lens() { return _lens; }
    const CameraLens& Lens() const { return _lens; }
    CameraFraming& Framing() { return _framing; }
    const CameraFraming& Framing() const { return _framing; }
    CameraNoise& Noise() { return _noise; }
    const CameraNoise& Noise() const { return _noise; }

    // The depth along forward at which the target is kept (0 until the rig
    // has framed a target).
    float followDistance() const { return _followDistance; }
    // The shake offset on the camera now, in world units.
    Vec3 noiseOffset() const { return _appliedNoise; }

protected:
    void OnDeactivated() override;
    void OnLateFrame() override;

private:
    Camera* FindCamera();
    void ApplyLens(Camera& camera);
    // The camera position before the shake, this frame.
    Vec3 FramedPosition(const Camera& camera);
    void RemoveNoise();

    CameraLens _lens;
    CameraFraming _framing;
    CameraNoise _noise;
    Ref<Camera> _camera;
    // The target the follow distance was measured for.
    Ref<GameObject> _framedTarget;
    float _followDistance = 0.0f;
    double _noisePhase = 0.0;
    Vec3 _appliedNoise{0.0f};
    bool _warnedNoCamera = false;
    bool _warnedBadLens = false;
};

}  // namespace platform
