// CameraRig scenarios: a camera tilted down at a walking hero, stepped frame
// by frame; where the camera stands is checked through the camera itself.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "camera_test_support.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_rig.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"

namespace {

using namespace platform;
using camera_test::Vec3Near;

// Drives a camera rig through whole engine frames and compares where the camera ends up with where
// framing and noise should put it. Start builds the scene and returns before a frame has run, so a
// test can still read the authored pose; the driver then steps the frames. In a frame the hero
// walks first and the rig follows, so checks made after a step see both at the same moment.
// Expected positions come from the camera's own projection, which leaves any shake as the
// difference between the actual and the framed position.
const Vec3 kCameraStart{0.0f, 10.0f, -10.0f};
const Vec3 kCameraTilt{45.0f, 0.0f, 0.0f};
// The hero starts at the origin, which the tilted camera sees this deep.
const float kStartDepth = 14.142136f;
// Cosine of the tilt: how much of a step along +z is depth.
const float kHalfRoot2 = 0.70710678f;

class Walker final : public Component {
public:
    Vec3 velocity{3.0f, 0.0f, 6.0f};

protected:
    void OnFrame() override { transform().Translate(velocity * Time::deltaTime()); }
};

class RigScene : public ::testing::Test {
protected:
    using Configure = std::function<void(CameraRig&)>;

    // Camera::main is static and outlives the fixture, so it is cleared here, before the engine
    // member and its camera are destroyed, and the next test starts without a stale pointer.
    void TearDown() override { Camera::main = nullptr; }

    // Builds the hero and the rig; configure runs before the first frame.
    void Start(const Configure& configure = {}, bool withCamera = true) {
        engine = std::make_unique<Engine>([&](Scene& scene) {
            GameObject& heroObject = scene.CreateObject("Hero");
            heroObject.AddComponent<Walker>();
            hero = heroObject;
            GameObject& rigObject = scene.CreateObject("CameraRig");
            rigObject.transform().SetPosition(kCameraStart);
            rigObject.transform().SetRotation(EulerDegrees(kCameraTilt));
            // Without a camera the camera Ref stays empty, so FramedPosition and LocalShake, which
            // go through it, can't be used in such a test.
            if (withCamera) camera = rigObject.AddComponent<Camera>();
            rig = rigObject.AddComponent<CameraRig>();
            rig->follow = heroObject;
            // Runs after follow is set, so a test's configure can replace the target or clear it
            // with nullptr.
            if (configure) configure(*rig);
        });
        driver = std::make_unique<HeadlessDriver>(*engine);
    }

    Vec3 CameraPosition() const { return rig->transform().Position(); }
    // Where framing alone puts the camera this frame.
    Vec3 FramedPosition() const {
        const CameraFraming& f = rig->Framing();
        // Needs a live hero, and a followDistance the rig has already measured, so call it only
        // after a frame has been stepped.
        return camera->PositionToShow(hero->transform().Position(), Vec2{f.screenX, f.screenY},
                                      rig->followDistance());
    }
    // The shake in the camera's own axes.
    Vec3 LocalShake() const {
        // The conjugate of a unit quaternion is its inverse, so this turns the world-space
        // difference into camera axes: x and y lie in the picture, z along forward.
        return glm::conjugate(rig->transform().Rotation()) * (CameraPosition() - FramedPosition());
    }
    // Camera positions over a run of frames.
    std::vector<Vec3> Positions(int frames) {
        std::vector<Vec3> out;
        for (int i = 0; i < frames; ++i) {
            driver->StepFrames(1);
            out.push_back(CameraPosition());
        }
        return out;
    }

    // Declared before driver, which holds on to this engine: members are destroyed in reverse
    // order, so the driver goes first.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessDriver> driver;
    Ref<GameObject> hero;
    Ref<Camera> camera;
    Ref<CameraRig> rig;
};

// --- framing and lens ---

struct FramingCase {
    const char* name;
    float screenX;
    float screenY;
};

// GoogleTest finds this by overload and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }

class RigFraming : public RigScene, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(RigFraming, KeepsTheWalkingTargetAtTheFramingPointAndDepth) {
    const FramingCase c = GetParam();
    Start([&](CameraRig& r) {
        r.Framing() = CameraFraming{c.screenX, c.screenY};
        // Off the default, so framing must use the lens it has just applied.
        r.Lens().orthographicSize = 8.0f;
    });
    // Taken before any frame, so the exact comparison in the loop shows that following moves the
    // camera but never turns it.
    const Quat authored = rig->transform().Rotation();
    float depth = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        driver->StepFrames(1);
        if (frame == 0) {
            // The hero has taken one step before the rig first measures it.
            depth =
                glm::dot(hero->transform().Position() - kCameraStart, rig->transform().Forward());
            // The step of 0.1 along +z adds 0.1 * 0.7071 = 0.0707 of depth, giving about 14.213.
            // The sideways step adds none, as forward has no x part.
            EXPECT_NEAR(depth, kStartDepth + 0.1f * kHalfRoot2, 1e-4f);
        }
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        const Vec3 screen = camera->WorldToScreenPoint(hero->transform().Position());
        // Screen points are in pixels of a 1080 by 1920 view: OffCentre at 0.3, 0.7 must land on
        // 324, 1344.
        EXPECT_NEAR(screen.x, c.screenX * 1080.0f, 1e-2f);
        EXPECT_NEAR(screen.y, c.screenY * 1920.0f, 1e-2f);
        EXPECT_NEAR(screen.z, depth, 1e-3f);
        EXPECT_EQ(rig->transform().Rotation(), authored);
    }
    EXPECT_GT(hero->transform().Position().z, 2.0f) << "the hero should have walked";
}

