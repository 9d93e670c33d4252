/*
 * Builds the main menu and the templates for its tabs and sections. The fixed parts, such as the
 * gold bar and the two holders, come straight from the layout, while tabs and sections are handed
 * to their controllers as templates to be built later. Each template first builds its UI, then
 * binds elements by name and fills in a component on the root. CheckMenuLayout covers the layout
 * and all three templates and must pass before BuildMenu runs.
 */
#include "scene/builders/menu_builder.h"

#include <span>
#include <string>

#include "platform/io/json_error.h"
#include "platform/ui/ui_layout_builder.h"
#include "scene/builders/layout_checks.h"
#include "scene/builders/ui_manager_builder.h"
#include "ui/menu/main_menu_section.h"
#include "ui/menu/menu_manager.h"
#include "ui/menu/menu_section_item.h"
#include "ui/menu/menu_sections_controller.h"
#include "ui/menu/menu_ui_controller.h"
#include "ui/menu/permanent_upgrades_menu_section.h"

namespace builders {

namespace {

using platform::UiBinding;

constexpr const char* kMenuLayout = "menu";

constexpr UiBinding<platform::UiElement> kMenuPart{"MenuPart"};
// The gold bar and its text are checked with the rest of the menu, although BuildMenu itself does
// not bind them.
constexpr UiBinding<platform::UiElement> kOverallGoldBar{"OverallGoldBar"};
constexpr UiBinding<platform::UiText> kOverallGoldText{"OverallGoldText"};
constexpr UiBinding<platform::UiLayoutGroup> kMenuSectionsItemsHolder{"MenuSectionsItemsHolder"};
constexpr UiBinding<platform::UiElement> kMenuSectionsHolder{"MenuSectionsHolder"};

// The settings button is also required in this layout, though its binding is declared elsewhere
// and is not used in BuildMenu.
constexpr platform::UiBindingCheck kMenuChecks[] = {
    kMenuPart.Check(),           kOverallGoldBar.Check(),
    kOverallGoldText.Check(),    kMenuSectionsItemsHolder.Check(),
    kMenuSectionsHolder.Check(), kSettingsButton.Check(),
};

// One tab, template MenuTab: the background and the button on its root.
constexpr const char* kMenuTabTemplate = "MenuTab";
// This binding and the next share one name and differ in widget type, so the template's root must
// carry both an image and a button.
constexpr UiBinding<platform::UiImage> kTabBackground{"MenuTab"};
constexpr UiBinding<platform::UiButton> kTabButton{"MenuTab"};
constexpr UiBinding<platform::UiImage> kTabIcon{"MenuTabIcon"};
constexpr UiBinding<platform::UiElement> kTabBadge{"Badge"};
constexpr UiBinding<platform::UiElement> kTabLock{"MenuTabLock"};
constexpr platform::UiBindingCheck kMenuTabChecks[] = {kTabBackground.Check(), kTabButton.Check(),
                                                       kTabIcon.Check(), kTabBadge.Check(),
                                                       kTabLock.Check()};

// The template name serves three purposes: finding the template in the layout, checking it, and
// naming the ObjectTemplate made from it.
constexpr const char* kMainSectionTemplate = "MainSection";
constexpr UiBinding<platform::UiButton> kPlayButton{"PlayButton"};
constexpr UiBinding<platform::UiText> kChapterLabelText{"MainChapterLabelText"};
constexpr UiBinding<platform::UiText> kChapterNameText{"MainChapterNameText"};
constexpr UiBinding<platform::UiText> kLevelText{"MainLevelText"};
constexpr platform::UiBindingCheck kMainSectionChecks[] = {
    kPlayButton.Check(), kChapterLabelText.Check(), kChapterNameText.Check(), kLevelText.Check()};

constexpr const char* kPermanentSectionTemplate = "PermanentUpgradesSection";
constexpr UiBinding<platform::UiElement> kPermanentChaptersHolder{"PermanentChaptersHolder"};
constexpr UiBinding<platform::UiElement> kPermanentUpgradesHolder{"PermanentUpgradesHolder"};
// The template checks are kept in separate lists because each one is run against its own root, not
// against the menu's elements.
constexpr platform::UiBindingCheck kPermanentSectionChecks[] = {kPermanentChaptersHolder.Check(),
                                                                kPermanentUpgradesHolder.Check()};

// The sprites are passed on by name; nothing in this builder checks that they exist.
constexpr const char* kTabActiveSprite = "menu_tab_active";
constexpr const char* kTabInactiveSprite = "menu_tab_inactive";

// The tab template, with its MenuSectionItem wired; the root is renamed for
// its type once set up, so every tab reads MenuTab_<type>.
platform::ObjectTemplate MenuTabTemplate(const platform::UiLayouts& layouts) {
    // The UI template is made once and captured by value, so each tab can be built after this
    // function has returned.
    platform::ObjectTemplate ui = platform::MakeUiTemplate(layouts, kMenuTabTemplate);
    return platform::ObjectTemplate(kMenuTabTemplate, [ui](platform::GameObject& root) {
        // The elements must be built before they can be bound, so this call comes first.
        ui.BuildInto(root);
        // The instance wraps the single root, which allows the same typed Bind calls as for a
        // whole layout.
        const platform::UiLayoutInstance tab({platform::Ref<platform::GameObject>(root)});
        MenuSectionItem& item = root.AddComponent<MenuSectionItem>();
        // The background is found under the root's own name, MenuTab, so the root must still have
        // that name here. Renaming it earlier would break this lookup and the one for the button.
        item.bgImage = tab.Bind(kTabBackground);
        item.iconImage = tab.Bind(kTabIcon);
        item.selectBtn = tab.Bind(kTabButton);
        // Badge and lock are stored as game objects, so the item can handle them as whole objects
        // rather than as widgets.
        item.alertObj = tab.Bind(kTabBadge)->gameObject();
        item.lockObj = tab.Bind(kTabLock)->gameObject();
    });
}

// The first entry of the wanted type wins, and later duplicates are ignored. Without a match the
// result holds the type and nothing else: asking for PermanentUpgrades in a list with only Main
// gives a record of type PermanentUpgrades with its other data left at defaults. A section
// therefore gets a template even when the data has no tab for it.
MenuSectionSO SectionData(MenuSectionType type, const std::vector<MenuSectionSO>& tabs) {
    for (const MenuSectionSO& tab : tabs) {
        if (tab.menuSectionType == type) return tab;
    }
    return MenuSectionSO{type, {}};
}

// Pairs each section's template with its data, main section first. A new section type needs a
// template name, bindings, a check in CheckMenuLayout and another entry here.
std::vector<MenuSectionPrefab> SectionTemplates(const platform::UiLayouts& layouts,
                                                const std::vector<MenuSectionSO>& tabs) {
    platform::ObjectTemplate mainUi = platform::MakeUiTemplate(layouts, kMainSectionTemplate);
    platform::ObjectTemplate permanentUi =
        platform::MakeUiTemplate(layouts, kPermanentSectionTemplate);
    std::vector<MenuSectionPrefab> prefabs;
    // The data is looked up now and stored with the template, so later changes to the tabs list do
    // not reach it.
    prefabs.push_back(MenuSectionPrefab{
        platform::ObjectTemplate(
            kMainSectionTemplate,
            [mainUi](platform::GameObject& root) {
                // As with the tabs, the UI is built into the root before the bindings are resolved
                // and the component's fields are set.
                mainUi.BuildInto(root);
                const platform::UiLayoutInstance ui({platform::Ref<platform::GameObject>(root)});
                MainMenuSection& section = root.AddComponent<MainMenuSection>();
                section.playButton = ui.Bind(kPlayButton);
                section.currentChapterLabelText = ui.Bind(kChapterLabelText);
                section.currentChapterNameText = ui.Bind(kChapterNameText);
                section.currentLevelText = ui.Bind(kLevelText);
            }),
        SectionData(MenuSectionType::Main, tabs)});
    prefabs.push_back(MenuSectionPrefab{
        platform::ObjectTemplate(
            kPermanentSectionTemplate,
            [permanentUi](platform::GameObject& root) {
                permanentUi.BuildInto(root);
                const platform::UiLayoutInstance ui({platform::Ref<platform::GameObject>(root)});
                PermanentUpgradesMenuSection& section =
                    root.AddComponent<PermanentUpgradesMenuSection>();
                // This section takes the two holders as objects; what goes into them is not part
                // of the template's wiring.
                section.upgradesChaptersHolder = ui.Bind(kPermanentChaptersHolder)->gameObject();
                section.upgradesHolder = ui.Bind(kPermanentUpgradesHolder)->gameObject();
            }),
        SectionData(MenuSectionType::PermanentUpgrades, tabs)});
    return prefabs;
}

}  // namespace

void CheckMenuLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder) {
    const platform::UiLayout& menu = RequireUiLayout(layouts, uiFolder, kMenuLayout);
    platform::CheckUiBindings(menu, menu.elements, kMenuChecks);
    // The templates are checked after the layout's own elements and in a fixed order, so with
    // several problems the first one found is the one reported.
    CheckUiTemplate(menu, kMenuTabTemplate, kMenuTabChecks);
    CheckUiTemplate(menu, kMainSectionTemplate, kMainSectionChecks);
    CheckUiTemplate(menu, kPermanentSectionTemplate, kPermanentSectionChecks);
}

