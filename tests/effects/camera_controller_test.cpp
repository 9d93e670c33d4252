/*
 * Tests CameraController through a small scene: the orthographic size it sets, the framing shift
 * when the upgrades open and close, and the camera shake. The fixture puts a camera, a rig and the
 * controller on one object and adds two further cameras. A headless driver advances time by a
 * fixed frame length, so the expected value can be worked out for each frame. Tests call the
 * controller, step the driver and read the result from the rig's lens, framing or noise.
 */
#include "effects/camera_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/case_name.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    // 1/32 s is exact in binary, so frame times add up without rounding and the expected values
    // can be written as k/32.
    explicit CameraTest(double frame = 1.0 / 32.0) : driver(engine, frame) {
        platform::Scene& scene = engine.scene();
        // Shared with the GameManager, so a test can change the modifier after the scene is built
        // and the controller works with the new value.
        properties = std::make_shared<GameProperties>();
        properties->cameraOrthoSizeModifier = 2.0f;
        scene.CreateObject("GameManager").AddComponent<GameManager>(properties);
        platform::GameObject& rigObject = scene.CreateObject("CameraRig");
        camera = &rigObject.AddComponent<platform::Camera>();
        rig = &rigObject.AddComponent<platform::CameraRig>();
        controller = &rigObject.AddComponent<CameraController>();
        for (int i = 0; i < 2; ++i) {
            controller->otherCameras.emplace_back(
                scene.CreateObject("Other").AddComponent<platform::Camera>());
        }
    }
    float ScreenY() const { return rig->Framing().screenY; }
    float Gain() const { return rig->Noise().amplitudeGain; }

    platform::Engine engine;
    platform::HeadlessDriver driver;
    std::shared_ptr<GameProperties> properties;
    platform::Camera* camera = nullptr;
    platform::CameraRig* rig = nullptr;
    CameraController* controller = nullptr;
};

// The expected size is modifier times attack range, as in 1.5 * 4 = 6.
struct SizeCase {
    float modifier;
    float attackRange;
    float size;
};

// Also supplies the test's name through PrintedName: "modifier 1.5 range 4" becomes
// modifier_1_5_range_4. Two cases that print alike would clash.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << "modifier " << c.modifier << " range " << c.attackRange;
}

class OrthoSize : public CameraTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(OrthoSize, TheRigAndEveryOtherCameraShowTheSameSize) {
    const SizeCase c = GetParam();
    properties->cameraOrthoSizeModifier = c.modifier;
    controller->SetupOrthoSize(c.attackRange);
    EXPECT_FLOAT_EQ(rig->Lens().orthographicSize, c.size);
    for (const auto& other : controller->otherCameras)
        EXPECT_FLOAT_EQ(other->orthographicSize(), c.size);
    // The lens and the other cameras are checked right after the call, the rig's own camera only
    // once a frame has run.
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrthoSize,
                         ::testing::Values(SizeCase{2.0f, 5.0f, 10.0f}, SizeCase{1.5f, 4.0f, 6.0f},
                                           SizeCase{0.5f, 3.0f, 1.5f}),
                         PrintedName{});

// The first entry stays in the list after its object is destroyed. The second must still get its
// size, 2 * 5 = 10 with the fixture's modifier.
TEST_F(CameraTest, ADestroyedOtherCameraIsSkipped) {
    engine.scene().Destroy(controller->otherCameras[0]->gameObject());
    controller->SetupOrthoSize(5.0f);
    EXPECT_FLOAT_EQ(controller->otherCameras[1]->orthographicSize(), 10.0f);
    EXPECT_EQ(controller->cameraRig, rig);
}