INSTANTIATE_TEST_SUITE_P(Points, RigFraming,
                         ::testing::Values(FramingCase{"Middle", 0.5f, 0.5f},
                                           FramingCase{"PanelOpen", 0.5f, 0.4f},
                                           FramingCase{"OffCentre", 0.3f, 0.7f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(RigScene, TheLensSizeReachesTheCameraEachLateFrame) {
    Start([](CameraRig& r) { r.Lens().orthographicSize = 7.5f; });
    EXPECT_EQ(camera->orthographicSize(), 5.0f) << "nothing applies before a frame";
    driver->StepFrames(1);
    EXPECT_EQ(camera->orthographicSize(), 7.5f);
    rig->Lens().orthographicSize = 3.0f;
    driver->StepFrames(1);
    EXPECT_EQ(camera->orthographicSize(), 3.0f);
}

TEST_F(RigScene, ABadLensSizeIsNotAppliedAndWarnsOnce) {
    Start();
    driver->StepFrames(1);
    // Created after the first frame, so the single line counted below can only come from the five
    // frames with the bad size.
    LogCapture log;
    rig->Lens().orthographicSize = 0.0f;
    driver->StepFrames(5);
    // The 5.0 is what the first frame left on the camera; the rejected 0 must not replace it.
    EXPECT_EQ(camera->orthographicSize(), 5.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "lens orthographic size"));
}

TEST_F(RigScene, ANewFollowTargetIsKeptAtTheDepthItHadWhenChosen) {
    Start();
    driver->StepFrames(3);
    GameObject& other = engine->scene().CreateObject("Other");
    other.transform().SetPosition(Vec3{-4.0f, 0.0f, 20.0f});
    // Measured before the switch, from where the camera stands after three frames, near (0.15,
    // 10.05, -9.75). The other object is then (10.05 + 29.75) * 0.7071, about 28.14 deep, well
    // beyond the hero's 14.2, so keeping the old distance would fail.
    const float expectedDepth =
        glm::dot(other.transform().Position() - CameraPosition(), rig->transform().Forward());
    rig->follow = other;
    // The first frame measures the new depth; the second shows that it is kept once the camera has
    // moved.
    driver->StepFrames(2);
    EXPECT_NEAR(rig->followDistance(), expectedDepth, 1e-4f);
    EXPECT_THAT(camera->WorldToScreenPoint(other.transform().Position()),
                Vec3Near(Vec3{540.0f, 960.0f, expectedDepth}, 1e-2f));
}

TEST_F(RigScene, WithoutATargetTheCameraHoldsStill) {
    Start([](CameraRig& r) { r.follow = nullptr; });
    driver->StepFrames(10);
    EXPECT_THAT(CameraPosition(), Vec3Near(kCameraStart, 1e-6f));
}

TEST_F(RigScene, ADestroyedTargetLeavesTheCameraWhereItWas) {
    Start();
    driver->StepFrames(10);
    const Vec3 last = CameraPosition();
    engine->scene().Destroy(*hero);
    driver->StepFrames(5);
    EXPECT_THAT(CameraPosition(), Vec3Near(last, 1e-6f));
}

TEST_F(RigScene, ARigWithoutACameraWarnsOnceAndMovesNothing) {
    // Starts before the scene is built, so a warning given during the build would be counted too.
    LogCapture log;
    Start({}, /*withCamera=*/false);
    driver->StepFrames(5);
    EXPECT_THAT(CameraPosition(), Vec3Near(kCameraStart, 1e-6f));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "has no Camera"));
}

// --- noise ---

