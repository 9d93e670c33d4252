#pragma once
// Weapon: marks a weapon model and its shooting point. No flow reads it;
// bolts leave from RangeUnitFighting::weaponHolder.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class Weapon final : public platform::Component {
public:
    platform::Ref<platform::GameObject> shootingPoint;  // authored
};
