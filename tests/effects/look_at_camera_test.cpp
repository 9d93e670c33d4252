/*
 * Checks that an object with LookAtCamera turns its front to the main camera and shares the
 * camera's up direction. Each test builds a small scene in its own engine, sets rotations by hand
 * and lets a headless driver run frames, since the component does its work during a frame.
 * Directions are then compared in world space. The tests cover various camera rotations, turns of
 * the parent and of the object itself while the camera rests, and a scene with no camera.
 */
#include "effects/look_at_camera.h"

#include <gtest/gtest.h>

#include "common/case_name.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/time/headless_driver.h"

using platform::Vec3;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The camera's rotation, as Euler angles in degrees.
struct CameraTurn {
    // Names the case in the test's name and, through PrintTo, in failure messages.
    const char* name;
    Vec3 degrees;
};

void PrintTo(const CameraTurn& c, std::ostream* os) { *os << c.name; }

class FacingTheCamera : public ::testing::TestWithParam<CameraTurn> {};

// Its front faces the camera and it stands upright as the camera does.
TEST_P(FacingTheCamera, TakesTheCameraTurnedHalfATurnAboutItsUp) {
    platform::Engine engine;
    platform::HeadlessDriver driver(engine);
    platform::Scene& scene = engine.scene();
    auto& camera = scene.CreateObject("Camera").AddComponent<platform::Camera>();
    // The camera is tagged before the first frame runs, so the component can find it as the main
    // camera then.
    camera.SetTaggedMain(true);
    camera.transform().SetRotation(platform::EulerDegrees(GetParam().degrees));
    platform::GameObject& bar = scene.CreateObject("Bar");
    bar.transform().SetPosition(Vec3{3.0f, 1.0f, 5.0f});
    bar.AddComponent<LookAtCamera>();
    // One frame is enough both to find the camera and to turn towards it.
    driver.StepFrames(1);

    EXPECT_EQ(bar.GetComponent<LookAtCamera>()->cam, &camera.gameObject());
    // A half turn about the camera's up axis reverses forward and leaves up unchanged, so these
    // two checks together fix the whole rotation. Forward alone would say nothing about roll,
    // which the case with 10 degrees about z needs.
    ExpectNear(bar.transform().Forward(), -camera.transform().Forward());
    ExpectNear(bar.transform().Up(), camera.transform().Up());

    // It follows later turns of the camera.
    camera.transform().SetRotation(platform::EulerDegrees(Vec3{10.0f, -70.0f, 0.0f}));
    driver.StepFrames(1);
    ExpectNear(bar.transform().Forward(), -camera.transform().Forward());
}

INSTANTIATE_TEST_SUITE_P(Rotations, FacingTheCamera,
                         ::testing::Values(CameraTurn{"Level", Vec3{0.0f}},
                                           CameraTurn{"PitchedAndTurned", Vec3{30.0f, 45.0f, 0.0f}},
                                           CameraTurn{"TiltedAndReversed",
                                                      Vec3{-20.0f, 180.0f, 10.0f}},
                                           CameraTurn{"PitchedSteeply", Vec3{60.0f, 0.0f, 0.0f}}),
                         CaseName{});

// The facing is kept from one frame to the next while the camera stands
// still, but the bar must still face it when what is above it turns, or when
// something else turned the bar itself.
TEST(FacingAStillCamera, FollowsTurnsOfTheHolderAndOfTheBarItself) {
    platform::Engine engine;
    platform::HeadlessDriver driver(engine);
    platform::Scene& scene = engine.scene();
    auto& camera = scene.CreateObject("Camera").AddComponent<platform::Camera>();
    camera.SetTaggedMain(true);
    camera.transform().SetRotation(platform::EulerDegrees(Vec3{30.0f, 45.0f, 0.0f}));
    platform::GameObject& holder = scene.CreateObject("Monster");
    // As a child of the holder, the bar is turned in the world along with it, although its own
    // local rotation stays the same.
    platform::GameObject& bar = scene.CreateObject("Bar", &holder);
    bar.AddComponent<LookAtCamera>();
    driver.StepFrames(1);
    ExpectNear(bar.transform().Forward(), -camera.transform().Forward());

    // The camera has not moved since the last frame, so a facing kept on that ground alone would
    // now be off by the holder's 120 degrees.
    holder.transform().SetRotation(platform::EulerDegrees(Vec3{0.0f, 120.0f, 0.0f}));
    driver.StepFrames(1);
    ExpectNear(bar.transform().Forward(), -camera.transform().Forward());
    ExpectNear(bar.transform().Up(), camera.transform().Up());

    // This time camera and holder both rest and the bar's world rotation is set directly. The next
    // frame has to undo it.
    bar.transform().SetRotation(platform::EulerDegrees(Vec3{0.0f, -50.0f, 0.0f}));
    driver.StepFrames(1);
    ExpectNear(bar.transform().Forward(), -camera.transform().Forward());
}

TEST(FacingTheCameraWithoutCamera, KeepsItsRotation) {
    platform::Engine engine;
    platform::HeadlessDriver driver(engine);
    platform::GameObject& bar = engine.scene().CreateObject("Bar");
    // A rotation other than the default, so that a reset to no rotation would be noticed as well.
    const platform::Quat rotation = platform::EulerDegrees(Vec3{0.0f, 30.0f, 0.0f});
    bar.transform().SetRotation(rotation);
    bar.AddComponent<LookAtCamera>();
    driver.StepFrames(2);
    // Compares the angle between the rotations and not their components, since a quaternion and
    // its negative describe the same rotation.
    EXPECT_LT(platform::AngleDegrees(bar.transform().Rotation(), rotation), 1e-3f);
}

}  // namespace
