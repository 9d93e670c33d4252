/*
 * Writes the zoom at once, but spreads the framing shift and the shake over time. The shift goes
 * to the scene's scheduler with its own handle to the rig, so it needs nothing else from this
 * component. The shake routine and OnDeactivated share the flag and the noise gain, which have to
 * change together. Where the rig is gone, the writes to it are skipped.
 */
#include "effects/camera_controller.h"

#include <algorithm>

#include "game/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/time/time.h"

void CameraController::OnCreated() {
    cameraRig = gameObject().GetComponent<platform::CameraRig>();
    if (!cameraRig) platform::Log::Error("There is no camera rig on [{0}]", gameObject().name());
}

void CameraController::OnDeactivated() {
    if (!_isCameraShakingAnim) return;
    if (cameraRig) cameraRig->Noise().amplitudeGain = 0.0f;
    _isCameraShakingAnim = false;
}

void CameraController::SetupOrthoSize(float attackRange) {
    if (!GameManager::instance) {
        platform::Log::Error("There is no game manager for the camera size");
        return;
    }
    const float size = GameManager::instance->gameProperties->cameraOrthoSizeModifier * attackRange;
    if (platform::CameraRig* rig = cameraRig.Get()) rig->Lens().orthographicSize = size;
    for (const platform::Ref<platform::Camera>& camera : otherCameras) {
        if (camera) camera->SetOrthographicSize(size);
    }
}

void CameraController::OnUpgradesOpened(bool isUpgradesOpened) {
    const float target = isUpgradesOpened ? kOpenedScreenY : kClosedScreenY;
    const float duration = isUpgradesOpened ? kOpenSeconds : kCloseSeconds;
    scene().routines().Spawn(FramingShift(cameraRig, target, duration));
}

platform::Task CameraController::FramingShift(platform::Ref<platform::CameraRig> rig, float target,
                                              float duration) {
    if (!rig) co_return;
    // Starting from the current value avoids a jump when the panel is toggled midway. Opening from
    // 0.5 toward 0.4 over 0.5 s gives 0.5 - 0.1 * 0.5 = 0.45 after 0.25 s.
    const float start = rig->Framing().screenY;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // The rig may have gone with the scene while we waited.
        if (!rig) co_return;
        rig->Framing().screenY =
            start + (target - start) * std::clamp(elapsed / duration, 0.0f, 1.0f);
        elapsed += platform::Time::deltaTime();
        co_await platform::Wait::NextFrame();
    }
}

platform::Routine CameraController::CameraShakeAnim() {
    if (_isCameraShakingAnim) co_return;
    // Raised before the wait, so a second call in the meantime sees it and ends at the check
    // above.
    _isCameraShakingAnim = true;
    if (cameraRig) cameraRig->Noise().amplitudeGain = kShakeAmplitudeGain;
    co_await platform::Wait::Seconds(kShakeSeconds);
    if (cameraRig) cameraRig->Noise().amplitudeGain = 0.0f;
    _isCameraShakingAnim = false;
}
