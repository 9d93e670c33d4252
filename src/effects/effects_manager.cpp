#include "effects/effects_manager.h"

#include "effects/floating_text.h"
#include "effects/helper.h"
#include "effects/object_pooler.h"
#include "platform/log/log.h"

namespace {

constexpr float kEffectLifetimeSeconds = 1.0f;
constexpr float kDamageTextPause = -0.1f;
constexpr float kExpTextPause = 0.2f;

ObjectPooler* PoolerFor(ObjectType objectType) {
    ObjectPooler* pooler = ObjectPooler::instance;
    if (!pooler) platform::Log::Error("There is no object pooler for [{0}] object type", ToString(objectType));
    return pooler;
}

}  // namespace

void EffectsManager::OnCreated() {
    _camera = platform::Camera::main;
    instance = this;
}

void EffectsManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void EffectsManager::SpawnEffect(ObjectType effectType, platform::Vec3 pos, platform::Transform* parentObj) {
    ObjectPooler* pooler = PoolerFor(effectType);
    if (!pooler) return;
    platform::GameObject* effect = pooler->GetObjectFromPool(effectType, pos, platform::kIdentityRotation);
    if (!effect) return;
    if (parentObj) effect->transform().SetParent(parentObj, true);
    pooler->ReturnToPoolWithDelay(effectType, effect, kEffectLifetimeSeconds);
}

void EffectsManager::SpawnDamageText(platform::Vec3 pos, float damageAmount) {
    SetupFloatingText(Helper::FormatNumber(damageAmount), pos, {}, damageTextColor, kDamageTextPause);
}

void EffectsManager::SpawnExpText(platform::Vec3 pos, float expAmount) {
    SetupFloatingText(Helper::FormatNumber(expAmount), pos, expSprite, expTextColor, kExpTextPause);
}

platform::Quat EffectsManager::CameraRotation() {
    // The main camera registers when it is activated, which in a scene build
    // comes after every creation (ours included): take it at first use then.
    if (!_camera) _camera = platform::Camera::main;
    if (platform::Camera* camera = _camera.Get()) return camera->transform().Rotation();
    if (!_warnedNoCamera) {
        platform::Log::Warning("There is no main camera; floating texts face the world forward");
        _warnedNoCamera = true;
    }
    return platform::kIdentityRotation;
}

void EffectsManager::SetupFloatingText(const std::string& text, platform::Vec3 pos, std::string_view sprite,
                                       Color textColor, float pause) {
    const platform::Quat rotation = CameraRotation();
    ObjectPooler* pooler = PoolerFor(ObjectType::FloatingText);
    if (!pooler) return;
    platform::GameObject* obj = pooler->GetObjectFromPool(ObjectType::FloatingText, pos, rotation);
    if (!obj) return;
    FloatingText* floatingText = obj->GetComponent<FloatingText>();
    if (!floatingText) {
        platform::Log::Error("The pooled object [{0}] has no FloatingText", obj->name());
        pooler->ReturnToPool(ObjectType::FloatingText, obj);
        return;
    }
    floatingText->SetupFloatingText(text, sprite, textColor, pause);
}
