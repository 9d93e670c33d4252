#pragma once
// The kinds of menu section a tab opens. Authored as their integer values.

#include <string>

#include "platform/io/enum_table.h"

enum class MenuSectionType : int {
    Locked = 0,
    Main = 1,
    PermanentUpgrades = 2,
};

inline constexpr auto kMenuSectionTypeTable = platform::MakeEnumTable<MenuSectionType>({
    {"Locked", MenuSectionType::Locked},
    {"Main", MenuSectionType::Main},
    {"PermanentUpgrades", MenuSectionType::PermanentUpgrades},
});

inline std::string ToString(MenuSectionType type) { return kMenuSectionTypeTable.ToString(type); }
