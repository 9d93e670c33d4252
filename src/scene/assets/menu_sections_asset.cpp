/*
 * Turns the menu's JSON into a list of tabs in the array's order, stopping with an exception at
 * the first bad field. The loading function only parses the file and passes its root on, so both
 * entry points apply the same checks.
 */
#include "scene/assets/menu_sections_asset.h"

#include "platform/io/json_parse.h"

std::vector<MenuSectionSO> ReadMenuSections(const platform::JsonReader& reader) {
    platform::ExpectFields(reader, {"menuSections"});
    std::vector<MenuSectionSO> sections;
    const platform::ArrayLength length{.min = 1, .max = kMaxMenuSections};
    reader.RequiredArray("menuSections", length, [&sections](const platform::JsonReader& r) {
        platform::ExpectFields(r, {"menuSectionType", "iconSprite"});
        MenuSectionSO section;
        r.Required("menuSectionType", section.menuSectionType, kMenuSectionTypeTable);
        r.Required("iconSprite", section.iconSprite);
        // Only Locked may leave the icon empty: "" on a tab of another type fails here.
        if (section.menuSectionType != MenuSectionType::Locked && section.iconSprite.empty()) {
            r.Fail("iconSprite", "must name a sprite: the tab opens a section");
        }
        sections.push_back(section);
    });
    return sections;
}

std::vector<MenuSectionSO> LoadMenuSections(const std::filesystem::path& file) {
    const platform::JsonValue root = platform::json::LoadFile(file);
    return ReadMenuSections(platform::JsonReader(root, file.string()));
}
