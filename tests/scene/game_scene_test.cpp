/*
 * Drives the whole game through GameFixture, without drawing, and checks what stands in the scene
 * and how it changes. Start builds the scene and fills the static instance pointers the tests
 * read, StartLevel begins a run, and StepFrames moves time on, which is when queued input,
 * animators and the vehicle take effect. A test that needs the HUD shown or the cart rolling
 * therefore calls these in that order and looks at the result after the last step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render_state/sprite_renderer.h"
#include "platform/time/time.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/game_fixture.h"
#include "ui/game_ui_controller.h"
#include "units/zuva_vehicle_controller.h"

namespace {

// Queues a press and a release at a screen point and returns; nothing reacts until the caller
// steps a frame, which handles the two together.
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

TEST(GameScene, TheAttackRangeCircleLiesFlatOnTheRoadAroundTheHero) {
    GameFixture game;
    game.Start();
    const platform::GameObject* circle = game.engine->scene().FindObject("AttackRangeCircle");
    ASSERT_NE(circle, nullptr);
    const platform::Transform& t = circle->transform();
    // The sprite's face (its local +z) points straight up or down.
    EXPECT_NEAR(std::abs(glm::normalize(t.TransformDirection(platform::kForward)).y), 1.0f, 1e-4f);
    EXPECT_NEAR(t.Position().y, 0.05f, 1e-3f);
    // Drawn as far out as the bolts reach: half the sprite's size, scaled, is the range.
    const auto* sprite = circle->GetComponent<platform::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    const platform::GameObject* range = game.engine->scene().FindObject("AttackRange");
    ASSERT_NE(range, nullptr);
    const auto* sphere = range->GetComponent<platform::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    // The scale applies to the sprite's own size: a sprite 2 wide at scale 5 would reach 2 * 0.5 *
    // 5 = 5, and the sphere's radius would have to be 5 as well.
    EXPECT_NEAR(sprite->size.x * 0.5f * t.LocalScale().x, sphere->radius(), 1e-4f);
}

// The hero rides a two-wheeled cart: both wheels on one axle, standing on
// the road, and both turned by the vehicle while a run goes on.
TEST(GameScene, TheCartStandsOnTwoWheelsOnOneAxleThatTurnAsItRolls) {
    GameFixture game;
    game.Start();
    const platform::GameObject* vehicle = game.engine->scene().FindObject("ZuvaVehicle");
    ASSERT_NE(vehicle, nullptr);
    auto* controller = vehicle->GetComponent<ZuvaVehicleController>();
    ASSERT_NE(controller, nullptr);
    // Fatal, since the two entries are indexed next. Their order is left, then right, which the
    // signs of x below rely on.
    ASSERT_EQ(controller->wheels.size(), 2u);
    const platform::GameObject* left = controller->wheels[0].Get();
    const platform::GameObject* right = controller->wheels[1].Get();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const platform::Vec3 l = left->transform().LocalPosition();
    const platform::Vec3 r = right->transform().LocalPosition();
    EXPECT_FLOAT_EQ(l.z, r.z);
    EXPECT_FLOAT_EQ(l.x, -r.x);
    EXPECT_GT(r.x, 0.0f);
    // A wheel's centre one radius up puts its lowest point at height 0 in its parent's space.
    EXPECT_FLOAT_EQ(l.y, controller->wheelRadius);
    EXPECT_FLOAT_EQ(r.y, controller->wheelRadius);

    game.StepFrames(1);
    game.game().StartLevel();
    game.StepFrames(30);
    // The turn is measured from the identity rotation, not from a pose taken before the run, so
    // the test relies on the wheels being built unturned. Thirty frames are half a second of
    // rolling.
    for (const platform::GameObject* wheel : {left, right}) {
        EXPECT_GT(
            platform::AngleDegrees(platform::kIdentityRotation, wheel->transform().LocalRotation()),
            1.0f)
            << wheel->name();
    }
}

TEST(GameScene, TheSpeedButtonsStepTheGameSpeed) {
    GameFixture game;
    game.Start();
    game.StepFrames(1);
    // The HUD shows from the level start on.
    game.game().StartLevel();
    platform::Scene& scene = game.engine->scene();
    platform::UiButton* faster = platform::FindButton(scene, "SpeedUpButton");
    ASSERT_NE(faster, nullptr);
    Tap(scene, faster->element()->ScreenRect().Center());
    game.StepFrames(1);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 2.0f);
    EXPECT_EQ(platform::FindUi<platform::UiText>(scene, "CurrentTimeScaleText")->text, "2x");
}

// The block's authored clips slide it, headless: closed, only the chapter
// tabs stand above the screen's bottom edge; open, the rows are on screen.
TEST(GameScene, TheUpgradeBlockSlidesOpenAndClosedOverItsClips) {
    GameFixture game;
    game.Start();
    game.StepFrames(1);
    game.game().StartLevel();
    // The block's animator poses it in the frame the game part shows.
    game.StepFrames(1);
    GameUIController& hud = *GameUIController::instance;
    auto* block = hud.upgradesBlockAnimator->gameObject().GetComponent<platform::UiElement>();
    auto* tabs = hud.upgradesChaptersHolder->GetComponent<platform::UiElement>();
    auto* rows = hud.upgradesHolder->GetComponent<platform::UiElement>();
    ASSERT_TRUE(block && tabs && rows);
    // Canvas y grows downwards: position.y is an element's top edge and Max().y its bottom edge,
    // so a smaller y means higher up. The two lambdas below look at the vertical extent and ignore
    // x.
    const float bottom = block->UiRoot().CanvasRect().Max().y;
    const auto onScreen = [bottom](const platform::UiElement* element) {
        const platform::UiRect rect = element->CanvasRect();
        return rect.position.y >= 0.0f && rect.Max().y <= bottom;
    };
    const auto below = [bottom](const platform::UiElement* element) {
        return element->CanvasRect().position.y >= bottom;
    };
    EXPECT_TRUE(onScreen(tabs));
    EXPECT_TRUE(below(rows));
    const float closedY = block->anchoredPosition.y;

    // 0.3 s clips: 18 frames, and a few more to see it rest.
    const auto slide = [&] {
        // ys[i] holds the position after i + 1 frames. So ys[8] is 9 frames in, 0.15 s of the 0.3
        // s clip, and ys[18] is one frame past the 18 the clip lasts.
        std::vector<float> ys;
        for (int frame = 0; frame < 24; ++frame) {
            game.StepFrames(1);
            ys.push_back(block->anchoredPosition.y);
        }
        return ys;
    };
    // The same call opens and closes the block: it flips the state, and the frames that slide()
    // steps play the clip.
    hud.ChangeUpgradesOpening();
    const std::vector<float> opening = slide();
    EXPECT_TRUE(hud.upgradesBlockAnimator->IsInState("Open"));
    EXPECT_LT(opening[8], closedY) << "under way half through";
    EXPECT_GT(opening[8], opening.back());
    // The block may rise or stand still from one frame to the next, so an overshoot or a bounce
    // fails; equal neighbours are let through for the rest at the end.
    for (std::size_t i = 1; i < opening.size(); ++i) EXPECT_LE(opening[i], opening[i - 1]) << i;
    EXPECT_EQ(opening[18], opening.back()) << "at rest once the clip ends";
    EXPECT_TRUE(onScreen(block));
    EXPECT_TRUE(onScreen(rows));

    hud.ChangeUpgradesOpening();
    const std::vector<float> closing = slide();
    EXPECT_TRUE(hud.upgradesBlockAnimator->IsInState("Closed"));
    EXPECT_GT(closing[8], opening.back());
    EXPECT_LT(closing[8], closedY);
    for (std::size_t i = 1; i < closing.size(); ++i) EXPECT_GE(closing[i], closing[i - 1]) << i;
    // Exact equality: the block comes back to its starting height with no drift left over from the
    // cycle.
    EXPECT_EQ(closing.back(), closedY);
    EXPECT_TRUE(onScreen(tabs));
    EXPECT_TRUE(below(rows));
}

TEST(GameScene, LoadMenuSavesAndTheRebuiltSceneReadsTheFileBack) {
    GameFixture game;
    game.Start();
    game.game().AddCurrency(CurrencyType::Gold, 17.0);
    game.core().maxLevel = 6;
    LevelsController::instance->LoadMenu();
    // This step lets the rebuild asked for by LoadMenu take place, which makes two scenes in all:
    // the one from Start and this one.
    game.StepFrames(1);
    EXPECT_EQ(game.engine->scenesBuilt(), 2);
    // The state is fetched again through the fixture after the rebuild, not kept from before it.
    // The sum is exactly 17 because the game started with no Gold.
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Gold), 17.0);
    EXPECT_EQ(game.core().maxLevel, 6);
}

}  // namespace