platform::GameObject& BuildMenu(platform::Scene& scene, const GameContext& context,
                                platform::GameObject& canvas) {
    // Checked when the assets loaded (CheckMenuLayout).
    const platform::UiLayouts& layouts = *context.assets.uiLayouts;
    const platform::UiLayout& layout = *layouts.Find(kMenuLayout);
    const platform::UiLayoutInstance ui = platform::BuildUiLayout(scene, layout, &canvas);
    // The part is bound first because it is the value returned; the controllers below are created
    // outside it.
    platform::GameObject& part = ui.Bind(kMenuPart)->gameObject();

    // The three menu controllers become children of this managers object, not of the menu part.
    platform::GameObject& managers = UiManagersObject(scene);
    MenuManager& menuManager =
        scene.CreateObject("MenuManager", &managers).AddComponent<MenuManager>();
    // The manager gets the same section data that is dereferenced below for the templates, so it
    // must be loaded by now.
    menuManager.menuSectionsData = context.assets.menuSectionsData;

    MenuSectionsController& sections = scene.CreateObject("MenuSectionsController", &managers)
                                           .AddComponent<MenuSectionsController>();
    // Sections and tabs have separate holders in the layout; this one is for the sections, and the
    // one for the tabs goes to MenuUIController.
    sections.menuSectionsHolder = ui.Bind(kMenuSectionsHolder)->gameObject();
    sections.menuSectionsPrefabs = SectionTemplates(layouts, *context.assets.menuSectionsData);

    MenuUIController& tabs =
        scene.CreateObject("MenuUIController", &managers).AddComponent<MenuUIController>();
    tabs.menuSectionItemPrefab = MenuTabTemplate(layouts);
    // The binding asks for a layout group, so the start-up check makes sure that the tabs' holder
    // can arrange its children.
    tabs.menuSectionsItemsHolder = ui.Bind(kMenuSectionsItemsHolder)->gameObject();
    tabs.menuSectionItemActiveSprite = kTabActiveSprite;
    tabs.menuSectionItemInactiveSprite = kTabInactiveSprite;
    return part;
}

}  // namespace builders
