#pragma once
// The two currencies. Stored in the save file as their integer values.

#include <array>
#include <string_view>

enum class CurrencyType : int {
    Exp = 0,
    Gold = 1,
};

inline constexpr std::array<CurrencyType, 2> kAllCurrencyTypes{CurrencyType::Exp,
                                                               CurrencyType::Gold};

constexpr std::string_view ToString(CurrencyType type) {
    switch (type) {
        case CurrencyType::Exp: return "Exp";
        case CurrencyType::Gold: return "Gold";
    }
    return "Unknown";
}
