#pragma once
// assets/menu_sections.json: the menu's tabs in tab order.
//
//   {"menuSections": [{"menuSectionType": 1, "iconSprite": "icon_menu_main"}, ...]}
//
// Types are the integers of MenuSectionType. A tab that opens a section
// needs an icon; a locked tab shows none, so its iconSprite may be empty.

#include <cstddef>
#include <filesystem>
#include <vector>

#include "platform/io/json_reader.h"
#include "ui/menu/menu_section_so.h"

// The bar is the screen's width; more tabs than this would be too narrow to press.
inline constexpr std::size_t kMaxMenuSections = 8;

std::vector<MenuSectionSO> ReadMenuSections(const platform::JsonReader& reader);
// Throws platform::JsonError naming the file, the field and the problem.
std::vector<MenuSectionSO> LoadMenuSections(const std::filesystem::path& file);
