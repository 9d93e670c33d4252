#include <gtest/gtest.h>

#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/time/time.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/game_fixture.h"
#include "ui/game_ui_controller.h"

namespace {

void Tap(platform::Scene& scene, platform::Vec2 point) {
    scene.input().Queue(platform::PointerEvent{platform::PointerPhase::Pressed, point});
    scene.input().Queue(platform::PointerEvent{platform::PointerPhase::Released, point});
}

TEST(GameScene, ManagersAndTheHudAreInPlaceBeforeTheFirstFrame) {
    GameFixture game;
    game.Start();
    EXPECT_NE(LevelsController::instance, nullptr);
    EXPECT_NE(MonsterSpawner::instance, nullptr);
    ASSERT_NE(GameUIController::instance, nullptr);
    EXPECT_TRUE(GameUIController::instance->hpText);
    EXPECT_TRUE(GameUIController::instance->levelBarSlider);
    EXPECT_TRUE(GameUIController::instance->upgradesBlockAnimator);
    EXPECT_FALSE(GameUIController::instance->alertText->gameObject().activeSelf());
}

TEST(GameScene, TheSpeedButtonsStepTheGameSpeed) {
    GameFixture game;
    game.Start();
    game.StepFrames(1);
    platform::Scene& scene = game.engine->scene();
    platform::UiButton* faster = platform::FindButton(scene, "IncreaseTimeScaleButton");
    ASSERT_NE(faster, nullptr);
    Tap(scene, faster->element()->ScreenRect().Center());
    game.StepFrames(1);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 2.0f);
    EXPECT_EQ(platform::FindUi<platform::UiText>(scene, "CurrentTimeScaleText")->text, "2x");
}

TEST(GameScene, LoadMenuSavesAndTheRebuiltSceneReadsTheFileBack) {
    GameFixture game;
    game.Start();
    game.game().AddCurrency(CurrencyType::Gold, 17.0);
    game.core().maxLevel = 6;
    LevelsController::instance->LoadMenu();
    game.StepFrames(1);
    EXPECT_EQ(game.engine->scenesBuilt(), 2);
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Gold), 17.0);
    EXPECT_EQ(game.core().maxLevel, 6);
}

}  // namespace
