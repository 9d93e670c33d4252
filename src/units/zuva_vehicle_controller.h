#pragma once
// ZuvaVehicleController: the hero's vehicle. While a level runs and the hero
// lives it rolls straight ahead at the balance's vehicle speed and turns its
// wheels so the rims travel as far as the vehicle; at the hero's death it
// plays "Die". The hero rides it as a child, so moving it moves him.
//
// Ownership: the wheels are authored references into the vehicle's tree;
// the state machine is the one on the vehicle's own object (fetched when
// created). Its clip event "SpawnZuvaFallDownEffect" (the moment the hero
// hits the ground in the death animation) calls SpawnZuvaFallDownEffect.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform {
class Animator;
}

class ZuvaVehicleController final : public platform::Component {
public:
    // 2π as a 32-bit float.
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr const char* kFallDownEvent = "SpawnZuvaFallDownEffect";

    std::vector<platform::Ref<platform::GameObject>> wheels;  // authored
    float wheelRadius = 0.0f;                                 // authored, world units

    // The distance covered by one wheel turn.
    float WheelCircleLength() const { return wheelRadius * kTwoPi; }

    // Forward × zuvaVehicleMovingSpeed × frame time.
    void MoveVehicle();
    // Each wheel about its local (−1, 0, 0) by 360 / (WheelCircleLength /
    // speed) × frame time degrees.
    void RotateWheels();
    // Fires the trigger "Die".
    void DieAnim();
    // The dust of the hero's fall at his position, through EffectsManager.
    void SpawnZuvaFallDownEffect();

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    platform::Ref<platform::Animator> _animator;
    bool _warnedWheelRadius = false;
};
