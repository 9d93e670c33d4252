// Camera::main: which camera the game looks through, and that it never
// names a camera that is gone.

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/time/headless_driver.h"

namespace {

using namespace platform;

// Camera::main is static and outlives each test, so the fixture insists that it is empty at the
// start and clears it at the end.
class CameraMain : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Camera::main, nullptr) << "an earlier test left a main camera";
    }
    // Runs before the scene member is destroyed, so main is already empty when the remaining
    // cameras go.
    void TearDown() override { Camera::main = nullptr; }

    Camera& MakeCamera(const char* name, bool tagged) {
        // The camera is added before it is tagged, so tagging an active camera must be enough to
        // claim main.
        Camera& camera = scene.CreateObject(name).AddComponent<Camera>();
        camera.SetTaggedMain(tagged);
        return camera;
    }

    Scene scene;
};

TEST_F(CameraMain, TheFirstActiveTaggedCameraIsMain) {
    MakeCamera("Untagged", false);
    EXPECT_EQ(Camera::main, nullptr);
    Camera& first = MakeCamera("First", true);
    MakeCamera("Second", true);
    EXPECT_EQ(Camera::main, &first);
}

TEST_F(CameraMain, DestroyingTheMainCameraHandsMainOnAndThenReadsEmpty) {
    Camera& first = MakeCamera("First", true);
    MakeCamera("Untagged", false);
    Camera& second = MakeCamera("Second", true);
    const Ref<Camera> held = first;

    // Destroys the whole object, while the second case below destroys just the component; both
    // must release main.
    scene.Destroy(first.gameObject());
    EXPECT_FALSE(held);
    EXPECT_EQ(Camera::main, &second);

    scene.Destroy(second);
    EXPECT_EQ(Camera::main, nullptr);
}

TEST_F(CameraMain, DeactivationHandsMainOnAndReactivationTakesItBackOnlyIfFree) {
    Camera& first = MakeCamera("First", true);
    Camera& second = MakeCamera("Second", true);

    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main, &second);
    // First was made earlier, but being older does not win main back while Second holds it.
    first.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main, &second);

    // Disabling the component counts like deactivating its object.
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main, &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main, nullptr);
    first.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main, &first);
}

TEST_F(CameraMain, AnInactiveTaggedCameraWaitsUntilItIsActive) {
    GameObject& object = scene.CreateObject("Off");
    object.SetActive(false);
    Camera& camera = object.AddComponent<Camera>();
    // The tag alone does not make a camera main while its object is inactive.
    camera.SetTaggedMain(true);
    EXPECT_EQ(Camera::main, nullptr);
    object.SetActive(true);
    EXPECT_EQ(Camera::main, &camera);
}

TEST_F(CameraMain, UntaggingTheMainCameraHandsMainOn) {
    Camera& first = MakeCamera("First", true);
    Camera& second = MakeCamera("Second", true);
    first.SetTaggedMain(false);
    EXPECT_EQ(Camera::main, &second);
    second.SetTaggedMain(false);
    EXPECT_EQ(Camera::main, nullptr);
    // With main free, tagging a camera again claims it at once.
    first.SetTaggedMain(true);
    EXPECT_EQ(Camera::main, &first);
}

TEST_F(CameraMain, AMainSetByHandIsClearedWhenItIsDestroyed) {
    Camera& tagged = MakeCamera("Tagged", true);
    Camera& chosen = MakeCamera("Chosen", false);
    // Main may be set to an untagged camera. When that one is destroyed, main falls back to a
    // tagged camera rather than staying empty.
    Camera::main = &chosen;
    scene.Destroy(chosen.gameObject());
    EXPECT_EQ(Camera::main, &tagged);
    scene.Destroy(tagged.gameObject());
    EXPECT_EQ(Camera::main, nullptr);

    // Even one that was never active.
    GameObject& off = scene.CreateObject("Off");
    off.SetActive(false);
    Camera& idle = off.AddComponent<Camera>();
    Camera::main = &idle;
    scene.Destroy(idle);
    EXPECT_EQ(Camera::main, nullptr);
}

TEST_F(CameraMain, ACameraDestroyedByItsParentReadsEmpty) {
    GameObject& rig = scene.CreateObject("Rig");
    Camera& camera = scene.CreateObject("Eye", &rig).AddComponent<Camera>();
    camera.SetTaggedMain(true);
    ASSERT_EQ(Camera::main, &camera);
    // Only the parent is named here; the camera goes as its child and must release main all the
    // same.
    scene.Destroy(rig);
    EXPECT_EQ(Camera::main, nullptr);
}

TEST(CameraMainLifetime, ATaggedCameraOfATemplateIsMainOnceBuiltAndGoneWithItsScene) {
    ASSERT_EQ(Camera::main, nullptr);
    const ObjectTemplate recipe(
        "CameraRig", [](GameObject& root) { root.AddComponent<Camera>().SetTaggedMain(true); });
    {
        // The engine runs this function to build its scene, and Rebuild runs it again, so each
        // build instantiates the template anew.
        Engine engine([&](Scene& scene) { scene.Instantiate(recipe); });
        HeadlessDriver driver(engine);
        driver.StepFrames(2);
        ASSERT_NE(Camera::main, nullptr);
        EXPECT_EQ(Camera::main->gameObject().name(), "CameraRig");

        // A rebuilt scene brings its own main camera, never the torn-down one.
        engine.Rebuild();
        ASSERT_NE(Camera::main, nullptr);
        EXPECT_TRUE(Camera::main->IsAlive());
    }
    // The engine and its scene ended with the block above, and main must have been cleared with
    // them.
    EXPECT_EQ(Camera::main, nullptr);
}

}  // namespace
