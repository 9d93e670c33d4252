#pragma once
// CurrencyText: one currency bar, the texts that all show the amount of one
// currency (several texts show it in several places). A plain record held in
// UIManager's list.

#include <vector>

#include "game/currency_type.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_text.h"

struct CurrencyText {
    CurrencyType currencyType = CurrencyType::Exp;
    std::vector<platform::Ref<platform::UiText>> textObjects;
};
