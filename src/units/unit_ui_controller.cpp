/*
 * Switches and fills the display above a unit, doing nothing where a reference is empty; a hit
 * shows it again only while the unit lives.
 */
#include "units/unit_ui_controller.h"

#include "ui/hp_bar_script.h"
#include "units/abstract_unit.h"

void UnitUIController::OnCreated() { abstractUnit = gameObject().GetComponent<AbstractUnit>(); }

void UnitUIController::ChangeActivity(bool flag) {
    if (uiObj) uiObj->SetActive(flag);
}

void UnitUIController::SetupHbBarFilling(float newValue) {
    if (hpBar) hpBar->ChangeValue(newValue);
}

platform::Routine UnitUIController::DamageTakenEffect() {
    if (abstractUnit && abstractUnit->IsAlive() && uiObj && !uiObj->activeSelf())
        uiObj->SetActive(true);
    co_return;
}