// At 1/32 s frames: 0.5 s is 16 frames, and the last write is at 15/32.
TEST_F(CameraTest, OpeningShiftsTheFramingToPointFourOverHalfASecond) {
    driver.StepFrames(1);
    ASSERT_FLOAT_EQ(ScreenY(), 0.5f);
    controller->OnUpgradesOpened(true);
    for (int k = 1; k <= 15; ++k) {
        driver.StepFrames(1);
        // After k frames k/32 s of the 0.5 s have passed, so k/16 of the 0.1 drop is done: frame 8
        // stands at 0.45.
        ASSERT_NEAR(ScreenY(), 0.5f - 0.1f * static_cast<float>(k) / 16.0f, 1e-6f) << "frame " << k;
    }
    driver.StepFrames(30);
    // The last write is 15/16 of the way, 0.5 - 0.09375, so the framing rests there and not at
    // 0.4.
    EXPECT_NEAR(ScreenY(), 0.40625f, 1e-6f);

    // Closing goes back toward 0.5 over 0.33 s: writes up to 10/32 s.
    controller->OnUpgradesOpened(false);
    for (int k = 1; k <= 10; ++k) {
        driver.StepFrames(1);
        // Starts from the value reached, with 0.09375 left to go. Frame 10 gives 0.40625 + 0.09375
        // * 0.3125 / 0.33, about 0.495; frame 11 would be at 0.34375 s, past the end, and writes
        // nothing.
        const float expected = 0.40625f + 0.09375f * (static_cast<float>(k) / 32.0f) / 0.33f;
        ASSERT_NEAR(ScreenY(), expected, 1e-5f) << "frame " << k;
    }
    const float last = ScreenY();
    driver.StepFrames(30);
    EXPECT_FLOAT_EQ(ScreenY(), last);
    EXPECT_NEAR(last, 0.495f, 1e-3f);
}

TEST_F(CameraTest, AShiftDoesNotStopOneStillRunning) {
    driver.StepFrames(1);
    controller->OnUpgradesOpened(true);
    // Called before any frame has moved the framing, so this shift runs from 0.5 to 0.5 and its
    // writes hide the opening one while both run.
    controller->OnUpgradesOpened(false);
    driver.StepFrames(5);
    // Both write each frame; the later call writes last.
    EXPECT_FLOAT_EQ(ScreenY(), 0.5f);
    driver.StepFrames(40);
    // The closing shift ended first; the opening one wrote on to its end.
    EXPECT_NEAR(ScreenY(), 0.40625f, 1e-6f);
}

class ShakeTest : public CameraTest {
protected:
    ShakeTest() : CameraTest(1.0 / 60.0) {}
    // The routine is started on the controller itself; the deactivation test below relies on this
    // to cut the shake short.
    void Shake() { controller->StartRoutine(controller->CameraShakeAnim()); }
};

// The second hit falls inside the first shake and must not prolong it: the gain drops 0.2 s after
// the first hit, not 0.3 s.
TEST_F(ShakeTest, TwoHitsATenthApartGiveOneShakeOfTwoTenths) {
    driver.StepFrames(3);
    const double start = platform::Time::time();
    Shake();
    EXPECT_FLOAT_EQ(Gain(), 3.0f);
    EXPECT_TRUE(controller->isCameraShakingAnim());
    driver.StepGameSeconds(0.1);
    Shake();
    // The small margin absorbs rounding in the summed 1/60 s frames; without it a time just short
    // of 0.2 s could ask for the gain one frame too long.
    while (platform::Time::time() + 1e-9 < start + 0.2) {
        ASSERT_FLOAT_EQ(Gain(), 3.0f) << platform::Time::time() - start;
        driver.StepFrames(1);
    }
    EXPECT_FLOAT_EQ(Gain(), 0.0f);
    EXPECT_FALSE(controller->isCameraShakingAnim());
    // Twelve more frames are another 0.2 s, past the point where a shake begun by the second hit
    // would have ended.
    driver.StepFrames(12);
    EXPECT_FLOAT_EQ(Gain(), 0.0f);

    // A hit after the shake shakes again.
    Shake();
    EXPECT_FLOAT_EQ(Gain(), 3.0f);
}

TEST_F(ShakeTest, AtDoubleSpeedAShakeLastsATenthOfARealSecond) {
    platform::Time::SetTimeScale(2.0f);
    driver.StepFrames(1);
    Shake();
    // At double speed each frame is 2/60 s of game time, so five frames make about 0.167 s, and
    // the sixth reaches the 0.2 s of the shake.
    driver.StepFrames(5);
    EXPECT_FLOAT_EQ(Gain(), 3.0f);
    driver.StepFrames(1);  // 6 real frames of 1/60 s
    EXPECT_FLOAT_EQ(Gain(), 0.0f);
    // The scale is static and outlives the fixture, so it is put back for the tests that follow.
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(ShakeTest, AShakeCutShortByDeactivationPutsTheGainBack) {
    driver.StepFrames(1);
    Shake();
    // No frame is stepped after this: the gain and the flag must be reset within the call. A flag
    // left set would make the next shake be ignored, like the second hit above.
    controller->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(Gain(), 0.0f);
    EXPECT_FALSE(controller->isCameraShakingAnim());
    controller->gameObject().SetActive(true);
    Shake();
    EXPECT_FLOAT_EQ(Gain(), 3.0f);
}

}  // namespace
