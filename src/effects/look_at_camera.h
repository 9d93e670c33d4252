#pragma once
// LookAtCamera: keeps its object facing the main camera (world-space bars
// and labels). Each late frame, after the camera has been placed, its world
// rotation becomes the camera's turned half a turn about the camera's up.
//
// cam is the main camera's object, taken before the first frame; without a
// main camera then, the object keeps its rotation. The facing is worked out
// again only when the camera's rotation changes (a still camera is the rule).

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class LookAtCamera final : public platform::Component {
public:
    platform::Ref<platform::GameObject> cam;

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    // The camera rotation the facing was worked out for.
    bool _hasFacing = false;
    platform::Quat _facedCamera{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Quat _facing{1.0f, 0.0f, 0.0f, 0.0f};
};
