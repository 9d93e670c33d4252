#pragma once
// MenuSectionSO: one tab of the menu's tab bar, authored in
// assets/menu_sections.json.

#include <string>

#include "ui/menu/menu_section_type.h"

struct MenuSectionSO {
    MenuSectionType menuSectionType = MenuSectionType::Locked;
    // Sprite name of the tab's icon; a locked tab shows none.
    std::string iconSprite;
};
