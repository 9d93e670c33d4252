#pragma once
// MenuUIController: builds the menu's tab bar from MenuManager's list and
// keeps the tabs' looks and the permanent-upgrades badge current. Pressing a
// tab raises _menuSectionItemPressed; its listeners, in order, restyle the
// tabs and open the section (MenuSectionsController).
//
// The badge is recomputed only at set-up, on a tab press and after a
// purchase in the permanent-upgrades section, not on other gold changes.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "ui/menu/menu_section_item.h"
#include "ui/menu/menu_section_type.h"

namespace platform {
class GameObject;
}  // namespace platform

class MenuUIController final : public platform::Component {
public:
    // Registered when created; a second controller destroys its own object.
    static inline MenuUIController* instance = nullptr;

    // Builds one tab: an object carrying a wired MenuSectionItem.
    platform::ObjectTemplate menuSectionItemPrefab;
    platform::Ref<platform::GameObject> menuSectionsItemsHolder;
    std::string menuSectionItemInactiveSprite;
    std::string menuSectionItemActiveSprite;

    // Builds the tabs under menuSectionsItemsHolder, opens the main section
    // and selects its tab.
    void SetupMenuSectionItems();
    // Selects the tab of that type, unselects the others, refreshes the badge.
    void UpdateMenuSectionItems(MenuSectionType menuSectionType);

    const std::vector<platform::Ref<MenuSectionItem>>& menuSectionItems() const {
        return _menuSectionItems;
    }
    // How often the tabs were restyled (set-up, presses, purchases).
    int itemsUpdates() const { return _itemsUpdates; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    std::vector<platform::Ref<MenuSectionItem>> _menuSectionItems;
    platform::Event<MenuSectionType> _menuSectionItemPressed;
    // The tabs' clicks and this controller's own listeners, dropped with it.
    std::vector<platform::Subscription> _subscriptions;
    int _itemsUpdates = 0;
};
