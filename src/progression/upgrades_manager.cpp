/*
 * Computes upgrade values and prices from catalogue rows and the levels held in GameManager's core
 * values, and raises those levels on purchase. A number request goes through GetUpgradeValue,
 * which settles the row and the level offset, then GetUpgradeApplication, which adds the stored
 * level, and finally CalculateValue, which runs the formula. MakeUpgrade takes its price by the
 * same path before changing the level, then charges, refreshes the panel, notifies listeners and,
 * for a run purchase, updates the hero. GameManager::instance and its core values must exist
 * before a level is read or bought.
 */
#include "progression/upgrades_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "effects/effects_manager.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "progression/records/save_ranges.h"
#include "ui/upgrades_ui_manager.h"
#include "units/zuva_controller.h"
#include "units/zuva_vehicle_controller.h"

UpgradesManager::UpgradesManager(std::shared_ptr<const UpgradeCatalogue> catalogue)
    : _catalogue(std::move(catalogue)) {}

void UpgradesManager::OnCreated() {
    // A duplicate leaves before the assignment below, so the first manager stays registered.
    if (instance && instance != this) {
        scene().Destroy(gameObject());
        return;
    }
    instance = this;
}

void UpgradesManager::OnDestroyed() {
    // The check matters when a duplicate is destroyed: it must not clear the pointer to the
    // manager still in use.
    if (instance == this) instance = nullptr;
}

