#pragma once
// ZuvaController: the hero. His health, damage, regeneration, attack speed
// and range come from the upgrades; he keeps every enemy that entered his
// range, fights one at a time with bolts and turns to the nearest living one
// when a fight ends. His death ends the run.
//
// Ownership: the fighting loop and the animation controller sit on the
// hero's own object (fetched when created); the vehicle, the attack trigger
// and the range circle are authored references this component does not own.
// Targets are Refs to the enemies' IAttackable components, so an enemy whose
// object is gone reads empty and is dropped at the next fight's end.
//
// The hero reaches the upgrades, the HUD, the camera and the end of the run
// through their managers' instances; each is skipped when missing.

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "progression/upgrade_type.h"
#include "units/abstract_unit.h"

namespace platform {
class SpriteRenderer;
}

class UnitFightingController;
class ZuvaVehicleController;
class UnitAttackingTrigger;

class ZuvaController final : public AbstractUnit {
public:
    platform::Ref<UnitFightingController> unitFightingController;  // fetched when created
    platform::Ref<ZuvaVehicleController> zuvaVehicleController;    // authored
    platform::Ref<platform::GameObject> zuvaModel;                 // authored; no flow reads it
    platform::Ref<UnitAttackingTrigger> unitAttackingTrigger;      // authored
    platform::Ref<platform::SpriteRenderer> attackRangeCircle;     // authored; scale = attack range
    // The enemy of the current fight: a Ref to the component implementing IAttackable.
    platform::Ref<platform::Component> currentTarget;
    // Every enemy that entered the range and was not dropped, in entry order.
    std::vector<platform::Ref<platform::Component>> targets;

    // Entries of targets whose unit is alive, in order.
    std::vector<platform::Ref<platform::Component>> AliveTargets() const;

    // Once per run, after the run's upgrade levels exist: range from the
    // permanent upgrades on circle and trigger (both switched on), values,
    // full health, HUD, alive.
    void SetupParameters() override;
    // Health and damage (truncated to whole numbers) and regeneration from
    // the run's upgrades; hp is left alone. Starts the range smoothing.
    void UpdateValues();
    // Records a living target, and fights it unless the hero is dead, already
    // fighting, or the target is dead.
    void BeginFight(IAttackable& target) override;
    // The fight ended: a dead current target leaves the list; the nearest
    // living target (the earliest of equals) is fought next, else idle.
    void OnStoppedAttacking();
    // The AttackSpeed run value, read at every attack.
    float GetAttackSpeed() override;
    // The hero's damage (or health) from its upgrade value: whole numbers
    // only. The balance report reads it too.
    static float WholeValue(float upgradeValue);
    // The glow, then the HUD's health display.
    void OnDamageTaken() override;
    // Trigger off, Die animation, the vehicle's death, the end of the run
    // (started on the hero).
    void OnDeath() override;
    // Start on the hero. Moves circle, trigger and camera toward the
    // AttackRange run value, a step per frame, until within 0.05; a second
    // start while one runs ends at once.
    platform::Routine UpdateAttackCircleRange();
    bool isUpdateAttackRange() const { return _isUpdateAttackRange; }

protected:
    void OnCreated() override;

private:
    // One upgrade value at level application 0; -1 without the upgrades.
    static float UpgradeValue(UpgradeType upgradeType, bool isPermanent);
    // The unit an entry stands for, or nullptr (gone, or no unit).
    static AbstractUnit* UnitOf(const platform::Ref<platform::Component>& entry);
    // The trigger radius, the circle's scale and the camera framing, together.
    void ApplyAttackRange(float range);

    bool _isUpdateAttackRange = false;
};
