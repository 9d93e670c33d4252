/*
 * Pairs a currency type with its amount; an entry built from a type alone starts at 0.
 */
#pragma once

#include "game/currency_type.h"

struct CurrencyEntity {
    CurrencyEntity() = default;
    explicit CurrencyEntity(CurrencyType type) : currencyType(type) {}

    CurrencyType currencyType = CurrencyType::Exp;
    double value = 0.0;

    friend bool operator==(const CurrencyEntity&, const CurrencyEntity&) = default;
};
