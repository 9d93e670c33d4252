/*
 * Turns a pointer release into the collection of the gold coin under it. Each frame HandleInput
 * goes through its conditions in order (release, camera, interface, ray hit, coin, effects
 * manager), and the first one not met ends the work for that frame. A coin that passes them all is
 * handed to EffectsManager.
 */
#include "game/input_manager.h"

#include "effects/effects_manager.h"
#include "effects/gold_coin.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_system.h"

void InputManager::OnCreated() { instance = this; }

void InputManager::OnDestroyed() {
    // A later manager may already have taken over the pointer, and destroying this one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

void InputManager::OnFrame() { HandleInput(); }

void InputManager::HandleInput() {
    platform::Input& input = scene().input();
    if (!input.pointerReleasedThisFrame()) return;

    platform::Camera* camera = platform::Camera::main;
    if (!camera) {
        // The flag is never reset, so this is logged once per manager however many taps follow.
        if (!_warnedNoCamera) {
            platform::Log::Warning("There is no main camera; taps on the world are ignored");
            _warnedNoCamera = true;
        }
        return;
    }
    const platform::Ray ray = camera->ScreenPointToRay(input.pointerPosition());
    if (IsPointerOverUIObject()) return;

    const auto hit = scene().Service<platform::PhysicsWorld>().Raycast(
        ray.origin, ray.direction, kMaxTapDistance, goldCoinsLayerMask);
    if (!hit || !hit->collider) return;
    // The component is looked up on the collider's own object; a hit on anything without it ends
    // the tap silently.
    GoldCoin* goldCoin = hit->collider->gameObject().GetComponent<GoldCoin>();
    if (!goldCoin) return;
    if (!EffectsManager::instance) {
        platform::Log::Error("There is no effects manager to collect the gold coin");
        return;
    }
    // The scene's scheduler runs the returned routine, so the tap does not wait here for the
    // collection to finish.
    scene().routines().Spawn(EffectsManager::instance->CollectGoldCoin(goldCoin, 0));
}

bool InputManager::IsPointerOverUIObject() const {
    // No UI service means no interface to be over.
    const platform::UiSystem* ui = scene().FindService<platform::UiSystem>();
    return ui && ui->IsPointerOverUi(scene().input().pointerPosition());
}
