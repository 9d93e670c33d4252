/*
 * Keeps ground under a hero who drives along +z by swapping a tile behind him for one ahead.
 * Activation lays the first two tiles; each frame of a running level then compares the hero's z
 * with the z stored at the last swap. A swap takes the tile at the list's front and builds its
 * replacement from the position of the next one, so the list must stay ordered back to front.
 */
#include "game/location_looping_controller.h"

#include <algorithm>

#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "units/zuva_controller.h"

void LocationLoopingController::OnCreated() { instance = this; }

void LocationLoopingController::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void LocationLoopingController::OnActivated() {
    // A list holding nothing but references to destroyed tiles counts as empty, so new tiles are
    // made then too.
    const bool hasTales =
        std::any_of(locationTales.begin(), locationTales.end(),
                    [](const platform::Ref<platform::GameObject>& tale) { return bool(tale); });
    if (!hasTales) PrepareTales();
}

void LocationLoopingController::OnFrame() {
    if (GameManager::instance && GameManager::instance->isLevel) CheckForRepositioningTale();
}

platform::GameObject* LocationLoopingController::MakeTale(platform::Vec3 position) {
    if (!locationTalePrefab || !locationTalePrefab->IsValid()) {
        platform::Log::Error("There is no location tale template");
        return nullptr;
    }
    return &scene().Instantiate(*locationTalePrefab, locationTalesHolder.Get(), position,
                                platform::kIdentityRotation);
}

void LocationLoopingController::PrepareTales() {
    // With a length of 83.7 and a threshold of 0, the tiles land at z 41.85 and 125.55.
    const float start = locationTaleLength * (0.5f - respawnTaleThreshold);
    for (int i = 0; i < 2; ++i) {
        if (platform::GameObject* tale = MakeTale(
                platform::Vec3{0.0f, 0.0f, start + locationTaleLength * static_cast<float>(i)})) {
            locationTales.emplace_back(tale);
        }
    }
}

void LocationLoopingController::CheckForRepositioningTale() {
    if (!LevelsController::instance) return;
    ZuvaController* zuva = LevelsController::instance->zuvaController.Get();
    if (!zuva) return;
    const float zuvaPosZ = zuva->transform().Position().z;
    if (zuvaPosZ - lastZuvaPosZ > locationTaleLength) {
        RepositionFirstTale();
        lastZuvaPosZ = zuvaPosZ;
    }
}

void LocationLoopingController::RepositionFirstTale() {
    platform::Log::Info("Repos first tale");
    // Tiles someone else destroyed are forgotten, so the front is a live one.
    std::erase_if(locationTales,
                  [](const platform::Ref<platform::GameObject>& tale) { return !tale; });
    if (locationTales.empty()) return;
    platform::GameObject* back = locationTales.front().Get();
    locationTales.erase(locationTales.begin());
    scene().Destroy(*back);
    if (locationTales.empty()) return;
    // The old second tile is now first in the list. After the first swap that is the one at
    // 125.55, so the new tile goes to 209.25.
    const platform::Vec3 front = locationTales.front()->transform().Position();
    if (platform::GameObject* tale =
            MakeTale(front + platform::Vec3{0.0f, 0.0f, locationTaleLength}))
        locationTales.emplace_back(tale);
}
