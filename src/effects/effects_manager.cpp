/*
 * Borrows objects from the pool, animates them with tweens or per-frame tasks and hands them back
 * when their show is over. A gold coin takes the longest path: it hops out of a drop routine into
 * currLevelGolds, waits there, and leaves the list through a collection task that flies it to the
 * hero and pays for it. That list and the coin's collecting flag together decide whether a coin
 * may be taken. The bolt effect splits in two, a tween for the picture and a routine for the
 * damage, both timed from the same flight duration. Code that waits holds Refs and checks them
 * again afterwards, because objects can vanish in between.
 */
#include "effects/effects_manager.h"

// Sections: one-shot effects and floating texts · gold coins · bolt creation effect.

#include <algorithm>
#include <cmath>

#include "effects/floating_text.h"
#include "effects/gold_coin.h"
#include "effects/helper.h"
#include "effects/object_pooler.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"
#include "units/monster_controller.h"
#include "units/projectile_script.h"
#include "units/zuva_controller.h"

namespace {

constexpr float kEffectLifetimeSeconds = 1.0f;
constexpr float kDamageTextPause = -0.1f;
constexpr float kExpTextPause = 0.2f;

// The coin drop.
constexpr float kLandingHeight = 0.25f;
// Vectors no longer than this are treated as having no direction, which keeps the divisions by
// length away from zero.
constexpr float kMinDirectionLength = 0.00001f;
constexpr float kMinDropSeconds = 0.75f;
constexpr float kMaxDropSeconds = 1.1f;
constexpr float kMinJumpPower = 0.5f;
constexpr float kMaxJumpPower = 0.8f;
// The part of the drop spent growing: a drop of 1 s reaches full size after 0.4 s and hops on at
// that size.
constexpr float kGrowShare = 0.4f;
constexpr int kDropHops = 2;

// The coin collection.
constexpr int kStaggerMilliseconds = 20;
constexpr float kFlightTrailSeconds = 0.15f;
constexpr float kStartSpeed = 20.0f;
constexpr float kTopSpeed = 80.0f;
// Units per second gained each second: from 20 to the top speed of 80 takes about 2 s of flight.
constexpr float kAcceleration = 30.0f;
constexpr float kStartArrivalDistance = 0.1f;
// The arrival distance widens as the flight goes on, from 0.1 at the start to 0.5 after 2 s, so a
// coin chasing a moving hero gets easier to count as arrived.
constexpr float kArrivalGrowthPerSecond = 0.2f;
constexpr float kTrailFadeSeconds = 0.2f;
constexpr float kShrinkSeconds = 0.3f;
constexpr double kGoldPerCoin = 1.0;

// The bolt creation effect.
constexpr float kCreoBoltScale = 0.5f;
constexpr float kCreoBoltSpeed = 22.5f;
constexpr float kCreoShrinkSeconds = 0.2f;
constexpr float kCreoDamage = 20.0f;

// Returns null after logging which kind was asked for, so callers just stop without a message of
// their own.
ObjectPooler* PoolerFor(ObjectType objectType) {
    ObjectPooler* pooler = ObjectPooler::instance;
    if (!pooler)
        platform::Log::Error("There is no object pooler for [{0}] object type",
                             ToString(objectType));
    return pooler;
}

// The hero the coins fly to, or nullptr.
AbstractUnit* Hero() {
    if (!LevelsController::instance) return nullptr;
    return LevelsController::instance->zuvaController.Get();
}

}  // namespace

void EffectsManager::OnCreated() {
    _camera = platform::Camera::main;
    instance = this;
}

void EffectsManager::OnDestroyed() {
    // If another manager has since taken over the pointer, it stays in place.
    if (instance == this) instance = nullptr;
}

void EffectsManager::SpawnEffect(ObjectType effectType, platform::Vec3 pos,
                                 platform::Transform* parentObj) {
    ObjectPooler* pooler = PoolerFor(effectType);
    if (!pooler) return;
    platform::GameObject* effect =
        pooler->GetObjectFromPool(effectType, pos, platform::kIdentityRotation);
    // An empty answer from the pool means the effect is skipped; nothing has been scheduled yet,
    // so there is nothing to undo.
    if (!effect) return;
    if (parentObj) effect->transform().SetParent(parentObj, true);
    pooler->ReturnToPoolWithDelay(effectType, effect, kEffectLifetimeSeconds);
}

void EffectsManager::SpawnDamageText(platform::Vec3 pos, float damageAmount) {
    SetupFloatingText(Helper::FormatNumber(damageAmount), pos, {}, damageTextColor,
                      kDamageTextPause);
}

void EffectsManager::SpawnExpText(platform::Vec3 pos, float expAmount) {
    SetupFloatingText(Helper::FormatNumber(expAmount), pos, expSprite, expTextColor, kExpTextPause);
}

