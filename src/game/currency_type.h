#pragma once
// The two currencies. Stored in the save file as their integer values.

#include <string>

#include "platform/io/enum_table.h"

enum class CurrencyType : int {
    Exp = 0,
    Gold = 1,
};

inline constexpr auto kCurrencyTypeTable = platform::MakeEnumTable<CurrencyType>({
    {"Exp", CurrencyType::Exp},
    {"Gold", CurrencyType::Gold},
});

inline std::string ToString(CurrencyType type) { return kCurrencyTypeTable.ToString(type); }
