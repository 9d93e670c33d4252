/*
 * SetupItem stores the tab's data and settles its fixed look; ChangeSelection and UpdateSection
 * then refresh the background and the badge. UpdateSection goes by the stored type, so SetupItem
 * has to run first. Widgets whose reference reads empty are skipped.
 */
#include "ui/menu/menu_section_item.h"

#include "game/currency_type.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "progression/upgrades_manager.h"
#include "ui/menu/menu_ui_controller.h"

void MenuSectionItem::SetupItem(const MenuSectionSO& menuSectionSO) {
    menuSectionSo = menuSectionSO;
    // Hidden until UpdateSection finds something to show.
    if (platform::GameObject* badge = alertObj.Get()) badge->SetActive(false);
    const bool locked = menuSectionSo.menuSectionType == MenuSectionType::Locked;
    if (platform::GameObject* padlock = lockObj.Get()) padlock->SetActive(locked);
    if (!locked) {
        if (platform::UiImage* icon = iconImage.Get()) icon->sprite = menuSectionSo.iconSprite;
        return;
    }
    // Locking is one-way: the unlocked path above reactivates neither the icon nor the button, so
    // an item set up as locked stays that way.
    if (platform::UiImage* icon = iconImage.Get()) icon->gameObject().SetActive(false);
    if (platform::UiButton* button = selectBtn.Get()) button->interactable = false;
}

void MenuSectionItem::ChangeSelection(bool status) {
    platform::UiImage* background = bgImage.Get();
    if (background == nullptr || MenuUIController::instance == nullptr) return;
    const std::string& sprite = status ? MenuUIController::instance->menuSectionItemActiveSprite
                                       : MenuUIController::instance->menuSectionItemInactiveSprite;
    // Written only when it changes, so a refresh allocates nothing.
    if (background->sprite != sprite) background->sprite = sprite;
}

void MenuSectionItem::UpdateSection() {
    if (menuSectionSo.menuSectionType != MenuSectionType::PermanentUpgrades) return;
    platform::GameObject* badge = alertObj.Get();
    if (badge == nullptr || UpgradesManager::instance == nullptr) return;
    // Written both ways, so the badge also disappears once no Gold upgrade is available.
    badge->SetActive(UpgradesManager::instance->IsSpecificUpgradeAvailable(CurrencyType::Gold));
}
