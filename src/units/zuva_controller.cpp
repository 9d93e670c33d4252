#include "units/zuva_controller.h"

// Sections: set-up and values · fights · death · range smoothing.

#include <algorithm>
#include <cmath>

#include "effects/camera_controller.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render_state/sprite_renderer.h"
#include "platform/time/time.h"
#include "progression/upgrades_manager.h"
#include "ui/game_ui_controller.h"
#include "units/character_animation_controller.h"
#include "units/i_attackable.h"
#include "units/unit_attacking_trigger.h"
#include "units/unit_fighting_controller.h"
#include "units/zuva_vehicle_controller.h"

namespace {

// Closer than this to the target range, the smoothing stops.
constexpr float kRangeSettleDistance = 0.05f;

}  // namespace

void ZuvaController::OnCreated() {
    unitFightingController = gameObject().GetComponent<UnitFightingController>();
    characterAnimatorController = gameObject().GetComponent<CharacterAnimationController>();
    targets.clear();
}

// --- set-up and values ---

float ZuvaController::UpgradeValue(UpgradeType upgradeType, bool isPermanent) {
    // A bare scene without the upgrades reads like a missing upgrade.
    if (!UpgradesManager::instance) return -1.0f;
    return UpgradesManager::instance->GetUpgradeValue(upgradeType, UpgradeValueType::UpgradeValue,
                                                      isPermanent, 0);
}

void ZuvaController::SetupParameters() {
    const float range = UpgradeValue(UpgradeType::AttackRange, true);
    if (platform::SpriteRenderer* circle = attackRangeCircle.Get()) {
        circle->transform().SetLocalScale(platform::Vec3{range});
        circle->gameObject().SetActive(true);
    }
    if (UnitAttackingTrigger* trigger = unitAttackingTrigger.Get()) {
        trigger->gameObject().SetActive(true);
        trigger->SetupTriggerRadius(range);
    }
    UpdateValues();
    hp = initialHp;
    if (GameUIController::instance) GameUIController::instance->UpdateHpBar(*this);
    isAlive = true;
}

void ZuvaController::UpdateValues() {
    initialHp = WholeValue(UpgradeValue(UpgradeType::Health, false));
    damage = WholeValue(UpgradeValue(UpgradeType::Damage, false));
    hpRegeneratingSpeed = UpgradeValue(UpgradeType::HealthRegeneration, false);
    // An inactive hero runs no routines; his range is taken at the next set-up.
    if (IsActive()) StartRoutine(UpdateAttackCircleRange());
}

float ZuvaController::WholeValue(float upgradeValue) { return std::trunc(upgradeValue); }

float ZuvaController::GetAttackSpeed() { return UpgradeValue(UpgradeType::AttackSpeed, false); }

void ZuvaController::OnDamageTaken() {
    AbstractUnit::OnDamageTaken();
    if (GameUIController::instance) GameUIController::instance->UpdateHpBar(*this);
}

// --- fights ---

AbstractUnit* ZuvaController::UnitOf(const platform::Ref<platform::Component>& entry) {
    auto* attackable = dynamic_cast<IAttackable*>(entry.Get());
    return attackable ? attackable->GetAbstractUnit() : nullptr;
}

std::vector<platform::Ref<platform::Component>> ZuvaController::AliveTargets() const {
    std::vector<platform::Ref<platform::Component>> alive;
    for (const platform::Ref<platform::Component>& entry : targets) {
        const AbstractUnit* unit = UnitOf(entry);
        if (unit && unit->IsAlive()) alive.push_back(entry);
    }
    return alive;
}

void ZuvaController::BeginFight(IAttackable& target) {
    auto* component = dynamic_cast<platform::Component*>(&target);
    AbstractUnit* unit = target.GetAbstractUnit();
    // An attackable that stands for no unit (its hero gone) is nothing to fight.
    if (!component || !unit) return;

    const platform::Ref<platform::Component> entry = component;
    const bool listed = std::find(targets.begin(), targets.end(), entry) != targets.end();
    if (!listed && unit->IsAlive()) targets.push_back(entry);

    UnitFightingController* fighting = unitFightingController.Get();
    if (!IsAlive() || !fighting || fighting->isFighting || !unit->IsAlive()) return;

    currentTarget = entry;
    fighting->SetupFightTarget(target);
    // A Ref, not `this`: the listeners sit on another component's events.
    // Both fit std::function's inline storage, so a fight start does not allocate for them.
    const platform::Ref<ZuvaController> self = this;
    fighting->stoppedAttacking.RemoveAll();
    fighting->stoppedAttacking.Add([self] {
        if (ZuvaController* hero = self.Get()) hero->OnStoppedAttacking();
    });
    fighting->beginSingleAttack.RemoveAll();
    fighting->beginSingleAttack.Add([self] {
        ZuvaController* hero = self.Get();
        if (!hero) return;
        if (CharacterAnimationController* animation = hero->characterAnimatorController.Get()) {
            animation->ChangeAnimation(AnimationType::Attack);
        }
    });
}

