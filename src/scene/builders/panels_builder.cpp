/*
 * Creates the two upgrade panel managers and hands each the template for the items it shows. Each
 * template wraps an authored layout template: it builds the elements into a root, then adds the
 * item component and binds its fields to those elements by name and widget type. The layout check
 * uses the same binding constants as the templates, so a name is written once for both.
 */
#include "scene/builders/panels_builder.h"

#include <span>
#include <string>

#include "platform/core/game_object.h"
#include "platform/io/json_error.h"
#include "platform/ui/ui_layout_builder.h"
#include "scene/builders/layout_checks.h"
#include "ui/upgrade_item.h"
#include "ui/upgrades_chapter_item.h"
#include "ui/upgrades_chapters_ui_manager.h"
#include "ui/upgrades_ui_manager.h"

namespace builders {

namespace {

using platform::UiBinding;

constexpr const char* kPanelsLayout = "panels";
// Names both the layout template and its root element, which is why the two root bindings below
// use it as well.
constexpr const char* kChapterTab = "ChapterTab";
constexpr const char* kUpgradeRow = "UpgradeRow";

// A tab: the root carries the button and the group opacity.
constexpr UiBinding<platform::UiCanvasGroup> kTabGroup{kChapterTab};
constexpr UiBinding<platform::UiButton> kTabButton{kChapterTab};
constexpr UiBinding<platform::UiImage> kChapterIcon{"ChapterIcon"};
constexpr UiBinding<platform::UiImage> kChapterBg{"ChapterBg"};

constexpr UiBinding<platform::UiImage> kUpgradeIcon{"UpgradeIcon"};
constexpr UiBinding<platform::UiImage> kUpgradeBg{"UpgradeBg"};
constexpr UiBinding<platform::UiImage> kUpgradeCurrencyIcon{"UpgradeCurrencyIcon"};
constexpr UiBinding<platform::UiText> kUpgradeNameText{"UpgradeNameText"};
constexpr UiBinding<platform::UiText> kUpgradeValueText{"UpgradeValueText"};
constexpr UiBinding<platform::UiText> kUpgradePriceText{"UpgradePriceText"};
constexpr UiBinding<platform::UiButton> kUpgradeButton{"UpgradeButton"};

// List here each binding that ChapterTabTemplate uses. One left out would not be checked at
// start-up, and a missing element would show only when a tab is built.
constexpr platform::UiBindingCheck kTabChecks[] = {
    kTabGroup.Check(),
    kTabButton.Check(),
    kChapterIcon.Check(),
    kChapterBg.Check(),
};
// The same rule holds for the row: these seven entries match the seven fields filled in
// UpgradeRowTemplate.
constexpr platform::UiBindingCheck kRowChecks[] = {
    kUpgradeIcon.Check(),     kUpgradeBg.Check(),        kUpgradeCurrencyIcon.Check(),
    kUpgradeNameText.Check(), kUpgradeValueText.Check(), kUpgradePriceText.Check(),
    kUpgradeButton.Check(),
};

platform::ObjectTemplate ChapterTabTemplate(const platform::UiLayouts& layouts) {
    // The authored template is held by value inside the new one, so the returned template carries
    // all it needs to build tabs later.
    platform::ObjectTemplate ui = platform::MakeUiTemplate(layouts, kChapterTab);
    return platform::ObjectTemplate(kChapterTab, [ui](platform::GameObject& root) {
        // The elements must be built before anything is bound, because the binding looks them up
        // under this root.
        ui.BuildInto(root);
        const platform::UiLayoutInstance tab({platform::Ref<platform::GameObject>(root)});
        UpgradesChapterItem& item = root.AddComponent<UpgradesChapterItem>();
        item.canvasGroup = tab.Bind(kTabGroup);
        item.selectButton = tab.Bind(kTabButton);
        item.chapterIcon = tab.Bind(kChapterIcon);
        item.bgIcon = tab.Bind(kChapterBg);
    });
}

platform::ObjectTemplate UpgradeRowTemplate(const platform::UiLayouts& layouts) {
    platform::ObjectTemplate ui = platform::MakeUiTemplate(layouts, kUpgradeRow);
    return platform::ObjectTemplate(kUpgradeRow, [ui](platform::GameObject& root) {
        ui.BuildInto(root);
        // The lookup covers this one row, so the same element names in other rows are not mixed up
        // with its own.
        const platform::UiLayoutInstance row({platform::Ref<platform::GameObject>(root)});
        UpgradeItem& item = root.AddComponent<UpgradeItem>();
        item.upgradeIcon = row.Bind(kUpgradeIcon);
        item.upgradeBg = row.Bind(kUpgradeBg);
        item.upgradeCurrencyIcon = row.Bind(kUpgradeCurrencyIcon);
        item.upgradeNameText = row.Bind(kUpgradeNameText);
        item.upgradeValueText = row.Bind(kUpgradeValueText);
        item.upgradePriceText = row.Bind(kUpgradePriceText);
        item.upgradeBtn = row.Bind(kUpgradeButton);
    });
}

}  // namespace

void CheckPanelsLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder) {
    // The layout itself is required first, since both template checks read from it.
    const platform::UiLayout& panels = RequireUiLayout(layouts, uiFolder, kPanelsLayout);
    CheckUiTemplate(panels, kChapterTab, kTabChecks);
    CheckUiTemplate(panels, kUpgradeRow, kRowChecks);
}

void BuildPanels(platform::Scene& scene, const GameContext& context,
                 platform::GameObject& managers) {
    // Reuses the UI object when another builder has already made it, so that the managers do not
    // end up under two objects with the same name.
    platform::GameObject* ui = managers.FindChild("UI");
    if (ui == nullptr) ui = &scene.CreateObject("UI", &managers);
    // The layouts must be loaded by now; the pointer is not checked.
    const platform::UiLayouts& layouts = *context.assets.uiLayouts;

    scene.CreateObject("UpgradesChaptersUIManager", ui)
        .AddComponent<UpgradesChaptersUIManager>()
        .chapterItemPref = ChapterTabTemplate(layouts);
    UpgradesUIManager& list =
        scene.CreateObject("UpgradesUIManager", ui).AddComponent<UpgradesUIManager>();
    // Rows are made from this template and not here, so no row exists when BuildPanels returns.
    list.upgradeItemPref = UpgradeRowTemplate(layouts);
    list.currencyIcons = context.assets.sceneSettings->currencyIcons;
}

}  // namespace builders
