#pragma once
// EffectsManager: the one scene object that shows short pooled effects, the
// floating damage and experience numbers and the bolt creation effect, and
// drops and collects the gold coins. Everything it shows comes from
// ObjectPooler and goes back there by itself.
//
// Sections: one-shot effects · gold coins · bolt creation effect · floating
// texts.
//
// Ownership: currLevelGolds holds the lying coins by Ref; the pool owns
// them. A coin's drop runs as a routine of this manager; its collection is a
// task of the scene's scheduler that re-checks the manager and the coin at
// every step.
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
#include "platform/routine/routine.h"

class GoldCoin;
class ProjectileScript;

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

    // Coins of the current level already paid and gone from currLevelGolds
    // (a tap collects a coin before its level ends). The level change counts
    // them with the lying coins and resets the count when the level changes.
    int currLevelCollectedGolds = 0;

    // A pooled one-shot effect at pos (no rotation), under parentObj if given
    // (world placement kept), given back 1 s of real time later.
    void SpawnEffect(ObjectType effectType, platform::Vec3 pos,
                     platform::Transform* parentObj = nullptr);

    // --- gold coins ---
    // Starts SpawnGoldCoinCO(groundPos) on this manager.
    void SpawnGold(platform::Vec3 groundPos);
    // The coin drop: a MonsterGold coin grows from nothing while it hops
    // twice to one unit farther from the hero and 0.25 up, then hovers there
    // and joins currLevelGolds. Start it on this manager (the dropping
    // monster may be gone before the coin lands).
    platform::Routine SpawnGoldCoinCO(platform::Vec3 groundPos);
    // A task that flies the coin into the hero's chest after index × 20 ms of
    // real time, shrinks it, gives it back to its pool, takes it out of
    // currLevelGolds and pays 1 gold; spawn it on the scene's scheduler or
    // await it. Only a coin that lies in currLevelGolds and is not already
    // being collected is taken: any other call completes at once and pays
    // nothing, so a coin is given back once and pays once. A step of the
    // flight never passes the chest. Without a hero the coin ends its flight
    // where it is; a coin destroyed meanwhile leaves the list unpaid.
    [[nodiscard]] platform::Task CollectGoldCoin(platform::Ref<GoldCoin> goldCoin, int index);
    // Starts collecting every coin of currLevelGolds, 20 ms apart in landing
    // order, and returns at once.
    void CollectAllGold();
    // Whether a coin of currLevelGolds is lying there with no collection yet.
    bool HasIdleGold() const;

    // --- bolt creation effect ---
    // From pos, one ZuvaBoltCreo bolt to the chest of every monster of
    // MonsterSpawner::monsters (where the chest is now), at 22.5 units per
    // second; each struck monster takes 20 damage when its flight ends. Each
    // bolt shrinks after its flight and then goes back to its pool. Returns
    // at once.
    void CreoAnim(platform::Vec3 pos);
    // After delay seconds of game time, the bolt's target (as it was when the
    // routine started) takes 20 damage; a target destroyed meanwhile is
    // skipped, a dead one ignores it.
    platform::Routine CREO_WaitForDamage(platform::Ref<ProjectileScript> projectileScript,
                                         float delay);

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
    void SetupFloatingText(const std::string& text, platform::Vec3 pos, std::string_view sprite,
                           Color textColor, float pause);
    // The main camera's world rotation; identity without a camera.
    platform::Quat CameraRotation();
    // Whether the coin has landed and is not yet collected.
    bool IsLying(const GoldCoin& goldCoin) const;
    static platform::Task CollectGoldCoinTask(platform::Ref<EffectsManager> manager,
                                              platform::Ref<GoldCoin> goldCoin, int index);
    // Takes a finished (or vanished) coin out of currLevelGolds.
    void ForgetGold(const platform::Ref<GoldCoin>& goldCoin);

    platform::Ref<platform::Camera> _camera;
    bool _warnedNoCamera = false;
};
