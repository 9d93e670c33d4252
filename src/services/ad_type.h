#pragma once
// AdType: why a rewarded ad is shown; it names the ad in the log.

#include <string>

#include "platform/io/enum_table.h"

enum class AdType : int { BonusGold = 0 };

inline constexpr auto kAdTypeTable =
    platform::MakeEnumTable<AdType>({{"BonusGold", AdType::BonusGold}});

inline std::string ToString(AdType type) { return kAdTypeTable.ToString(type); }
