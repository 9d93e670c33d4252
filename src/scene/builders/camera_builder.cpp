/*
 * Builds the camera object from the scene's camera settings: a camera tagged as main, a rig with
 * framing and noise, and a controller on the same object. The controller is added last and handed
 * back to the caller, who needs no lookup to reach it.
 */
#include "effects/camera_controller.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_rig.h"
#include "scene/builders/world_builders.h"

namespace builders {

CameraController& BuildCamera(platform::Scene& scene, const GameContext& context) {
    const CameraSettings& settings = context.assets.sceneSettings->camera;
    platform::GameObject& rigObject = scene.CreateObject("CameraRig");
    rigObject.transform().SetPositionAndRotation(settings.offset,
                                                 platform::EulerDegrees(settings.rotationDegrees));

    platform::Camera& camera = rigObject.AddComponent<platform::Camera>();
    camera.SetTaggedMain(true);
    camera.SetOrthographicSize(settings.orthographicSize);

    platform::CameraRig& rig = rigObject.AddComponent<platform::CameraRig>();
    // The same setting feeds the camera and the rig's lens, so the two start with equal sizes.
    rig.Lens().orthographicSize = settings.orthographicSize;
    rig.Framing().screenY = settings.framingScreenY;
    rig.Noise().amplitude = settings.noiseAmplitude;
    rig.Noise().frequency = settings.noiseFrequency;
    // The gain starts at zero, while amplitude and frequency already hold their configured values.
    rig.Noise().amplitudeGain = 0.0f;

    return rigObject.AddComponent<CameraController>();
}

}  // namespace builders
