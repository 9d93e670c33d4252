#pragma once
// UnitUIController: the display above a unit (a health bar in a scene object
// that is switched on and off as a whole). The unit switches it on and
// updates the bar when hit; the monster set-up may hide it until the first
// hit; a dead monster hides it.
//
// Ownership: uiObj and hpBar are authored references into the unit's own
// tree; this component owns neither and skips one that reads empty.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

class AbstractUnit;
class HpBarScript;

class UnitUIController final : public platform::Component {
public:
    // The unit on the same object; fetched when created.
    platform::Ref<AbstractUnit> abstractUnit;
    platform::Ref<platform::GameObject> uiObj;
    platform::Ref<HpBarScript> hpBar;

    void ChangeActivity(bool flag);
    // Gives the bar a new fill fraction (0 to 1).
    void SetupHbBarFilling(float newValue);
    // Shows a hidden display for a unit that is still alive. Started on this
    // component by the unit on every damageTaken; it has no waits.
    platform::Routine DamageTakenEffect();

protected:
    void OnCreated() override;

private:
    [[maybe_unused]] bool _isDamageTakenEffect = false;  // no flow reads or writes it
};