platform::Quat EffectsManager::CameraRotation() {
    // The main camera registers when it is activated, which in a scene build
    // comes after every creation (ours included): take it at first use then.
    if (!_camera) _camera = platform::Camera::main;
    if (platform::Camera* camera = _camera.Get()) return camera->transform().Rotation();
    // The flag limits the warning to one per manager, since this runs for each floating text. The
    // camera is still looked up again on later calls.
    if (!_warnedNoCamera) {
        platform::Log::Warning("There is no main camera; floating texts face the world forward");
        _warnedNoCamera = true;
    }
    return platform::kIdentityRotation;
}

void EffectsManager::SetupFloatingText(const std::string& text, platform::Vec3 pos,
                                       std::string_view sprite, Color textColor, float pause) {
    const platform::Quat rotation = CameraRotation();
    ObjectPooler* pooler = PoolerFor(ObjectType::FloatingText);
    if (!pooler) return;
    platform::GameObject* obj = pooler->GetObjectFromPool(ObjectType::FloatingText, pos, rotation);
    if (!obj) return;
    FloatingText* floatingText = obj->GetComponent<FloatingText>();
    if (!floatingText) {
        platform::Log::Error("The pooled object [{0}] has no FloatingText", obj->name());
        // Taken from the pool but unusable here, so it goes straight back instead of staying out
        // for good.
        pooler->ReturnToPool(ObjectType::FloatingText, obj);
        return;
    }
    floatingText->SetupFloatingText(text, sprite, textColor, pause);
}

// --- gold coins ---

void EffectsManager::SpawnGold(platform::Vec3 groundPos) {
    StartRoutine(SpawnGoldCoinCO(groundPos));
}

// Prepares a pooled coin, plays the drop and lists the coin only once it has landed. Until then
// IsLying is false for it, so a collection cannot take it in mid-hop.
platform::Routine EffectsManager::SpawnGoldCoinCO(platform::Vec3 groundPos) {
    ObjectPooler* pooler = PoolerFor(ObjectType::MonsterGold);
    if (!pooler) co_return;
    platform::GameObject* obj =
        pooler->GetObjectFromPool(ObjectType::MonsterGold, groundPos, platform::kIdentityRotation);
    if (!obj) co_return;
    GoldCoin* goldCoin = obj->GetComponent<GoldCoin>();
    if (!goldCoin) {
        platform::Log::Error("The pooled object [{0}] has no GoldCoin", obj->name());
        pooler->ReturnToPool(ObjectType::MonsterGold, obj);
        co_return;
    }
    // A reused coin still carries its last collection's state.
    goldCoin->_isCollecting = false;
    if (goldCoin->floaterScript) goldCoin->floaterScript->canFloat = false;
    // The growth tween starts from the present scale, so the coin has to be at zero before the
    // sequence is built.
    obj->transform().SetLocalScale(platform::Vec3{0.0f});

    platform::Vec3 direction{0.0f};
    if (AbstractUnit* hero = Hero()) {
        const platform::Vec3 heroPos = hero->transform().Position();
        // Height is left out, so the push away from the hero is level. With the coin at the origin
        // and the hero at (3, 0, 4), the length is 5, the direction (0.6, 0, 0.8) and the landing
        // point (-0.6, 0.25, -0.8). With no hero, or one right above the coin, it lands where it
        // started, only higher.
        direction = platform::Vec3{heroPos.x - groundPos.x, 0.0f, heroPos.z - groundPos.z};
        const float length = glm::length(direction);
        direction = length > kMinDirectionLength ? direction / length : platform::Vec3{0.0f};
    }
    const platform::Vec3 landingPos =
        groundPos - direction + platform::Vec3{0.0f, kLandingHeight, 0.0f};
    const float duration = platform::Random::Range(kMinDropSeconds, kMaxDropSeconds);
    const float jumpPower = platform::Random::Range(kMinJumpPower, kMaxJumpPower);

    platform::TweenSystem& tweens = scene().Service<platform::TweenSystem>();
    platform::Sequence drop = tweens.CreateSequence();
    // Join runs the jump alongside the growth rather than after it, so the whole sequence lasts as
    // long as the jump.
    drop.Append(tweens.Scale(*obj, goldCoin->fullScale(), kGrowShare * duration)
                    .SetEase(platform::Ease::OutBack))
        .Join(tweens.Jump(*obj, landingPos, jumpPower, kDropHops, duration));
    // The raw pointer must not be used after the wait; this Ref can tell whether the coin still
    // exists.
    const platform::Ref<GoldCoin> coin(goldCoin);
    co_await platform::Wait::Completion(drop);

    // The coin's object may have gone with the scene while it hopped.
    if (!coin) co_return;
    if (coin->floaterScript) {
        // Floating stays off during the hop so that it does not compete with the jump tween for
        // the position.
        coin->floaterScript->canFloat = true;
        coin->floaterScript->SetOffset(landingPos + platform::Vec3{0.0f, goldCoinsYOffset, 0.0f});
    }
    currLevelGolds.push_back(coin);
}

