/*
 * Compares sprite names in data that is already loaded with the sprite library, and throws at the
 * first unknown one. The layouts are walked first as trees, then the flat lists of the scene, menu
 * and upgrade data. The JSON path in an error is rebuilt from the position in the vector, so it
 * points at the right row only while the loaders keep the file's order and the field names here
 * match theirs.
 */
#include "scene/assets/sprite_names_check.h"

#include <fmt/format.h>

#include <string>
#include <variant>

#include "platform/io/json_error.h"

namespace {

// An empty name passes, so a field that must not be blank needs its own test in its loader.
void Check(const platform::SpriteLibrary& sprites, const std::string& name, const std::string& file,
           const std::string& path) {
    if (!name.empty() && !sprites.Has(name))
        throw platform::JsonError(file, path, "unknown sprite " + name);
}

// Goes depth first: a node's own images are checked before its children's.
void CheckNode(const platform::SpriteLibrary& sprites, const platform::UiLayout& layout,
               const platform::UiNodeData& node) {
    // The index counts widgets of all kinds, so an image that follows a text is reported as
    // widgets[1].
    for (std::size_t i = 0; i < node.widgets.size(); ++i) {
        if (const auto* image = std::get_if<platform::UiImageData>(&node.widgets[i]))
            Check(sprites, image->sprite, layout.source,
                  fmt::format("{}.widgets[{}].sprite", node.path, i));
    }
    for (const platform::UiNodeData& child : node.children) CheckNode(sprites, layout, child);
}

}  // namespace

void CheckSpriteNames(const GameAssets& assets, const std::filesystem::path& assetFolder) {
    const platform::SpriteLibrary& sprites = *assets.sprites;
    for (const platform::UiLayout* layout : assets.uiLayouts->All()) {
        for (const platform::UiNodeData& node : layout->elements) CheckNode(sprites, *layout, node);
        // Templates are kept apart from the elements, so they need a walk of their own.
        for (const platform::UiNodeData& node : layout->templates)
            CheckNode(sprites, *layout, node);
    }

    const std::string sceneFile = (assetFolder / "scene.json").string();
    const SceneSettings& settings = *assets.sceneSettings;
    Check(sprites, settings.effects.expSprite, sceneFile, "effects.expSprite");
    for (std::size_t i = 0; i < settings.currencyIcons.size(); ++i)
        Check(sprites, settings.currencyIcons[i].icon, sceneFile,
              fmt::format("currencyIcons[{}].icon", i));

    const std::string menuFile = (assetFolder / "menu_sections.json").string();
    const std::vector<MenuSectionSO>& sections = *assets.menuSectionsData;
    // A locked tab may have no icon, but a name it does give must still exist.
    for (std::size_t i = 0; i < sections.size(); ++i)
        Check(sprites, sections[i].iconSprite, menuFile,
              fmt::format("menuSections[{}].iconSprite", i));

    const std::string upgradesFile = (assetFolder / "upgrades.json").string();
    const UpgradeCatalogue& catalogue = *assets.upgradeCatalogue;
    for (std::size_t i = 0; i < catalogue.upgrades.size(); ++i)
        Check(sprites, catalogue.upgrades[i].upgradeIcon, upgradesFile,
              fmt::format("upgrades[{}].upgradeIcon", i));
    for (std::size_t i = 0; i < catalogue.chapters.size(); ++i) {
        const UpgradesChapterSO& chapter = catalogue.chapters[i];
        Check(sprites, chapter.chapterBgSprite, upgradesFile,
              fmt::format("chapters[{}].chapterBgSprite", i));
        Check(sprites, chapter.chapterIconSprite, upgradesFile,
              fmt::format("chapters[{}].chapterIconSprite", i));
        Check(sprites, chapter.upgradeBgSprite, upgradesFile,
              fmt::format("chapters[{}].upgradeBgSprite", i));
    }
}
