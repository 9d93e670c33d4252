/*
 * Steps a floating object frame by frame and compares it with a model of the same motion computed
 * in the test. The model eases a position toward a bobbing point and adds up the spin, so an error
 * in any frame shows at that frame and not just at the end. A last test leaves floating switched
 * off and expects no movement.
 */
#include "effects/floater_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "common/case_name.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/time/headless_driver.h"

using platform::Vec3;

namespace {

// A power of two keeps every frame time exact, so the model's clock and the engine's do not drift
// apart.
constexpr double kFrame = 1.0 / 32.0;

struct HoverCase {
    float degreesPerSecond;
    float amplitude;
    // The sine runs over t × π × frequency, so a value of 1 gives one full bob every 2 s and a
    // value of 2 one every second.
    float frequency;
    float yOffset;
};

// GoogleTest finds this overload by argument lookup and prints a case's values with it.
void PrintTo(const HoverCase& c, std::ostream* os) {
    *os << "spin " << c.degreesPerSecond << " amplitude " << c.amplitude << " frequency "
        << c.frequency << " offset " << c.yOffset;
}

class Hover : public ::testing::TestWithParam<HoverCase> {};

// Each frame: a turn about world up by degreesPerSecond × frame time, and a
// quarter of the way (8 × 1/32) toward the bob point, whose height follows
// the clock of the previous frame's physics step.
TEST_P(Hover, SpinsAboutWorldUpAndEasesTowardTheBobPoint) {
    const HoverCase c = GetParam();
    platform::Engine engine;
    platform::HeadlessDriver driver(engine, kFrame);
    platform::GameObject& coin = engine.scene().CreateObject("Coin");
    // The starting tilt separates world up from the object's own up; on an upright object both
    // spins would look the same.
    const platform::Quat tilted = platform::EulerDegrees(Vec3{20.0f, 0.0f, 0.0f});
    coin.transform().SetPosition(Vec3{1.0f, 3.0f, -2.0f});
    coin.transform().SetRotation(tilted);
    auto& floater = coin.AddComponent<FloaterScript>();
    floater.degreesPerSecond = c.degreesPerSecond;
    floater.amplitude = c.amplitude;
    floater.frequency = c.frequency;
    floater.yOffset = c.yOffset;
    const Vec3 centre{2.0f, 0.5f, 0.0f};
    // The centre lies away from the start, so the easing has a distance to cover on all three
    // axes.
    floater.SetOffset(centre);
    floater.canFloat = true;

    Vec3 expected = coin.transform().Position();
    const int frames = 40;
    for (int k = 1; k <= frames; ++k) {
        driver.StepFrames(1);
        // Frame 1 uses t = 0, where the sine is zero. At frequency 1 the first peak comes in frame
        // 17, with t = 0.5.
        const auto t = static_cast<float>((k - 1) * kFrame);
        const Vec3 bob =
            centre + Vec3{0.0f,
                          c.yOffset + c.amplitude * std::sin(t * glm::pi<float>() * c.frequency),
                          0.0f};
        // The model carries its own result forward, as the object does. In the first case y starts
        // at 3 with the bob point at 0.5, so frame 1 gives 3 - 0.25 × 2.5 = 2.375.
        expected = glm::mix(expected, bob, 0.25f);
        ASSERT_NEAR(floater.tempPos.y, bob.y, 1e-5f) << "frame " << k;
        ASSERT_NEAR(glm::distance(coin.transform().Position(), expected), 0.0f, 1e-4f)
            << "frame " << k;
    }
    // Forty frames last 1.25 s, so 15 degrees per second adds up to 18.75 and 90 to 112.5.
    const float turned = c.degreesPerSecond * static_cast<float>(kFrame) * frames;
    // The turn stands on the left of the product, which applies it in world space after the tilt;
    // swapped, it would spin about the tilted axis.
    const platform::Quat expectedRotation =
        glm::angleAxis(glm::radians(turned), platform::kUp) * tilted;
    EXPECT_LT(platform::AngleDegrees(coin.transform().Rotation(), expectedRotation), 0.05f);
}

// The last case has neither spin nor bob, which leaves the easing alone to be checked.
INSTANTIATE_TEST_SUITE_P(Cases, Hover,
                         ::testing::Values(HoverCase{15.0f, 0.5f, 1.0f, 0.0f},
                                           HoverCase{90.0f, 0.2f, 2.0f, 0.3f},
                                           HoverCase{0.0f, 0.0f, 1.0f, 0.0f}),
                         PrintedName{});

TEST(Hover, StandsStillWhileFloatingIsOff) {
    platform::Engine engine;
    platform::HeadlessDriver driver(engine, kFrame);
    platform::GameObject& coin = engine.scene().CreateObject("Coin");
    coin.transform().SetPosition(Vec3{1.0f, 3.0f, -2.0f});
    auto& floater = coin.AddComponent<FloaterScript>();
    // Setting the centre alone starts nothing: canFloat is left at its default, and the object
    // stays put.
    floater.SetOffset(Vec3{0.0f});
    driver.StepFrames(10);
    EXPECT_EQ(coin.transform().Position(), (Vec3{1.0f, 3.0f, -2.0f}));
    EXPECT_LT(platform::AngleDegrees(coin.transform().Rotation(), platform::kIdentityRotation),
              1e-3f);
}

}  // namespace