namespace {

// Level sums in 64 bits, saturated to int: a level from a save or a caller
// never wraps round to a negative one.
int AddLevels(std::int64_t a, std::int64_t b) {
    // The parameters are 64-bit so that a caller can also subtract 1 before the call without
    // overflow. For example, 2147483647 + 1 stays at 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(a + b, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// t - 1 as the formulas use it, without overflow at the int limits.
float Before(int t) { return static_cast<float>(static_cast<std::int64_t>(t) - 1); }

}  // namespace

// --- lookups ---

const UpgradeSO* UpgradesManager::GetUpgradeData(UpgradeType upgradeType) const {
    // The first match wins if a type is listed twice. The result points into the shared catalogue;
    // null means that the type is not listed.
    for (const UpgradeSO& upgrade : _catalogue->upgrades) {
        if (upgrade.upgradeType == upgradeType) return &upgrade;
    }
    return nullptr;
}

UpgradeEntity* UpgradesManager::GetUpgradeEntity(UpgradeType upgradeType,
                                                 UpgradesData& upgradesData) {
    // The pointer leads into the caller's own vector, so MakeUpgrade can raise the level through
    // it. It must not be kept across a change that moves the vector's elements.
    for (UpgradeEntity& entity : upgradesData.upgradeEntities) {
        if (entity.upgradeType == upgradeType) return &entity;
    }
    return nullptr;
}

std::vector<const UpgradeSO*> UpgradesManager::GetUpgradesDataByChapterType(
    UpgradeChapterType upgradeChapterType) const {
    // Keeps catalogue order and is empty for a chapter without upgrades. The pointers refer to the
    // catalogue's entries, not to copies.
    std::vector<const UpgradeSO*> result;
    for (const UpgradeSO& upgrade : _catalogue->upgrades) {
        if (upgrade.upgradeChapterType == upgradeChapterType) result.push_back(&upgrade);
    }
    return result;
}

const UpgradesChapterSO* UpgradesManager::GetUpgradesChapterData(
    UpgradeChapterType upgradeChapterType) const {
    for (const UpgradesChapterSO& chapter : _catalogue->chapters) {
        if (chapter.upgradeChapterType == upgradeChapterType) return &chapter;
    }
    return nullptr;
}

// --- values ---

int UpgradesManager::LevelOf(UpgradeType upgradeType, bool isPermanent) const {
    // The permanent record is always at hand, while the run record is optional and may be absent.
    // Both an absent run record and a list without this upgrade end at the error below.
    CoreValues& core = *GameManager::instance->coreValues;
    UpgradesData* levels = nullptr;
    if (isPermanent) {
        levels = &core.permanentUpgradesData;
    } else if (core.levelUpgradesData) {
        levels = &*core.levelUpgradesData;
    }
    if (levels) {
        if (const UpgradeEntity* entity = GetUpgradeEntity(upgradeType, *levels))
            return entity->upgradeLevel;
    }
    platform::Log::Error("There is no {0} level record of upgrade [{1}]; level 1 is used",
                         isPermanent ? "permanent" : "run", ToString(upgradeType));
    // Level 1 is the neutral fallback: the arithmetic and geometric formulas then give their
    // initial value.
    return 1;
}

float UpgradesManager::GetUpgradeValue(UpgradeType upgradeType, UpgradeValueType upgradeValueType,
                                       bool isPermanent, int levelApplication) const {
    // Checked first, so an unlisted upgrade is reported before any level is looked up.
    if (!GetUpgradeData(upgradeType)) {
        platform::Log::Error("There is no upgrade with [{0}] upgrade type", ToString(upgradeType));
        return -1.0f;
    }
    // Lets callers ask for UpgradeCost on either side; the permanent side has a price row of its
    // own.
    if (isPermanent && upgradeValueType == UpgradeValueType::UpgradeCost) {
        upgradeValueType = UpgradeValueType::UpgradeCostPermanent;
    }
    if (!isPermanent && upgradeValueType == UpgradeValueType::UpgradeValue) {
        // The run's value stands on the permanent level: run level R reads P + R - 1.
        const int permanentLevel = LevelOf(upgradeType, true);
        // Only the offset is passed on, because GetUpgradeApplication adds the run level itself.
        // With permanent level 5, run level 3 and levelApplication 0, the offset is 4 and the
        // formula runs at level 7. At permanent level 1 the offset vanishes.
        return GetUpgradeApplication(
            upgradeType, upgradeValueType, false,
            AddLevels(levelApplication, static_cast<std::int64_t>(permanentLevel) - 1));
    }
    // Costs on both sides and the permanent value use just their own side's level.
    return GetUpgradeApplication(upgradeType, upgradeValueType, isPermanent, levelApplication);
}

float UpgradesManager::GetUpgradeApplication(UpgradeType upgradeType,
                                             UpgradeValueType upgradeValueType, bool isPermanent,
                                             int levelApplication) const {
    const UpgradeSO* upgrade = GetUpgradeData(upgradeType);
    if (!upgrade) {
        platform::Log::Error("There is no upgrade with [{0}] upgrade type", ToString(upgradeType));
        return -1.0f;
    }
    const UpgradeValuePair* row = nullptr;
    // If two rows share a value type, the first one counts.
    for (const UpgradeValuePair& pair : upgrade->upgradeValuePairs) {
        if (pair.upgradeValueType == upgradeValueType) {
            row = &pair;
            break;
        }
    }
    if (!row) {
        platform::Log::Error("Upgrade [{0}] has no [{1}] value row", ToString(upgradeType),
                             ToString(upgradeValueType));
        return 0.0f;
    }
    // levelApplication shifts the stored level without changing it: 0 reads the current level, 1
    // previews the next.
    const int level = AddLevels(levelApplication, LevelOf(upgradeType, isPermanent));
    const std::size_t needed =
        row->balanceCalculationType == BalanceCalculationType::ArithmeticArithmetic ? 2 : 1;
    if (row->rates.size() < needed) {
        platform::Log::Error(
            "Upgrade [{0}] has {1} rates in its [{2}] row, {3} needed; missing rates read as 0",
            ToString(upgradeType), row->rates.size(), ToString(upgradeValueType), needed);
        // Zero padding keeps the formula usable: an ArithmeticArithmetic row with a single rate
        // behaves like a plain Arithmetic one. The array lives until the call returns, which is
        // long enough for the span.
        float padded[2] = {0.0f, 0.0f};
        for (std::size_t i = 0; i < row->rates.size() && i < 2; ++i) padded[i] = row->rates[i];
        return CalculateValue(row->balanceCalculationType, row->initialValue, padded, level);
    }
    return CalculateValue(row->balanceCalculationType, row->initialValue, row->rates, level);
}

float UpgradesManager::CalculateValue(BalanceCalculationType calculationType, float initValue,
                                      std::span<const float> rates, int level) {
    // Callers may come here directly, without the padding above, so empty rates are handled here
    // too.
    const float rate = rates.empty() ? 0.0f : rates[0];
    switch (calculationType) {
        case BalanceCalculationType::Arithmetic:
            return GetArithmeticProgressionValue(initValue, rate, level);
        case BalanceCalculationType::ArithmeticArithmetic:
            return GetArithmeticArithmeticProgressionValue(initValue, rates, level);
        case BalanceCalculationType::Geometric:
            return GetGeometricProgressionValue(initValue, rate, level);
        case BalanceCalculationType::Exponential:
            return GetExponentialGrowthValue(initValue, rate, level);
    }
    // Reached when the enum holds a number outside its enumerators, since each of the four cases
    // returns.
    throw std::out_of_range("calculationType: not a balance calculation type (" +
                            std::to_string(static_cast<int>(calculationType)) + ")");
}

float UpgradesManager::GetArithmeticProgressionValue(float a, float rate, int t) {
    // Level 1 gives a itself. With a = 10 and rate = 2, level 4 gives 2 × 3 + 10 = 16.
    return rate * Before(t) + a;
}

float UpgradesManager::GetArithmeticArithmeticProgressionValue(float a,
                                                               std::span<const float> rates,
                                                               int t) {
    const float r0 = !rates.empty() ? rates[0] : 0.0f;
    const float r1 = rates.size() > 1 ? rates[1] : 0.0f;
    // The second rate makes the step itself grow with each level. With a = 10, r0 = 2 and r1 = 1,
    // levels 1 to 4 give 10, 12, 15 and 19: at level 4 the first term is 16 and the sum over 3
    // terms, 0 + 1 + 2, adds 3.
    return GetArithmeticProgressionValue(a, r0, t) +
           GetArithmeticProgressionSum(0.0f, r1, AddLevels(t, -1));
}

float UpgradesManager::GetGeometricProgressionValue(float a, float rate, int t) {
    // Level 1 has exponent 0 and gives a. With a = 10 and rate = 2, level 4 gives 8 × 10 = 80.
    return std::pow(rate, Before(t)) * a;
}

float UpgradesManager::GetExponentialGrowthValue(float a, float rate, int t) {
    // The rate is a growth fraction and the exponent is t, not t - 1, so level 1 already includes
    // one step: a = 10 and rate = 0.5 give 15 at level 1 and 22.5 at level 2.
    return std::pow(rate + 1.0f, static_cast<float>(t)) * a;
}

float UpgradesManager::GetArithmeticProgressionSum(float a, float rate, int t) {
    // Sum of the first t terms starting at a. For a = 2, rate = 3 and t = 4 it is (9 + 2 + 2) × 4
    // × 0.5 = 26, which equals 2 + 5 + 8 + 11. With t = 0, as at upgrade level 1, it is 0.
    return (Before(t) * rate + a + a) * static_cast<float>(t) * 0.5f;
}

namespace {

// A run purchase on the hero: the level-up effect under him, then his new
// values (and regeneration toward a new maximum, hosted by the manager).
void ApplyRunUpgradeToHero(UpgradesManager& manager, UpgradeType upgradeType) {
    // By now the level is bought and charged; without a hero only the effect and the refresh of
    // his values are skipped.
    ZuvaController* hero =
        LevelsController::instance ? LevelsController::instance->zuvaController.Get() : nullptr;
    if (!hero) {
        platform::Log::Warning("There is no hero to take the run upgrade [{0}]",
                               ToString(upgradeType));
        return;
    }
    // On the ground under the hero, riding along with the vehicle.
    if (EffectsManager::instance) {
        const platform::Vec3 heroPosition = hero->transform().Position();
        ZuvaVehicleController* vehicle = hero->zuvaVehicleController.Get();
        EffectsManager::instance->SpawnEffect(ObjectType::ZuvaLevelUp,
                                              platform::Vec3{heroPosition.x, 0.0f, heroPosition.z},
                                              vehicle ? &vehicle->transform() : nullptr);
    } else {
        platform::Log::Error("There is no effects manager for [{0}] object type",
                             ToString(ObjectType::ZuvaLevelUp));
    }
    switch (upgradeType) {
        case UpgradeType::Damage:
        case UpgradeType::AttackSpeed:
        case UpgradeType::AttackRange:
        case UpgradeType::AttackDamagePerRange: hero->UpdateValues(); break;
        case UpgradeType::Health:
        case UpgradeType::HealthRegeneration:
            hero->UpdateValues();
            // Hosted here, so a raised maximum is reached whatever the hero runs.
            if (manager.IsActive()) manager.StartRoutine(hero->RegenerateHp());
            break;
        default:
            // Read when they are needed.
            break;
    }
}

}  // namespace

// --- buying ---

void UpgradesManager::MakeUpgrade(UpgradeType upgradeType, bool isPermanent) {
    CoreValues& core = *GameManager::instance->coreValues;
    // Points at the stored record, not a copy, because the level is raised in place. Outside a run
    // there are no run levels, so a run purchase stops at the error below with nothing charged.
    UpgradesData* levels = isPermanent
                               ? &core.permanentUpgradesData
                               : (core.levelUpgradesData ? &*core.levelUpgradesData : nullptr);
    UpgradeEntity* entity = levels ? GetUpgradeEntity(upgradeType, *levels) : nullptr;
    if (!entity) {
        platform::Log::Error("There is no {0} level record of upgrade [{1}]; nothing bought",
                             isPermanent ? "permanent" : "run", ToString(upgradeType));
        return;
    }
    // Past the top the level would leave the supported range (and at the
    // int limit, wrap round); no catalogue price is finite that far up.
    if (entity->upgradeLevel >= kMaxUpgradeLevel) {
        platform::Log::Warning(
            "Upgrade [{0}] is at level {1}, the highest there is; nothing bought",
            ToString(upgradeType), entity->upgradeLevel);
        return;
    }
    // The price of the current level, before it rises.
    const float cost =
        isPermanent ? GetUpgradeValue(upgradeType, UpgradeValueType::UpgradeCostPermanent, true, 0)
                    : GetUpgradeValue(upgradeType, UpgradeValueType::UpgradeCost, false, 0);
    // Raised before the charge, the panel refresh and the event, so code called from there reads
    // the new level. The cost is already fixed: an Arithmetic price of 10 with rate 5 charges 20
    // at level 3, and the next purchase then costs 25.
    entity->upgradeLevel += 1;
    // The charge is the cost itself, not the rounded price on the button.
    GameManager::instance->AddCurrency(isPermanent ? CurrencyType::Gold : CurrencyType::Exp,
                                       -static_cast<double>(cost));
    if (UpgradesUIManager* panel = UpgradesUIManager::instance) {
        panel->UpdateUpgrades();
    } else {
        platform::Log::Error("There is no upgrade list to refresh after buying [{0}]",
                             ToString(upgradeType));
    }
    // Listeners are called for both kinds of purchase. On a run purchase they run before the
    // hero's values are updated.
    upgradeMade.Invoke();
    if (isPermanent) return;
    ApplyRunUpgradeToHero(*this, upgradeType);
}

bool UpgradesManager::IsSpecificUpgradeAvailable(CurrencyType currencyType) const {
    const double amount = GameManager::instance->GetCurrencyAmount(currencyType);
    for (const UpgradeSO& upgrade : _catalogue->upgrades) {
        // An upgrade exactly at its maxLevel still counts: with maxLevel 10, level 10 is
        // considered and level 11 is skipped.
        if (upgrade.maxLevel < LevelOf(upgrade.upgradeType, true)) continue;
        // With the permanent flag set, UpgradeCost reads the UpgradeCostPermanent row.
        // currencyType only chooses which balance is compared with that price.
        if (amount >=
            GetUpgradeValue(upgrade.upgradeType, UpgradeValueType::UpgradeCost, true, 0)) {
            return true;
        }
    }
    return false;
}
