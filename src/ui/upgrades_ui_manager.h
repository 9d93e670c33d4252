#pragma once
// UpgradesUIManager: the upgrade rows of one chapter in an upgrade panel,
// level upgrades (paid with experience) in the HUD, permanent ones (paid
// with gold) in the menu, and their refresh.
//
// Ownership: the rows are scene objects under the holder the caller passes
// and die with it; upgradeItems refers to them through checked handles and
// skips destroyed ones. The panels never consult an upgrade's maxLevel.

#include <string>
#include <vector>

#include "game/currency_type.h"
#include "platform/core/component.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "progression/upgrade_type.h"
#include "ui/currency_icon.h"
#include "ui/upgrade_item.h"

namespace platform {
class GameObject;
}

class UpgradesUIManager final : public platform::Component {
public:
    // The last manager created; cleared when that one is destroyed.
    static inline UpgradesUIManager* instance = nullptr;

    // Builds one row: an object carrying an UpgradeItem at its root.
    platform::ObjectTemplate upgradeItemPref;
    // The rows of the last SetupUpgrades, in catalogue order.
    std::vector<platform::Ref<UpgradeItem>> upgradeItems;
    // One per currency.
    std::vector<CurrencyIcon> currencyIcons;

    // Rebuilds the rows of one chapter under holder: the old rows go first,
    // so two chapters' rows never show together. Each root is named
    // UpgradeRow_<upgrade type>, its buy button UpgradeButton_<upgrade type>.
    void SetupUpgrades(platform::GameObject& holder, UpgradeChapterType upgradeChapterType,
                       bool isPermanent);
    // Refreshes every row's value, price and button, and shows the row. A
    // price is the cost rounded half to even (ShownPrice); the button is
    // enabled exactly while the currency amount reaches it.
    void UpdateUpgrades();
    // Destroys the rows still standing.
    void ClearItems();
    // The icon of the first record of that currency; an error line and no
    // sprite when there is none.
    std::string GetCurrencyIconByType(CurrencyType currencyType) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // One per row, on its buy button.
    std::vector<platform::Subscription> _buyListeners;
};
