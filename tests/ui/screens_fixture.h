#pragma once
// The real game scene driven as a player drives it: taps on named buttons,
// the shown state and text of named elements, and a run ended by the
// hero's death with the end-of-run window open.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "game/game_properties.h"
#include "game/levels_controller.h"
#include "platform/ads/local_ad_service.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/game_fixture.h"

namespace screens_test {

class ScreensTest : public testing::Test {
protected:
    // Before Start: the authored balance with another bonus factor.
    void SetBonusFactor(float factor) {
        auto properties = std::make_shared<GameProperties>(*game.context.assets.gameProperties);
        properties->endLevelGoldBonus = factor;
        game.context.assets.gameProperties = properties;
    }
    // The menu's first frame, and real time for the ad service to start
    // and load its ad.
    void Start() {
        game.Start();
        game.StepFrames(1);
        game.driver->StepRealSeconds(2.0);
        ASSERT_TRUE(ads().IsLoaded("Rewarded_Android"));
    }
    // A run that earned `gold`, ended by the hero's death, with the window
    // open (2 s after the death).
    void EndRunWithGold(double gold) {
        game.game().StartLevel();
        game.StepFrames(1);
        if (gold > 0.0) game.game().AddCurrency(CurrencyType::Gold, gold);
        LevelsController& levels = *LevelsController::instance;
        levels.StartRoutine(levels.EndLevels());
        game.driver->StepGameSeconds(2.0);
        game.StepFrames(1);
        ASSERT_TRUE(Shown("LosePart"));
    }

    platform::Scene& scene() const { return game.engine->scene(); }
    platform::LocalAdService& ads() const {
        return game.engine->Service<platform::LocalAdService>();
    }
    platform::UiElement& Element(std::string_view name) const {
        platform::UiElement* element = platform::FindElement(scene(), name);
        EXPECT_NE(element, nullptr) << name;
        return *element;
    }
    bool Shown(std::string_view name) const {
        return Element(name).gameObject().activeInHierarchy();
    }
    const std::string& Text(std::string_view name) const {
        const auto* text = platform::FindUi<platform::UiText>(scene(), name);
        EXPECT_NE(text, nullptr) << name;
        return text->text;
    }
    // A press and release at the centre of the named element, as a
    // player's tap, and the frame that handles it.
    void Tap(std::string_view name) {
        const platform::Vec2 at = Element(name).ScreenRect().Center();
        scene().input().Queue(platform::PointerEvent{platform::PointerPhase::Pressed, at});
        scene().input().Queue(platform::PointerEvent{platform::PointerPhase::Released, at});
        game.StepFrames(1);
    }
    double Gold() const { return game.game().GetCurrencyAmount(CurrencyType::Gold); }

    GameFixture game;
};

}  // namespace screens_test
