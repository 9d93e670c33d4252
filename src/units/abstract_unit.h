#pragma once
// AbstractUnit: the common base of every fighting character (the hero and
// each monster). It holds health, damage and regeneration, takes hits, dies,
// regenerates over game time and makes its meshes glow when hit. The
// concrete units fill in set-up, starting a fight, death and attack speed.
//
// Sections: fields · abstract slots · operations · glow.
//
// Ownership: unitProps is the shared authored asset of the unit's kind; the
// renderers, the overhead display and the animation controller are authored
// references into the unit's own tree (Ref: a destroyed one is skipped).
//
// Name clash: IsAlive() here is the unit's life (isAlive, cleared by a
// killing hit), hiding platform::Object::IsAlive (the engine object's
// liveness). Check the engine object through a platform::Ref.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "platform/render_state/color4.h"
#include "platform/routine/routine.h"
#include "units/i_attackable.h"
#include "units/props/unit_props_so.h"
#include "units/props/unit_type.h"

namespace platform {
class MeshRenderer;
}

class UnitUIController;
class CharacterAnimationController;

class AbstractUnit : public platform::Component, public IAttackable {
public:
    // Material colour property the glow writes.
    static constexpr const char* kEmissionColorProperty = "_EmissionColor";
    // The fixed glow colour (RGBA), not taken from the balance data.
    static constexpr platform::Color4 kDamageGlowColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr float kGlowRiseSeconds = 0.2f;
    static constexpr float kGlowFallSeconds = 0.1f;

    // --- fields ---
    float hp = 0.0f;                 // never below 0
    float initialHp = 0.0f;          // regeneration stops here
    float damage = 0.0f;             // base damage of one hit
    float targetAttackRange = 0.0f;  // no flow reads or writes it
    UnitType unitType = UnitType::Zuva;
    std::shared_ptr<const UnitPropsSO> unitProps;
    // The meshes that glow when the unit is hit.
    std::vector<platform::Ref<platform::MeshRenderer>> meshRenderers;
    // The authored sound source is not kept: no flow plays it and the engine has no audio.
    platform::Ref<UnitUIController> unitUIController;  // may be empty
    platform::Ref<CharacterAnimationController> characterAnimatorController;
    // After every accepted hit, with the hit's amount (also the killing one).
    platform::Event<float> damageTaken;
    // Once, when health reaches 0; its listeners are then all removed.
    platform::Event<> dead;
    bool isAlive = false;
    float hpRegeneratingSpeed = 0.0f;  // health per second of game time

    // --- abstract slots ---
    // Prepares the unit for play and sets isAlive.
    virtual void SetupParameters() = 0;
    // An enemy entered the unit's attack range.
    virtual void BeginFight(IAttackable& iAttackable) = 0;
    // The unit's own reaction to dying; runs inside the killing hit, before dead.
    virtual void OnDeath() = 0;
    // Attacks per second.
    virtual float GetAttackSpeed() = 0;
    AbstractUnit* GetAbstractUnit() override { return this; }
    // Base: the damage glow. Runs on every damageTaken.
    virtual void OnDamageTaken();

    // --- operations ---
    // Position + world up × unitProps.chestHeightOffset: where bolts aim and coins fly.
    platform::Vec3 ChestPos() const;
    // One hit: ignored on a dead unit; hp = max(hp − amount, 0); regeneration
    // started; at 0 the unit dies (OnDeath, dead, dead's listeners removed);
    // damageTaken raised; a surviving unit's overhead display shown and its
    // bar set to hp / initialHp.
    void TakeDamage(float amount);
    // The regeneration routine; start it on this unit. At most one runs; it
    // ends at exactly initialHp, or at death where health stays.
    platform::Routine RegenerateHp();
    void ChangeAliveness(bool newValue) { isAlive = newValue; }
    bool IsAlive() const { return isAlive; }
    bool isRegeneratingHp() const { return _isRegeneratingHp; }

    // --- glow ---
    // One glow on one renderer: 0.2 s from dark to lit, 0.1 s back.
    platform::Routine DamageGlow(platform::Ref<platform::MeshRenderer> renderer);

protected:
    AbstractUnit() = default;

    // Adds the damageTaken listeners (overhead display, OnDamageTaken) at
    // every activation; they are never removed. Subclasses that override call this.
    void OnActivated() override;

private:
    void StartRoutineIfActive(platform::Routine routine);

    bool _isRegeneratingHp = false;
};
