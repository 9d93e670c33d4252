/*
 * Turns a chapter's upgrades into rows with prices and buy buttons. SetupUpgrades clears the old
 * rows, creates hidden ones and ends in UpdateUpgrades, which reads the current numbers and
 * reveals them. A click goes to the UpgradesManager of that moment; the click listener does not
 * refresh the rows itself, so new prices appear only with another UpdateUpgrades call. Rows are
 * reached through checked handles, and their listeners live in a separate list that ClearItems
 * empties along with them.
 */
#include "ui/upgrades_ui_manager.h"

#include "game/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/ui/ui_button.h"
#include "progression/shown_price.h"
#include "progression/upgrades_manager.h"

namespace {

// Level upgrades cost experience, permanent ones gold.
CurrencyType CurrencyOf(bool isPermanent) {
    // Both the icon and the affordability check ask here, so a row cannot show one currency and be
    // tested against the other.
    return isPermanent ? CurrencyType::Gold : CurrencyType::Exp;
}

}  // namespace

void UpgradesUIManager::OnCreated() { instance = this; }

void UpgradesUIManager::OnDestroyed() {
    // A row's click must not reach a destroyed manager's purchases.
    _buyListeners.clear();
    // A newer manager may already have taken the slot, and destroying the older one must not clear
    // it.
    if (instance == this) instance = nullptr;
}

void UpgradesUIManager::SetupUpgrades(platform::GameObject& holder,
                                      UpgradeChapterType upgradeChapterType, bool isPermanent) {
    // Clearing comes before the checks, so a failed set-up leaves an empty panel rather than the
    // previous chapter's rows.
    ClearItems();
    const UpgradesManager* upgrades = UpgradesManager::instance;
    if (!upgrades) {
        platform::Log::Error("There is no upgrades manager; no upgrade rows are built");
        return;
    }
    if (!upgradeItemPref.IsValid()) {
        platform::Log::Error("The upgrade row template is missing; no upgrade rows are built");
        return;
    }
    const std::vector<const UpgradeSO*> chapterUpgrades =
        upgrades->GetUpgradesDataByChapterType(upgradeChapterType);
    const UpgradesChapterSO* chapter = upgrades->GetUpgradesChapterData(upgradeChapterType);
    const std::string currencyIcon = GetCurrencyIconByType(CurrencyOf(isPermanent));
    // A named local, because bgSprite is a reference that has to stay valid through the whole
    // loop.
    const std::string noBackground;
    const std::string& bgSprite = chapter ? chapter->upgradeBgSprite : noBackground;
    for (const UpgradeSO* upgrade : chapterUpgrades) {
        platform::GameObject& rowObject = scene().Instantiate(upgradeItemPref, &holder);
        UpgradeItem* row = rowObject.GetComponent<UpgradeItem>();
        if (!row) {
            platform::Log::Error("The upgrade row template makes no upgrade row");
            // This object is not in upgradeItems yet, so ClearItems would never find it under the
            // holder.
            scene().Destroy(rowObject);
            return;
        }
        // Hidden until UpdateUpgrades fills in its numbers.
        rowObject.SetActive(false);
        row->Setup(*upgrade, currencyIcon, bgSprite, isPermanent);
        const std::string typeName = ToString(upgrade->upgradeType);
        rowObject.SetName("UpgradeRow_" + typeName);
        if (platform::UiButton* button = row->upgradeBtn.Get()) {
            button->gameObject().SetName("UpgradeButton_" + typeName);
            // The listener captures the upgrade type and the flag by value and looks the manager
            // up at click time, so it holds no pointer to the asset, the row or this component.
            _buyListeners.push_back(platform::Subscribe(
                button->onClick, [upgradeType = upgrade->upgradeType, isPermanent] {
                    if (UpgradesManager* manager = UpgradesManager::instance) {
                        manager->MakeUpgrade(upgradeType, isPermanent);
                    } else {
                        platform::Log::Error("There is no upgrades manager; nothing bought");
                    }
                }));
        }
        upgradeItems.emplace_back(row);
    }
    UpdateUpgrades();
}

void UpgradesUIManager::UpdateUpgrades() {
    const UpgradesManager* upgrades = UpgradesManager::instance;
    const GameManager* game = GameManager::instance;
    for (const platform::Ref<UpgradeItem>& item : upgradeItems) {
        UpgradeItem* row = item.Get();
        if (!row) continue;
        const UpgradeType type = row->upgradeSo.upgradeType;
        // Without the upgrade's numbers the row shows no price and cannot be
        // bought (its value would read -1, a price anyone affords).
        if (!upgrades || !game || !upgrades->GetUpgradeData(type)) {
            row->ShowNumbers(0.0f, std::nullopt, false);
            row->gameObject().SetActive(true);
            continue;
        }
        const bool isPermanent = row->IsPermanent();
        const float cost =
            upgrades->GetUpgradeValue(type, UpgradeValueType::UpgradeCost, isPermanent, 0);
        const std::optional<std::int32_t> price = ShownPrice(cost);
        const float value =
            upgrades->GetUpgradeValue(type, UpgradeValueType::UpgradeValue, isPermanent, 0);
        // An empty price disables the button before anything is compared. Otherwise the test uses
        // the rounded price the player sees: a cost of 12.5 shows as 12, and an amount of 12 is
        // enough.
        const bool enabled = price && game->GetCurrencyAmount(CurrencyOf(isPermanent)) >=
                                          static_cast<double>(*price);
        row->ShowNumbers(value, price, enabled);
        row->gameObject().SetActive(true);
    }
}

void UpgradesUIManager::ClearItems() {
    // The listeners go before the rows, so no click on a row being destroyed can still buy.
    _buyListeners.clear();
    for (const platform::Ref<UpgradeItem>& item : upgradeItems) {
        if (UpgradeItem* row = item.Get()) scene().Destroy(row->gameObject());
    }
    upgradeItems.clear();
}

std::string UpgradesUIManager::GetCurrencyIconByType(CurrencyType currencyType) const {
    for (const CurrencyIcon& icon : currencyIcons) {
        if (icon.currencyType == currencyType) return icon.icon;
    }
    platform::Log::Error("There is no icon of currency [{0}]", ToString(currencyType));
    return {};
}
