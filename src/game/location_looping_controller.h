#pragma once
// LocationLoopingController: the endless ground. The hero drives along +z
// over identical tiles; only two exist at a time, the one he is on and the
// next. Each time he has gone more than one tile length since the last
// change, the tile behind is destroyed and a new one is made after the
// front one.
//
// Owns the tiles it makes (under locationTalesHolder). The hero is read
// through LevelsController::instance->zuvaController. Main thread only.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"

class LocationLoopingController final : public platform::Component {
public:
    static constexpr float kDefaultTaleLength = 83.7f;

    // Set when created (plain assignment), cleared when destroyed.
    static inline LocationLoopingController* instance = nullptr;

    // Authored: the tile, and the parent of the tiles.
    std::shared_ptr<const platform::ObjectTemplate> locationTalePrefab;
    platform::Ref<platform::GameObject> locationTalesHolder;
    float locationTaleLength = kDefaultTaleLength;
    // Authored: moves the tiles back along z by this share of a tile length.
    float respawnTaleThreshold = 0.0f;
    // The hero's z at the last change of tiles.
    float lastZuvaPosZ = 0.0f;
    // The live tiles, back to front.
    std::vector<platform::Ref<platform::GameObject>> locationTales;

    // Makes the first two tiles, at z = L × (0.5 − T) and one length on.
    void PrepareTales();
    // Every frame of a running level: one change once the hero has gone
    // more than one tile length since the last (at most one per frame).
    void CheckForRepositioningTale();
    // Logs "Repos first tale", destroys the back tile, adds one in front.
    void RepositionFirstTale();

protected:
    void OnCreated() override;
    // Makes the first tiles, once: activating again keeps the tiles it has.
    void OnActivated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    platform::GameObject* MakeTale(platform::Vec3 position);
};
