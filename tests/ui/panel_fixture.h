#pragma once
// The real game scene with the upgrade panels, for the panel tests: a small
// catalogue whose costs and values the test chooses, the run's level list
// in place, and taps through the UI's hit test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/game_fixture.h"
#include "ui/game_ui_controller.h"
#include "ui/upgrade_item.h"
#include "ui/upgrades_chapters_ui_manager.h"
#include "ui/upgrades_ui_manager.h"

namespace panel_test {

// One upgrade of a test catalogue: its cost and value are the same at every
// level, so what a row shows is what the test wrote.
struct TestUpgrade {
    UpgradeType type = UpgradeType::Damage;
    UpgradeChapterType chapter = UpgradeChapterType::Combat;
    float cost = 1.0f;
    float value = 1.0f;
    const char* valueFormat = "{0}";
};

inline UpgradeSO MakeUpgrade(const TestUpgrade& wanted) {
    UpgradeSO upgrade;
    upgrade.upgradeName = "Upgrade " + ToString(wanted.type);
    upgrade.maxLevel = 1;
    upgrade.valueFormat = wanted.valueFormat;
    upgrade.upgradeType = wanted.type;
    upgrade.upgradeChapterType = wanted.chapter;
    upgrade.upgradeIcon = "icon_" + ToString(wanted.type);
    const auto flat = [](UpgradeValueType type, float value) {
        return UpgradeValuePair{type, BalanceCalculationType::Arithmetic, value, {0.0f}};
    };
    upgrade.upgradeValuePairs = {flat(UpgradeValueType::UpgradeCostPermanent, wanted.cost),
                                 flat(UpgradeValueType::UpgradeCost, wanted.cost),
                                 flat(UpgradeValueType::UpgradeValue, wanted.value)};
    return upgrade;
}

// All three chapters, in tab order, holding the given upgrades.
inline std::shared_ptr<const UpgradeCatalogue> Catalogue(const std::vector<TestUpgrade>& upgrades) {
    auto catalogue = std::make_shared<UpgradeCatalogue>();
    for (const TestUpgrade& wanted : upgrades) catalogue->upgrades.push_back(MakeUpgrade(wanted));
    for (UpgradeChapterType type : kUpgradeChapterTypeTable.Values()) {
        const std::string name = ToString(type);
        catalogue->chapters.push_back({"bg_" + name, "icon_" + name, "row_" + name, type});
    }
    return catalogue;
}

inline void Tap(platform::Scene& scene, platform::Vec2 point) {
    scene.input().Queue(platform::PointerEvent{platform::PointerPhase::Pressed, point});
    scene.input().Queue(platform::PointerEvent{platform::PointerPhase::Released, point});
}

class PanelTest : public testing::Test {
protected:
    // Starts the scene over the catalogue (the authored one when null).
    void Start(std::shared_ptr<const UpgradeCatalogue> catalogue = nullptr) {
        if (catalogue) game.context.assets.upgradeCatalogue = std::move(catalogue);
        game.Start();
        // The run's levels, as a run start makes them.
        game.core().levelUpgradesData = game.core().permanentUpgradesData;
        game.StepFrames(1);
        // The first frame shows the menu; the HUD's tabs are tapped as in a
        // run, with the menu hidden (it would take the pointer over them).
        platform::FindElement(scene(), "GamePart")->gameObject().SetActive(true);
        platform::FindElement(scene(), "MenuPart")->gameObject().SetActive(false);
    }

    platform::Scene& scene() { return game.engine->scene(); }
    UpgradesChaptersUIManager& chapters() { return *UpgradesChaptersUIManager::instance; }
    UpgradesUIManager& list() { return *UpgradesUIManager::instance; }
    GameUIController& hud() { return *GameUIController::instance; }
    platform::GameObject& tabsHolder() { return *hud().upgradesChaptersHolder; }
    platform::GameObject& rowsHolder() { return *hud().upgradesHolder; }

    void SetAmount(CurrencyType type, double amount) {
        game.game().AddCurrency(type, amount - game.game().GetCurrencyAmount(type));
    }

    // A press and release on the centre of the named button, then a frame.
    // Fails the test when the button is absent or off screen.
    void TapButton(std::string_view name) {
        platform::UiButton* button = platform::FindButton(scene(), name);
        ASSERT_NE(button, nullptr) << name;
        const platform::UiRect rect = button->element()->ScreenRect();
        ASSERT_LT(rect.Center().y, 1920.0f) << name << " is off screen";
        Tap(scene(), rect.Center());
        game.StepFrames(1);
    }

    UpgradeItem* Row(UpgradeType type) {
        for (const platform::Ref<UpgradeItem>& item : list().upgradeItems) {
            if (item && item->upgradeSo.upgradeType == type) return item.Get();
        }
        return nullptr;
    }

    // The names of the rows standing under the holder, in sibling order.
    std::vector<std::string> RowsUnderHolder() {
        std::vector<std::string> names;
        for (platform::Transform* child : rowsHolder().transform().children()) {
            if (!child->gameObject().IsDestroyed()) names.push_back(child->gameObject().name());
        }
        return names;
    }

    GameFixture game;
};

}  // namespace panel_test
