#pragma once
// FloaterScript: the hover of a landed gold coin. While canFloat is set, each
// frame the coin spins about the world vertical axis and eases toward a
// point that bobs up and down around its hover centre.
//
// The coin's drop sets the centre (SetOffset) and switches the hover on; its
// collection switches it off. Game time throughout, so the game speed speeds
// the hover up.

#include "platform/core/component.h"
#include "platform/core/math.h"

class FloaterScript final : public platform::Component {
public:
    // How fast the coin eases toward its bob point: this fraction per second.
    static constexpr float kFollowPerSecond = 8.0f;

    // Authored; these are the values where the designers leave them.
    float degreesPerSecond = 15.0f;
    float amplitude = 0.5f;
    // The bob repeats every 2 / frequency seconds.
    float frequency = 1.0f;
    float yOffset = 0.0f;
    bool canFloat = false;
    // The bob point of the current frame.
    platform::Vec3 tempPos{0.0f};

    // The hover centre, in world space.
    void SetOffset(platform::Vec3 posOffset) { _posOffset = posOffset; }
    platform::Vec3 posOffset() const { return _posOffset; }

protected:
    void OnFrame() override;

private:
    platform::Vec3 _posOffset{0.0f};
};
