/*
 * In each frame of a running level, drives the vehicle forward and then turns its wheels by the
 * matching angle, both from one speed read out of the game properties. The hero is looked up
 * through the levels controller at each use, and the driving stops once he is no longer alive. The
 * animator found at creation works in two directions: DieAnim triggers it, and its clip event
 * comes back to spawn the dust.
 */
#include "units/zuva_vehicle_controller.h"

#include <string>

#include "effects/effects_manager.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/math.h"
#include "platform/log/log.h"
#include "platform/time/time.h"
#include "units/zuva_controller.h"

namespace {

constexpr platform::Vec3 kWheelAxis{-1.0f, 0.0f, 0.0f};

// Without a game manager or its properties the speed is 0, so the vehicle stands still.
float VehicleSpeed() {
    if (!GameManager::instance || !GameManager::instance->gameProperties) return 0.0f;
    return GameManager::instance->gameProperties->zuvaVehicleMovingSpeed;
}

ZuvaController* Hero() {
    return LevelsController::instance ? LevelsController::instance->zuvaController.Get() : nullptr;
}

}  // namespace

void ZuvaVehicleController::OnCreated() {
    _animator = gameObject().GetComponent<platform::Animator>();
    if (platform::Animator* animator = _animator.Get()) {
        // The death clip names the moment of the fall; a Ref keeps the
        // listener inline and safe should this component go first.
        const platform::Ref<ZuvaVehicleController> self = this;
        // The name check lets other clip events pass without spawning dust.
        animator->animationEvent.Add([self](const std::string& name) {
            ZuvaVehicleController* vehicle = self.Get();
            if (vehicle && name == kFallDownEvent) vehicle->SpawnZuvaFallDownEffect();
        });
    }
}

void ZuvaVehicleController::OnFrame() {
    if (!GameManager::instance || !GameManager::instance->isLevel) return;
    const ZuvaController* hero = Hero();
    if (!hero || !hero->IsAlive()) return;
    MoveVehicle();
    RotateWheels();
}

void ZuvaVehicleController::MoveVehicle() {
    platform::Transform& own = transform();
    own.SetPosition(own.Position() + own.Forward() * VehicleSpeed() * platform::Time::deltaTime());
}

void ZuvaVehicleController::RotateWheels() {
    const float circle = WheelCircleLength();
    // Written as a negated test so that a NaN radius is caught along with zero and negative ones.
    if (!(circle > 0.0f)) {
        // A wheel without size cannot roll; the vehicle still moves.
        if (!_warnedWheelRadius) {
            platform::Log::Warning("Vehicle [{0}] has wheel radius {1}; its wheels do not turn",
                                   gameObject().name(), wheelRadius);
            _warnedWheelRadius = true;
        }
        return;
    }
    // Degrees per second times the frame time: radius 0.5 gives a circle of about 3.14, so at
    // speed 3.14 a frame of 0.02 seconds turns about 7.2 degrees. At speed 0 the float division
    // gives infinity and the angle comes out as 0.
    const float degrees = 360.0f / (circle / VehicleSpeed()) * platform::Time::deltaTime();
    const platform::Quat turn = glm::angleAxis(glm::radians(degrees), kWheelAxis);
    for (const platform::Ref<platform::GameObject>& wheel : wheels) {
        if (!wheel) continue;
        platform::Transform& t = wheel->transform();
        // Multiplying on the right turns the wheel about its own axis, whatever its present
        // rotation.
        t.SetLocalRotation(t.LocalRotation() * turn);
    }
}

void ZuvaVehicleController::DieAnim() {
    if (platform::Animator* animator = _animator.Get()) animator->SetTrigger("Die");
}

void ZuvaVehicleController::SpawnZuvaFallDownEffect() {
    // IsAlive is not asked here, because the event belongs to the death animation.
    const ZuvaController* hero = Hero();
    if (!hero) {
        platform::Log::Warning("There is no hero for the fall-down effect");
        return;
    }
    if (!EffectsManager::instance) {
        platform::Log::Error("There is no effects manager for [{0}] object type",
                             ToString(ObjectType::ZuvaFallDownDirtEffect));
        return;
    }
    EffectsManager::instance->SpawnEffect(ObjectType::ZuvaFallDownDirtEffect,
                                          hero->transform().Position());
}
