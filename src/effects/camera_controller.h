#pragma once
// CameraController: sits on the camera rig. It zooms the view so the hero's
// attack range always fills the same share of the screen, shifts the
// framing while the in-level upgrade panel is open, and shakes the view
// briefly when the hero is hit.
//
// Ownership: cameraRig is the rig on this object (taken when created);
// otherCameras are authored references to further orthographic cameras that
// show the same size (a destroyed one is skipped). The rig's framing lives
// inside the rig (cameraRig->Framing()), so it is reached through cameraRig.
//
// Main thread only.

#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/camera_rig.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

class CameraController final : public platform::Component {
public:
    static constexpr float kOpenedScreenY = 0.4f;
    static constexpr float kClosedScreenY = 0.5f;
    static constexpr float kOpenSeconds = 0.5f;
    static constexpr float kCloseSeconds = 0.33f;
    static constexpr float kShakeAmplitudeGain = 3.0f;
    // A double, so the wait is exactly 0.2 s of the game clock.
    static constexpr double kShakeSeconds = 0.2;

    platform::Ref<platform::CameraRig> cameraRig;
    std::vector<platform::Ref<platform::Camera>> otherCameras;

    // Orthographic size = GameProperties::cameraOrthoSizeModifier × attackRange,
    // on the rig's lens and on every camera of otherCameras, in list order.
    void SetupOrthoSize(float attackRange);
    // Starts moving the framing's screen Y toward 0.4 over 0.5 s (opened) or
    // 0.5 over 0.33 s (closed), game time, and returns at once. A running
    // shift is not stopped: both write every frame until each ends.
    void OnUpgradesOpened(bool isUpgradesOpened);
    // Start on this component: noise gain 3 for 0.2 s of game time. A hit
    // during a shake neither restarts nor lengthens it.
    platform::Routine CameraShakeAnim();

    bool isCameraShakingAnim() const { return _isCameraShakingAnim; }

protected:
    void OnCreated() override;
    // A shake cut short by deactivation would leave the gain up and the flag
    // set for good: both are put back.
    void OnDeactivated() override;

private:
    // The framing shift, a task of the scene's scheduler (it belongs to no
    // component, as a per-frame task on the main thread).
    static platform::Task FramingShift(platform::Ref<platform::CameraRig> rig, float target,
                                       float duration);

    bool _isCameraShakingAnim = false;
};
