#pragma once
// EffectsManager: the one scene object that shows short pooled effects and
// the floating damage and experience numbers (and, in its coin part, drops
// and collects the gold coins). Everything it shows comes from ObjectPooler
// and goes back there by itself.
//
// Main thread only. Needs ObjectPooler::instance; without it (or without a
// pool of the kind) nothing is shown and an error is logged.

#include <string>
#include <string_view>
#include <vector>

#include "effects/object_type.h"
#include "game/game_properties.h"
#include "platform/camera/camera.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class GoldCoin;

class EffectsManager final : public platform::Component {
public:
    // Set when created (plain assignment), cleared when destroyed.
    static inline EffectsManager* instance = nullptr;

    // Authored: the parent of bolts in flight.
    platform::Ref<platform::GameObject> effectsHolder;
    // Authored: the icon of experience numbers (a sprite name).
    std::string expSprite;
    Color expTextColor{};
    Color damageTextColor{};
    // Authored: how high a landed coin hovers above its landing point.
    float goldCoinsYOffset = 0.0f;
    // The coins that have landed and are not yet collected, in landing order.
    std::vector<platform::Ref<GoldCoin>> currLevelGolds;

    // A pooled one-shot effect at pos (no rotation), under parentObj if given
    // (world placement kept), given back 1 s of real time later.
    void SpawnEffect(ObjectType effectType, platform::Vec3 pos, platform::Transform* parentObj = nullptr);
    // Seam: EffectsManager::SpawnGold(groundPos), SpawnGoldCoinCO(groundPos), CollectGoldCoin(goldCoin, index)
    // and CollectAllGold() arrive with the gold coins (they use currLevelGolds and goldCoinsYOffset).

    // The damage number at pos: no icon, the damage colour.
    void SpawnDamageText(platform::Vec3 pos, float damageAmount);
    // The experience number at pos, with the experience icon and colour.
    void SpawnExpText(platform::Vec3 pos, float expAmount);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // A pooled floating text at pos, facing as the main camera does; an
    // empty sprite shows no icon. pause: how long it rests at full size
    // (negative: it starts rising before its pop-in ends).
    void SetupFloatingText(const std::string& text, platform::Vec3 pos, std::string_view sprite, Color textColor,
                           float pause);
    // The main camera's world rotation; identity without a camera.
    platform::Quat CameraRotation();

    platform::Ref<platform::Camera> _camera;
    bool _warnedNoCamera = false;
};