bool EffectsManager::IsLying(const GoldCoin& goldCoin) const {
    return std::any_of(
        currLevelGolds.begin(), currLevelGolds.end(),
        [&goldCoin](const platform::Ref<GoldCoin>& lying) { return lying == &goldCoin; });
}

bool EffectsManager::HasIdleGold() const {
    // A vanished coin counts as idle too: collecting it is what removes its empty entry from the
    // list.
    return std::any_of(
        currLevelGolds.begin(), currLevelGolds.end(),
        [](const platform::Ref<GoldCoin>& lying) { return !lying || !lying->isCollecting(); });
}

void EffectsManager::ForgetGold(const platform::Ref<GoldCoin>& goldCoin) {
    // A vanished coin reads empty, like every other vanished one: all go.
    std::erase_if(currLevelGolds, [&goldCoin](const platform::Ref<GoldCoin>& lying) {
        return !lying || lying == goldCoin;
    });
}

platform::Task EffectsManager::CollectGoldCoin(platform::Ref<GoldCoin> goldCoin, int index) {
    // The task is static and gets a Ref to this manager, so it can notice the manager's end
    // instead of running on a dangling this.
    return CollectGoldCoinTask(platform::Ref<EffectsManager>(this), goldCoin, index);
}

void EffectsManager::CollectAllGold() {
    // Every collection starts before any of them changes the list.
    const std::vector<platform::Ref<GoldCoin>> lying = currLevelGolds;
    platform::Scheduler& routines = scene().routines();
    for (std::size_t i = 0; i < lying.size(); ++i) {
        // The position in the list sets the delay: 0, 20, 40 ms and so on. A coin already being
        // collected still uses up its index, which leaves a gap in the rhythm.
        routines.Spawn(CollectGoldCoin(lying[i], static_cast<int>(i)));
    }
}

platform::Task EffectsManager::CollectGoldCoinTask(platform::Ref<EffectsManager> manager,
                                                   platform::Ref<GoldCoin> goldCoin, int index) {
    // A coin still hopping, or one another collection already flies, is left
    // alone: it is given back and paid by the collection that took it.
    if (!manager) co_return;
    if (!goldCoin) {
        // A lying coin destroyed by someone else must not hold the level's
        // change up for good.
        manager->ForgetGold(goldCoin);
        co_return;
    }
    // The check and the flag below come before the first wait, so of two calls for the same coin
    // just one gets through.
    if (goldCoin->_isCollecting || !manager->IsLying(*goldCoin)) co_return;
    goldCoin->_isCollecting = true;
    if (goldCoin->floaterScript) goldCoin->floaterScript->canFloat = false;
    if (goldCoin->trailRenderer) {
        goldCoin->trailRenderer->SetTime(kFlightTrailSeconds);
        goldCoin->trailRenderer->SetEmitting(true);
    }

    // A negative index counts as 0 and adds no delay; index 3 waits 60 ms.
    co_await platform::Wait::RealMilliseconds(std::max(index, 0) * kStaggerMilliseconds);

    float speed = kStartSpeed;
    float arrivalDistance = kStartArrivalDistance;
    while (true) {
        // Both Refs are tested on each pass, as either object may have been destroyed during the
        // wait before it.
        if (!manager) co_return;
        if (!goldCoin) {
            manager->ForgetGold(goldCoin);
            co_return;
        }
        // Without a hero there is nowhere to fly: the coin ends its flight here.
        AbstractUnit* hero = Hero();
        if (!hero) break;
        // Read afresh each frame, so the coin follows a hero who moves.
        const platform::Vec3 chest = hero->ChestPos();
        platform::Transform& coinTransform = goldCoin->transform();
        const platform::Vec3 toChest = chest - coinTransform.Position();
        const float distance = glm::length(toChest);
        if (distance <= arrivalDistance) break;
        const platform::Vec3 direction =
            distance > kMinDirectionLength ? toChest / distance : platform::Vec3{0.0f};
        const float frameTime = platform::Time::deltaTime();
        // Never past the chest: steps of up to 80 × frame time against an
        // arrival distance of 0.1 would swing the coin round the chest for
        // seconds (and hold the level change up) before it counted as there.
        coinTransform.Translate(direction * std::min(speed * frameTime, distance));
        if (speed < kTopSpeed) speed += kAcceleration * frameTime;
        arrivalDistance += kArrivalGrowthPerSecond * frameTime;
        co_await platform::Wait::NextFrame();
    }

    platform::GameObject& obj = goldCoin->gameObject();
    // Reached through the coin's own scene, since this static task has no component of its own to
    // ask.
    platform::TweenSystem& tweens = obj.scene().Service<platform::TweenSystem>();
    platform::Sequence vanish = tweens.CreateSequence();
    // Shrinking takes 0.3 s and the trail fades within the first 0.2 s of it, so the coin is not
    // handed back with its trail still showing.
    vanish.Append(tweens.Scale(obj, platform::Vec3{0.0f}, kShrinkSeconds));
    if (platform::TrailRenderer* trail = goldCoin->trailRenderer.Get()) {
        // Bound to the trail, so the setter never outlives it.
        vanish.Join(tweens.Float(*trail, trail->time(), 0.0f, kTrailFadeSeconds,
                                 [trail](float seconds) { trail->SetTime(seconds); }));
    }
    co_await platform::Wait::Completion(vanish);

    if (!manager) co_return;
    if (!goldCoin) {
        manager->ForgetGold(goldCoin);
        co_return;
    }
    // The collecting flag is left set here; the next drop of the same coin clears it. Without a
    // pooler the coin is still taken off the list and paid.
    if (ObjectPooler* pooler = PoolerFor(ObjectType::MonsterGold)) {
        pooler->ReturnToPool(ObjectType::MonsterGold, &goldCoin->gameObject());
    }
    manager->ForgetGold(goldCoin);
    // No wait separates this from the removal above, so code that adds the lying coins to the
    // collected ones does not see a coin missing or counted twice between frames.
    ++manager->currLevelCollectedGolds;
    if (GameManager::instance) {
        GameManager::instance->AddCurrency(CurrencyType::Gold, kGoldPerCoin);
    } else {
        platform::Log::Error("There is no game manager to pay the gold coin");
    }
}

