#pragma once
// ZuvaVehicleBody: sits on the vehicle's collider objects and stands for the
// hero, so that a monster touching the vehicle fights the hero.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "units/i_attackable.h"

class ZuvaController;

class ZuvaVehicleBody final : public platform::Component, public IAttackable {
public:
    platform::Ref<ZuvaController> zuvaController;  // authored

    // The hero; nullptr once he is gone (or was never authored).
    AbstractUnit* GetAbstractUnit() override;
};
