#pragma once
// UpgradesManager: the upgrade catalogue and every upgrade number (values and
// prices on the permanent and the run side) through four balance formulas,
// and buying upgrade levels.

#include <memory>
#include <span>
#include <vector>

#include "game/currency_type.h"
#include "platform/core/component.h"
#include "platform/event/event.h"
#include "progression/records/upgrades_data.h"
#include "progression/upgrade_so.h"

class UpgradesManager final : public platform::Component {
public:
    // The one upgrades manager; a second one destroys its own object.
    static inline UpgradesManager* instance = nullptr;

    explicit UpgradesManager(std::shared_ptr<const UpgradeCatalogue> catalogue);

    // After every purchase.
    platform::Event<> upgradeMade;

    // The catalogue, in catalogue order.
    const std::vector<UpgradeSO>& upgradesData() const { return _catalogue->upgrades; }
    // The chapters, in tab order.
    const std::vector<UpgradesChapterSO>& UpgradesChapters() const { return _catalogue->chapters; }

    const UpgradeSO* GetUpgradeData(UpgradeType upgradeType) const;
    static UpgradeEntity* GetUpgradeEntity(UpgradeType upgradeType, UpgradesData& upgradesData);
    std::vector<const UpgradeSO*> GetUpgradesDataByChapterType(
        UpgradeChapterType upgradeChapterType) const;
    const UpgradesChapterSO* GetUpgradesChapterData(UpgradeChapterType upgradeChapterType) const;

    // Every upgrade number is read here. On the permanent side a cost request
    // reads the gold cost; on the run side the value stands on the permanent
    // level. An upgrade missing from the catalogue logs an error and gives -1.
    float GetUpgradeValue(UpgradeType upgradeType, UpgradeValueType upgradeValueType,
                          bool isPermanent, int levelApplication) const;
    // One formula row at the current level of one side plus levelApplication.
    float GetUpgradeApplication(UpgradeType upgradeType, UpgradeValueType upgradeValueType,
                                bool isPermanent, int levelApplication) const;
    // Throws std::out_of_range naming "calculationType" for a type outside the four.
    static float CalculateValue(BalanceCalculationType calculationType, float initValue,
                                std::span<const float> rates, int level);

    // Buys one level; makes no affordability check (the buttons do).
    void MakeUpgrade(UpgradeType upgradeType, bool isPermanent);
    // Whether some permanent upgrade at or below its maxLevel is affordable.
    bool IsSpecificUpgradeAvailable(CurrencyType currencyType) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static float GetArithmeticProgressionValue(float a, float rate, int t);
    static float GetArithmeticArithmeticProgressionValue(float a, std::span<const float> rates,
                                                         int t);
    static float GetGeometricProgressionValue(float a, float rate, int t);
    static float GetExponentialGrowthValue(float a, float rate, int t);
    static float GetArithmeticProgressionSum(float a, float rate, int t);

    // The level of upgradeType on one side; a missing record logs an error
    // and reads as level 1.
    int LevelOf(UpgradeType upgradeType, bool isPermanent) const;

    std::shared_ptr<const UpgradeCatalogue> _catalogue;
};
