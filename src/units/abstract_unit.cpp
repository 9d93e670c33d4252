#include "units/abstract_unit.h"

#include <algorithm>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/time/time.h"
#include "ui/game_ui_controller.h"
#include "ui/hp_bar_script.h"
#include "units/hsv_color.h"
#include "units/unit_ui_controller.h"

namespace {

platform::Color4 Blend(platform::Color4 from, platform::Color4 to, float fraction) {
    return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}

}  // namespace

void AbstractUnit::OnActivated() {
    // Capturing only `this` keeps each listener inside std::function's own
    // storage, so a hit never allocates.
    if (unitUIController) {
        damageTaken.Add([this](float) {
            UnitUIController* display = unitUIController.Get();
            if (display && display->IsActive()) display->StartRoutine(display->DamageTakenEffect());
        });
    }
    damageTaken.Add([this](float) {
        // An earlier listener may have destroyed the unit during this hit.
        if (platform::Object::IsAlive()) OnDamageTaken();
    });
}

platform::Vec3 AbstractUnit::ChestPos() const {
    const float offset = unitProps ? unitProps->chestHeightOffset : 0.0f;
    return transform().Position() + platform::kUp * offset;
}

void AbstractUnit::StartRoutineIfActive(platform::Routine routine) {
    // An inactive or destroyed unit runs no routines; starting one would only warn.
    if (IsActive()) StartRoutine(std::move(routine));
}

void AbstractUnit::TakeDamage(float amount) {
    if (!isAlive) return;
    hp = std::max(hp - amount, 0.0f);
    // Whether the hit kills is settled before regeneration starts: its first
    // step runs at once and would lift a unit at 0 back above it, so a hit
    // from full health could never kill a regenerating unit.
    const bool killed = hp == 0.0f;
    if (!killed) StartRoutineIfActive(RegenerateHp());
    if (killed) {
        isAlive = false;
        OnDeath();
        dead.Invoke();
        dead.RemoveAll();
    }
    damageTaken.Invoke(amount);
    if (!isAlive) return;
    if (UnitUIController* display = unitUIController.Get()) {
        if (display->uiObj) display->uiObj->SetActive(true);
        // A unit authored without maximum health shows an empty bar, not NaN.
        if (display->hpBar) display->hpBar->ChangeValue(initialHp > 0.0f ? hp / initialHp : 0.0f);
    }
}

platform::Routine AbstractUnit::RegenerateHp() {
    if (_isRegeneratingHp || !unitProps || !unitProps->canRegenerateHp) co_return;
    _isRegeneratingHp = true;
    // Clears the flag however the routine ends, also when the unit is
    // deactivated mid-way, so a later hit can start regeneration again.
    struct RunningMark {
        bool& flag;
        ~RunningMark() { flag = false; }
    } mark{_isRegeneratingHp};

    while (hp < initialHp) {
        if (!isAlive) co_return;
        if (GameUIController::instance) GameUIController::instance->UpdateHpBar(*this);
        hp += hpRegeneratingSpeed * platform::Time::deltaTime();
        co_await platform::Wait::NextFrame();
    }
    if (isAlive) hp = initialHp;
}

void AbstractUnit::OnDamageTaken() {
    if (!unitProps || !unitProps->hasDamageEffect) return;
    for (const platform::Ref<platform::MeshRenderer>& renderer : meshRenderers) {
        if (renderer) StartRoutineIfActive(DamageGlow(renderer));
    }
}

platform::Routine AbstractUnit::DamageGlow(platform::Ref<platform::MeshRenderer> renderer) {
    // The glow keeps the colour's hue and saturation and runs its value from 0 to 1.
    HsvColor hsv = RgbToHsv(kDamageGlowColor);
    hsv.v = 1.0f;
    const platform::Color4 lit = HsvToRgb(hsv);
    hsv.v = 0.0f;
    const platform::Color4 dark = HsvToRgb(hsv);

    float elapsed = 0.0f;
    while (elapsed < kGlowRiseSeconds) {
        if (!renderer) co_return;
        renderer->SetColor(kEmissionColorProperty, Blend(dark, lit, elapsed / kGlowRiseSeconds));
        elapsed += platform::Time::deltaTime();
        co_await platform::Wait::NextFrame();
    }
    elapsed = 0.0f;
    while (elapsed < kGlowFallSeconds) {
        if (!renderer) co_return;
        renderer->SetColor(kEmissionColorProperty, Blend(lit, dark, elapsed / kGlowFallSeconds));
        elapsed += platform::Time::deltaTime();
        co_await platform::Wait::NextFrame();
    }
}
