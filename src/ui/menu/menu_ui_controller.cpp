/*
 * Builds the menu's tabs from MenuManager's list and turns their clicks into section changes. A
 * click raises _menuSectionItemPressed with the tab's type, and the two listeners added in
 * OnFirstFrame restyle the tabs and ask MenuSectionsController for the section. Set-up does not go
 * through that event: it opens Main and styles the tabs by direct calls. Every restyle walks
 * _menuSectionItems, the references collected while building.
 */
#include "ui/menu/menu_ui_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/ui/ui_button.h"
#include "ui/menu/menu_manager.h"
#include "ui/menu/menu_sections_controller.h"

void MenuUIController::OnCreated() {
    if (instance && instance != this) {
        scene().Destroy(gameObject());
        return;
    }
    instance = this;
}

void MenuUIController::OnDestroyed() {
    // The press and click listeners capture this, so they must not stay subscribed once the
    // controller goes.
    _subscriptions.clear();
    if (instance == this) instance = nullptr;
}

void MenuUIController::OnFirstFrame() {
    // Restyle first, then open: a press shows the new selection before the
    // section builds.
    _subscriptions.push_back(platform::Subscribe(
        _menuSectionItemPressed, [this](MenuSectionType type) { UpdateMenuSectionItems(type); }));
    // The sections controller is looked up at each press; while there is none, a press only
    // restyles the tabs.
    _subscriptions.push_back(platform::Subscribe(_menuSectionItemPressed, [](MenuSectionType type) {
        if (MenuSectionsController::instance) MenuSectionsController::instance->OpenSection(type);
    }));
    SetupMenuSectionItems();
}

void MenuUIController::SetupMenuSectionItems() {
    if (MenuManager::instance && MenuManager::instance->menuSectionsData) {
        for (const MenuSectionSO& data : *MenuManager::instance->menuSectionsData) {
            platform::GameObject& tab =
                scene().Instantiate(menuSectionItemPrefab, menuSectionsItemsHolder.Get());
            MenuSectionItem* item = tab.GetComponent<MenuSectionItem>();
            if (item == nullptr) {
                platform::Log::Error("The menu tab template builds no tab");
                scene().Destroy(tab);
                continue;
            }
            item->SetupItem(data);
            // Named for its type, so scripts and tests find each tab.
            tab.SetName("MenuTab_" + ToString(data.menuSectionType));
            if (platform::UiButton* button = item->selectBtn.Get()) {
                // Copied to a local so that the click handler keeps the type itself and no
                // reference into the manager's list.
                const MenuSectionType type = data.menuSectionType;
                _subscriptions.push_back(platform::Subscribe(
                    button->onClick, [this, type] { _menuSectionItemPressed.Invoke(type); }));
            }
            _menuSectionItems.emplace_back(item);
        }
    } else {
        platform::Log::Error("There is no menu manager with the menu's tabs");
    }
    // Runs even when no tab could be built, so the main section opens without a tab bar too.
    if (MenuSectionsController::instance) {
        MenuSectionsController::instance->OpenSection(MenuSectionType::Main);
    }
    UpdateMenuSectionItems(MenuSectionType::Main);
}

void MenuUIController::UpdateMenuSectionItems(MenuSectionType menuSectionType) {
    ++_itemsUpdates;
    for (const platform::Ref<MenuSectionItem>& ref : _menuSectionItems) {
        MenuSectionItem* item = ref.Get();
        if (item == nullptr) continue;
        // Each tab is compared by type: with tabs Locked, Main and PermanentUpgrades and Main
        // passed in, only the second gets true. Two tabs of the same type would both be selected.
        item->ChangeSelection(item->menuSectionSo.menuSectionType == menuSectionType);
        item->UpdateSection();
    }
}