// --- bolt creation effect ---

void EffectsManager::CreoAnim(platform::Vec3 pos) {
    MonsterSpawner* spawner = MonsterSpawner::instance;
    // With no monsters there is no target, so the pool is not asked for anything.
    if (!spawner || spawner->monsters.empty()) return;
    ObjectPooler* pooler = PoolerFor(ObjectType::ZuvaBoltCreo);
    if (!pooler) return;
    platform::TweenSystem& tweens = scene().Service<platform::TweenSystem>();
    for (const platform::Ref<MonsterController>& entry : spawner->monsters) {
        MonsterController* monster = entry.Get();
        if (!monster) continue;
        platform::GameObject* bolt =
            pooler->GetObjectFromPool(ObjectType::ZuvaBoltCreo, pos, platform::kIdentityRotation);
        // Ends the whole volley, as the remaining monsters would ask the same pool. Bolts already
        // sent keep flying and still do their damage.
        if (!bolt) return;
        ProjectileScript* projectile = bolt->GetComponent<ProjectileScript>();
        if (!projectile) {
            platform::Log::Error("The pooled object [{0}] has no ProjectileScript", bolt->name());
            pooler->ReturnToPool(ObjectType::ZuvaBoltCreo, bolt);
            continue;
        }
        // Must be set before CREO_WaitForDamage starts, because that routine reads its target from
        // the bolt.
        projectile->targetUnit = monster;
        projectile->madeHit = false;
        bolt->transform().SetLocalScale(platform::Vec3{kCreoBoltScale});

        // Where the chest is now: the bolt does not follow the monster.
        const platform::Vec3 target = monster->ChestPos();
        // A chest 45 units away gives a flight of 2 s.
        const float duration = glm::distance(pos, target) / kCreoBoltSpeed;
        const platform::Ref<platform::GameObject> flying(bolt);
        tweens.CreateSequence()
            .Append(tweens.Move(*bolt, target, duration))
            .Append(tweens.Scale(*bolt, platform::Vec3{0.0f}, kCreoShrinkSeconds))
            .AppendCallback([flying] {
                // Looked up when the callback runs rather than captured, since the pooler may be
                // gone by then; the bolt is checked through its Ref for the same reason.
                ObjectPooler* owner = ObjectPooler::instance;
                if (owner && flying) owner->ReturnToPool(ObjectType::ZuvaBoltCreo, flying.Get());
            });
        // The delay equals the flight alone, so the damage falls due as the bolt arrives, before
        // its 0.2 s of shrinking.
        StartRoutine(CREO_WaitForDamage(projectile, duration));
    }
}

platform::Routine EffectsManager::CREO_WaitForDamage(
    platform::Ref<ProjectileScript> projectileScript, float delay) {
    if (!projectileScript) co_return;
    // Taken now: once given back, the bolt may fly for someone else.
    const platform::Ref<AbstractUnit> target = projectileScript->targetUnit;
    co_await platform::Wait::Seconds(delay);
    // Depends on the target alone: the hit still counts if the bolt has vanished during the wait.
    if (AbstractUnit* unit = target.Get()) unit->TakeDamage(kCreoDamage);
}