TEST_F(RigScene, NoiseAtGainZeroAddsNothing) {
    // Only the frequency is raised. The amplitude gain keeps its default, which has to be 0 for
    // the exact zero offset below.
    Start([](CameraRig& r) { r.Noise().frequencyGain = 2.0f; });
    for (int frame = 0; frame < 60; ++frame) {
        driver->StepFrames(1);
        ASSERT_EQ(rig->noiseOffset(), Vec3{0.0f}) << "frame " << frame;
        ASSERT_THAT(CameraPosition(), Vec3Near(FramedPosition(), 1e-6f)) << "frame " << frame;
    }
}

TEST_F(RigScene, NoiseAtGainThreeShakesWithinItsBoundsAndStopsCleanly) {
    Start([](CameraRig& r) { r.Noise().amplitudeGain = 3.0f; });
    // The gain scales the profile's amplitude on each axis, so three times that amplitude is the
    // furthest the shake may reach.
    const Vec3 bound = rig->Noise().amplitude * 3.0f;
    float largest = 0.0f;
    // Holds x and y as tuples because a set needs an ordering, which tuples have and glm vectors
    // lack.
    std::set<std::tuple<float, float>> distinct;
    for (int frame = 0; frame < 120; ++frame) {
        driver->StepFrames(1);
        const Vec3 shake = LocalShake();
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        EXPECT_LE(std::abs(shake.x), bound.x + 1e-4f);
        EXPECT_LE(std::abs(shake.y), bound.y + 1e-4f);
        EXPECT_NEAR(shake.z, 0.0f, 1e-4f) << "the profile does not shake along forward";
        largest = std::fmax(largest, glm::length(shake));
        distinct.insert({shake.x, shake.y});
    }
    EXPECT_GT(largest, 0.1f) << "a gain of 3 should visibly move the camera";
    EXPECT_GT(distinct.size(), 100u) << "the shake should change from frame to frame";

    // Back to 0: the very next frame is exactly framed again.
    rig->Noise().amplitudeGain = 0.0f;
    driver->StepFrames(1);
    EXPECT_EQ(rig->noiseOffset(), Vec3{0.0f});
    EXPECT_THAT(CameraPosition(), Vec3Near(FramedPosition(), 1e-5f));
}

TEST_F(RigScene, AShakeWithoutATargetDoesNotDriftTheCamera) {
    Start([](CameraRig& r) {
        r.follow = nullptr;
        r.Noise().amplitudeGain = 3.0f;
    });
    // Without a target nothing puts the camera back each frame, so the rig has to take off the
    // last offset before adding the next. Otherwise 90 offsets would pile up and the final check
    // would miss the start position.
    driver->StepFrames(90);
    EXPECT_GT(glm::length(CameraPosition() - kCameraStart), 0.0f);
    rig->Noise().amplitudeGain = 0.0f;
    driver->StepFrames(1);
    EXPECT_THAT(CameraPosition(), Vec3Near(kCameraStart, 1e-5f));
}

TEST_F(RigScene, DeactivatingTheRigTakesTheShakeOff) {
    Start([](CameraRig& r) {
        r.follow = nullptr;
        r.Noise().amplitudeGain = 3.0f;
    });
    driver->StepFrames(7);
    // Makes sure there is a shake to remove; with a zero offset the last check would pass without
    // testing anything.
    ASSERT_NE(rig->noiseOffset(), Vec3{0.0f});
    rig->SetEnabled(false);
    // No frame runs after SetEnabled, so the offset must come off within that call.
    EXPECT_THAT(CameraPosition(), Vec3Near(kCameraStart, 1e-5f));
}

TEST_F(RigScene, AShakeIsTheSameInEveryRunWithTheSameSeed) {
    // Builds a fresh scene for each seed. The hero walks the same path every time, so only the
    // seed can make two runs differ.
    const auto run = [&](std::uint32_t seed) {
        Start([seed](CameraRig& r) {
            r.Noise().amplitudeGain = 3.0f;
            r.Noise().seed = seed;
        });
        std::vector<Vec3> positions = Positions(60);
        // The driver refers to the engine, so it has to go first.
        driver.reset();
        engine.reset();
        return positions;
    };
    const std::vector<Vec3> first = run(7);
    const std::vector<Vec3> again = run(7);
    const std::vector<Vec3> otherSeed = run(8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, otherSeed);
}

TEST_F(RigScene, TheShakeFreezesWithTheGameClock) {
    Start([](CameraRig& r) {
        r.follow = nullptr;
        r.Noise().amplitudeGain = 3.0f;
    });
    driver->StepFrames(5);
    Time::SetTimeScale(0.0f);
    // One frame passes at scale 0 before the reference is taken, so both positions compared come
    // from frozen frames.
    driver->StepFrames(1);
    const Vec3 frozen = CameraPosition();
    driver->StepFrames(10);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(CameraPosition(), frozen);
}

}  // namespace