void ZuvaController::OnStoppedAttacking() {
    const AbstractUnit* current = UnitOf(currentTarget);
    const bool currentDead = !current || !current->IsAlive();
    // Only the current target leaves for dying; other dead entries stay and
    // are skipped. Entries whose objects are gone name nothing any more, so
    // they go too: over a long run the list would otherwise only grow.
    std::erase_if(targets, [&](const platform::Ref<platform::Component>& entry) {
        return !entry || (currentDead && entry == currentTarget);
    });
    if (!IsAlive()) return;

    // The first of the nearest wins, as a stable sort by distance would
    // give; a scan keeps the fight's end free of allocations.
    const platform::Vec3 own = transform().Position();
    IAttackable* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const platform::Ref<platform::Component>& entry : targets) {
        AbstractUnit* unit = UnitOf(entry);
        if (!unit || !unit->IsAlive()) continue;
        const float distance = glm::length(unit->transform().Position() - own);
        if (!nearest || distance < nearestDistance) {
            nearest = dynamic_cast<IAttackable*>(entry.Get());
            nearestDistance = distance;
        }
    }

    if (!nearest) {
        if (UnitAttackingTrigger* trigger = unitAttackingTrigger.Get())
            trigger->gameObject().SetActive(true);
        if (CharacterAnimationController* animation = characterAnimatorController.Get()) {
            animation->ChangeAnimation(AnimationType::Idle);
        }
        return;
    }
    BeginFight(*nearest);
}

// --- death ---

void ZuvaController::OnDeath() {
    if (UnitAttackingTrigger* trigger = unitAttackingTrigger.Get())
        trigger->gameObject().SetActive(false);
    if (CharacterAnimationController* animation = characterAnimatorController.Get()) {
        animation->ChangeAnimation(AnimationType::Die);
    }
    if (ZuvaVehicleController* vehicle = zuvaVehicleController.Get()) vehicle->DieAnim();
    if (!LevelsController::instance) {
        platform::Log::Error("There is no levels controller to end the run");
        return;
    }
    // A hero who cannot host routines leaves it to the levels controller, so
    // the run still ends.
    platform::Component& host =
        IsActive() ? static_cast<platform::Component&>(*this) : *LevelsController::instance;
    host.StartRoutine(LevelsController::instance->EndLevels());
}

// --- range smoothing ---

void ZuvaController::ApplyAttackRange(float range) {
    if (UnitAttackingTrigger* trigger = unitAttackingTrigger.Get())
        trigger->SetupTriggerRadius(range);
    if (platform::SpriteRenderer* circle = attackRangeCircle.Get()) {
        circle->transform().SetLocalScale(platform::Vec3{range});
    }
    CameraController* camera =
        LevelsController::instance ? LevelsController::instance->cameraController.Get() : nullptr;
    if (camera) camera->SetupOrthoSize(range);
}

platform::Routine ZuvaController::UpdateAttackCircleRange() {
    if (_isUpdateAttackRange) co_return;
    _isUpdateAttackRange = true;
    // Clears the flag however the routine ends, also when the hero is
    // deactivated mid-way, so a later purchase can smooth again.
    struct RunningMark {
        bool& flag;
        ~RunningMark() { flag = false; }
    } mark{_isUpdateAttackRange};

    platform::SpriteRenderer* circle = attackRangeCircle.Get();
    if (!circle) {
        platform::Log::Warning("Hero [{0}] has no attack range circle; his range is not smoothed",
                               gameObject().name());
        co_return;
    }
    float current = circle->transform().LocalScale().x;
    const float target = UpgradeValue(UpgradeType::AttackRange, false);
    const float smoothness =
        GameManager::instance && GameManager::instance->gameProperties
            ? GameManager::instance->gameProperties->attackRangeChangeSmoothness
            : 0.0f;
    if (!(smoothness > 0.0f)) {
        // Without a rate the range would never arrive: it is set at once.
        if (std::abs(target - current) > kRangeSettleDistance) {
            platform::Log::Warning(
                "The attack range change smoothness is {0}; the range is set at once", smoothness);
            ApplyAttackRange(target);
        }
        co_return;
    }

    while (std::abs(target - current) > kRangeSettleDistance) {
        current +=
            (target - current) * std::clamp(smoothness * platform::Time::deltaTime(), 0.0f, 1.0f);
        ApplyAttackRange(current);
        co_await platform::Wait::NextFrame();
    }
}
