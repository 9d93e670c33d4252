/*
 * Sends pointer events into a small scene and checks when a tap collects a coin. TapScene only
 * queues the events; InputManager acts on them when the driver steps a frame. A release over a UI
 * panel is ignored, and any other release looks along a ray from the camera for a coin on a layer
 * in goldCoinsLayerMask. The tests first lay a coin with DropAndLand, then tap, and see the result
 * at once in isCollecting and some frames later in the gold balance.
 */
#include "game/input_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "coin_world.h"
#include "effects/effects_manager.h"
#include "effects/object_pooler.h"
#include "game/game_manager.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/time/headless_driver.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_element.h"

using platform::Vec2;
using platform::Vec3;

namespace {

// The main camera stands at the origin looking along +z, so the middle of
// the screen sees straight down the z axis; coins lie on that axis.
class TapScene {
public:
    TapScene()
        : engine([](platform::Scene& scene) {
              auto& game = scene.CreateObject("GameManager")
                               .AddComponent<GameManager>(std::make_shared<GameProperties>());
              // Entered by hand because the GameProperties here are made empty, and collecting a
              // coin needs a gold entry to add to.
              game.coreValues->currencyEntities = {CurrencyEntity(CurrencyType::Exp),
                                                   CurrencyEntity(CurrencyType::Gold)};
              scene.CreateObject("ObjectPooler")
                  .AddComponent<ObjectPooler>(std::vector<Pool>{
                      Pool{ObjectType::MonsterGold, coin_world::CoinTemplate(), 4}});
              scene.CreateObject("EffectsManager").AddComponent<EffectsManager>();
              // The mask holds one bit per layer, so it takes LayerBit of the layer and not the
              // layer number itself.
              scene.CreateObject("InputManager").AddComponent<InputManager>().goldCoinsLayerMask =
                  platform::LayerBit(coin_world::kCoinLayer);
              scene.CreateObject("Camera").AddComponent<platform::Camera>().SetTaggedMain(true);
          }),
          driver(engine) {}

    platform::Scene& scene() { return engine.scene(); }
    void Pointer(platform::PointerPhase phase, Vec2 at = kMiddle) {
        scene().input().Queue({phase, at});
    }
    // A press in one frame, the release in the next.
    void Tap(Vec2 at = kMiddle) {
        Pointer(platform::PointerPhase::Pressed, at);
        driver.StepFrames(1);
        Pointer(platform::PointerPhase::Released, at);
        driver.StepFrames(1);
    }
    // A panel over the middle of the screen.
    void CoverTheMiddle() {
        platform::GameObject& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<platform::UiCanvas>();
        // With anchors and pivot at zero the panel covers x from 340 to 740 and y from 760 to
        // 1160. That includes the middle at (540, 960) but leaves x = 840 free for the tap beside
        // it.
        platform::UiElement& panel = platform::CreateUiElement(scene(), "Panel", &canvas);
        panel.anchorMin = Vec2{0.0f};
        panel.anchorMax = Vec2{0.0f};
        panel.pivot = Vec2{0.0f};
        panel.anchoredPosition = Vec2{340.0f, 760.0f};
        panel.sizeDelta = Vec2{400.0f, 400.0f};
    }
    double Gold() const { return GameManager::instance->GetCurrencyAmount(CurrencyType::Gold); }

