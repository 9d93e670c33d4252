#pragma once
// CurrencyIcon: the sprite an upgrade row shows beside its price, one record
// per currency (authored in assets/scene.json).

#include <string>

#include "game/currency_type.h"

struct CurrencyIcon {
    CurrencyType currencyType = CurrencyType::Exp;
    std::string icon;  // sprite name
};
