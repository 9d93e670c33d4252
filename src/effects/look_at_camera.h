#pragma once
// LookAtCamera: keeps its object facing the main camera (world-space bars
// and labels). Each late frame, after the camera has been placed, its world
// rotation becomes the camera's turned half a turn about the camera's up.
//
// cam is the main camera's object, taken before the first frame; without a
// main camera then, the object keeps its rotation.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class LookAtCamera final : public platform::Component {
public:
    platform::Ref<platform::GameObject> cam;

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;
};