    static constexpr Vec2 kMiddle{540.0f, 960.0f};
    // Must stay declared before driver, which is constructed from it and has to be destroyed
    // first.
    platform::Engine engine;
    platform::HeadlessDriver driver;
};

struct TapCase {
    const char* name;
    // The ray's length to the coin is coinZ less 0.3 for the near plane and 0.5 for the sphere.
    // 50.5 gives 49.7, inside the reach of 50, and 51.2 gives 50.4, just outside.
    float coinZ;
    bool coinLayerInMask;
    bool overUi;
    bool collects;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class Taps : public ::testing::TestWithParam<TapCase> {};

TEST_P(Taps, AReleaseOnALyingCoinCollectsItAtOnce) {
    const TapCase c = GetParam();
    TapScene world;
    // Selects only the neighbouring layer, so the ray passes the coin although it lies in its
    // path.
    if (!c.coinLayerInMask)
        InputManager::instance->goldCoinsLayerMask = platform::LayerBit(coin_world::kCoinLayer + 1);
    if (c.overUi) world.CoverTheMiddle();
    // No hero here: the drop lands straight up, 0.25 above the drop point.
    GoldCoin& coin = coin_world::DropAndLand(world.driver, Vec3{0.0f, -0.25f, c.coinZ});
    // The coin has to lie on the camera's axis; otherwise a missed tap would say nothing about
    // reach, mask or panel.
    ASSERT_NEAR(coin.transform().Position().y, 0.0f, 1e-4f);

    world.Tap();
    EXPECT_EQ(coin.isCollecting(), c.collects);
    EXPECT_EQ(InputManager::instance->IsPointerOverUIObject(), c.overUi);
    // Gives the collection time to finish: the coin adds 1 gold and leaves currLevelGolds, whereas
    // a coin that was not hit stays listed.
    world.driver.StepFrames(30);
    EXPECT_DOUBLE_EQ(world.Gold(), c.collects ? 1.0 : 0.0);
    EXPECT_EQ(EffectsManager::instance->currLevelGolds.size(), c.collects ? 0u : 1u);
}

// The ray starts at the camera's near plane (0.3) and meets the coin's
// sphere 0.5 before its centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, Taps,
    ::testing::Values(TapCase{"CoinInReach", 10.0f, true, false, true},
                      TapCase{"JustWithinFiftyUnits", 50.5f, true, false, true},
                      TapCase{"BeyondFiftyUnits", 51.2f, true, false, false},
                      TapCase{"CoinLayerNotInTheMask", 10.0f, false, false, false},
                      TapCase{"ReleaseOverAPanel", 10.0f, true, true, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(TapsHeld, PressingAndHoldingDoesNothingUntilTheRelease) {
    TapScene world;
    GoldCoin& coin = coin_world::DropAndLand(world.driver, Vec3{0.0f, -0.25f, 8.0f});
    world.Pointer(platform::PointerPhase::Pressed);
    world.driver.StepFrames(20);
    // A pointer that drifts by a pixel while held must neither collect the coin nor spoil the
    // later release.
    world.Pointer(platform::PointerPhase::Moved, Vec2{541.0f, 961.0f});
    world.driver.StepFrames(20);
    EXPECT_FALSE(coin.isCollecting());

    world.Pointer(platform::PointerPhase::Released);
    world.driver.StepFrames(1);
    EXPECT_TRUE(coin.isCollecting());
}

TEST(TapsBeside, AReleaseBesideThePanelStillReachesTheCoin) {
    TapScene world;
    world.CoverTheMiddle();
    // Seen 300 pixels right of the middle: world x = 300 / 960 × 5 units.
    const float x = 300.0f / 960.0f * 5.0f;
    // x comes to 1.5625. The depth of 8 plays no part in it, as the width seen per pixel does not
    // depend on distance here.
    GoldCoin& coin = coin_world::DropAndLand(world.driver, Vec3{x, -0.25f, 8.0f});
    // 540 + 300 = 840, which is 100 pixels beyond the panel's right edge.
    world.Tap(Vec2{840.0f, 960.0f});
    EXPECT_FALSE(InputManager::instance->IsPointerOverUIObject());
    EXPECT_TRUE(coin.isCollecting());
}

TEST(TapsOnNothing, AReleaseOnEmptyGroundChangesNothing) {
    TapScene world;
    // No coin was dropped, so the ray has nothing to hit and the release must pass without effect.
    world.Tap();
    world.driver.StepFrames(5);
    EXPECT_DOUBLE_EQ(world.Gold(), 0.0);
}

}  // namespace
