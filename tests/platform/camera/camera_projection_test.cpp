// Screen rays, screen points and matrices of orthographic and perspective
// cameras, checked against hand-worked values.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "camera_test_support.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"
#include "platform/log/log_capture.h"

namespace {

using namespace platform;
using camera_test::Vec3Near;

// NaN compares false with everything, so a test such as size <= 0 would let it through. That is
// why it has cases of its own below.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// 1 / sqrt(2): the axes of a camera tilted 45 degrees down.
constexpr float kHalfRoot2 = 0.70710678f;

struct OrthoCase {
    const char* name;
    // Half the height of the view in world units; the width follows from the shape of the surface.
    float size;
    int width;
    int height;
    float halfWidth;  // worked out by hand: size × width / height
};

void PrintTo(const OrthoCase& c, std::ostream* os) { *os << c.name; }

// A camera placement with the axes expected for it, so that the tests do not lean on the rotation
// code they are checking.
struct Pose {
    const char* name;
    Vec3 position;
    Vec3 eulerDegrees;
    // The camera's axes in that pose, written out rather than computed.
    Vec3 right;
    Vec3 up;
    Vec3 forward;
};

// A positive turn about x tips the camera down: forward gets a negative y and up leans towards +z.
const Pose kPoses[] = {
    {"Straight", Vec3{1.0f, 2.0f, -10.0f}, Vec3{0.0f}, kRight, kUp, kForward},
    {"TiltedDown", Vec3{0.0f, 10.0f, -10.0f}, Vec3{45.0f, 0.0f, 0.0f}, kRight,
     Vec3{0.0f, kHalfRoot2, kHalfRoot2}, Vec3{0.0f, -kHalfRoot2, kHalfRoot2}},
};

class OrthographicCamera : public ::testing::TestWithParam<OrthoCase> {
protected:
    Camera& Make(const Pose& pose) {
        // Each call adds another camera to the same scene, so the one for the first pose is still
        // there while the second is tested.
        GameObject& object = scene.CreateObject("Camera");
        object.transform().SetPosition(pose.position);
        object.transform().SetRotation(EulerDegrees(pose.eulerDegrees));
        Camera& camera = object.AddComponent<Camera>();
        camera.SetOrthographicSize(GetParam().size);
        camera.SetPixelSize(GetParam().width, GetParam().height);
        return camera;
    }

    Scene scene;
};

TEST_P(OrthographicCamera, RaysThroughTheCentreAndCornersAreParallelAndStartOnTheNearPlane) {
    const OrthoCase c = GetParam();
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);
    struct ScreenPoint {
        const char* name;
        Vec2 pixels;
        float across;  // -1 left edge .. 1 right edge
        // Pixel y grows downwards, so the top edge is y = 0 in pixels but +1 here.
        float upward;  // -1 bottom edge .. 1 top edge
    };
    const ScreenPoint points[] = {
        {"centre", Vec2{w * 0.5f, h * 0.5f}, 0.0f, 0.0f},
        {"top-left", Vec2{0.0f, 0.0f}, -1.0f, 1.0f},
        {"top-right", Vec2{w, 0.0f}, 1.0f, 1.0f},
        {"bottom-left", Vec2{0.0f, h}, -1.0f, -1.0f},
        {"bottom-right", Vec2{w, h}, 1.0f, -1.0f},
    };
    for (const Pose& pose : kPoses) {
        Camera& camera = Make(pose);
        for (const ScreenPoint& p : points) {
            SCOPED_TRACE(std::string(pose.name) + " " + p.name);
            const Ray ray = camera.ScreenPointToRay(p.pixels);
            // For Portrait, Straight and top-left this is (1 - 2.8125, 2 + 5, -10 + 0.3) =
            // (-1.8125, 7, -9.7).
            const Vec3 expected = pose.position + pose.right * (p.across * c.halfWidth) +
                                  pose.up * (p.upward * c.size) + pose.forward * camera.nearClip();
            EXPECT_THAT(ray.origin, Vec3Near(expected, 1e-4f));
            // The direction is the same for each point: an orthographic view has no spread.
            EXPECT_THAT(ray.direction, Vec3Near(pose.forward, 1e-5f));
        }
    }
}

TEST_P(OrthographicCamera, WorldToScreenPointUndoesScreenPointToRay) {
    const OrthoCase c = GetParam();
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);
    // The last point lies outside the surface, left of it and below it, so the mapping must carry
    // on past the edges and not clamp.
    const Vec2 pixels[] = {Vec2{w * 0.5f, h * 0.5f}, Vec2{0.0f, 0.0f}, Vec2{w, h},
                           Vec2{w * 0.13f, h * 0.71f}, Vec2{-40.0f, h + 25.0f}};
    for (const Pose& pose : kPoses) {
        Camera& camera = Make(pose);
        for (const Vec2 p : pixels) {
            for (const float along : {0.0f, 3.5f, 40.0f}) {
                SCOPED_TRACE(::testing::Message()
                             << pose.name << " (" << p.x << ", " << p.y << ") along " << along);
                const Vec3 world = camera.ScreenPointToRay(p).GetPoint(along);
                const Vec3 screen = camera.WorldToScreenPoint(world);
                // The z of a screen point is its depth from the camera, not from the near plane.
                // The ray starts on the near plane and runs straight forward, hence nearClip +
                // along.
                EXPECT_THAT(screen, Vec3Near(Vec3(p, camera.nearClip() + along), 2e-3f));
                EXPECT_THAT(camera.ScreenToWorldPoint(screen), Vec3Near(world, 1e-4f));
            }
        }
    }
}

TEST_P(OrthographicCamera, MatricesAgreeWithWorldToScreenPoint) {
    const float w = static_cast<float>(GetParam().width);
    const float h = static_cast<float>(GetParam().height);
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera& camera = Make(pose);
        for (const Vec3 world : {Vec3{0.0f}, Vec3{2.0f, -1.0f, 4.0f}, Vec3{-3.0f, 7.0f, 30.0f}}) {
            const Vec4 clip = camera.ViewProjectionMatrix() * Vec4(world, 1.0f);
            // The divide changes nothing while w is 1, as in an orthographic view, but it keeps
            // the conversion valid for other projections.
            const Vec3 ndc = Vec3(clip) / clip.w;
            const Vec3 screen = camera.WorldToScreenPoint(world);
            // Maps -1..1 to 0..w: with a width of 1080, x = 0 lands on pixel 540.
            EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * w, screen.x, 2e-3f);
            // The sign is turned because y points up in clip space and down on the screen.
            EXPECT_NEAR((1.0f - ndc.y) * 0.5f * h, screen.y, 2e-3f);
        }
        // Depth runs -1 at the near plane to +1 at the far plane.
        const Vec3 nearPoint = pose.position + pose.forward * camera.nearClip();
        const Vec3 farPoint = pose.position + pose.forward * camera.farClip();
        // Despite their names, these two are clip-space positions and not the camera's clip
        // distances.
        const Vec4 nearClip = camera.ViewProjectionMatrix() * Vec4(nearPoint, 1.0f);
        const Vec4 farClip = camera.ViewProjectionMatrix() * Vec4(farPoint, 1.0f);
        EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
        EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-4f);
    }
}

// The half widths follow from size × width / height, for example 2 × 1920 / 1080 = 3.5555556 and
// 12.5 × 720 / 1600 = 5.625. The names become part of the test names, where GoogleTest allows no
// spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Lenses, OrthographicCamera,
                         ::testing::Values(OrthoCase{"Portrait", 5.0f, 1080, 1920, 2.8125f},
                                           OrthoCase{"Landscape", 2.0f, 1920, 1080, 3.5555556f},
                                           OrthoCase{"Square", 10.0f, 500, 500, 10.0f},
                                           OrthoCase{"SmallPhone", 12.5f, 720, 1600, 5.625f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(CameraTest, ThePortraitReferenceIsTheDefaultSurface) {
    Scene scene;
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    EXPECT_EQ(camera.projection(), CameraProjection::Orthographic);
    EXPECT_EQ(camera.pixelWidth(), 1080);
    EXPECT_EQ(camera.pixelHeight(), 1920);
    // 1080 / 1920 = 0.5625.
    EXPECT_FLOAT_EQ(camera.aspect(), 0.5625f);
}

TEST(CameraTest, TheObjectsScaleDoesNotChangeTheView) {
    Scene scene;
    GameObject& object = scene.CreateObject("Camera");
    object.transform().SetPosition(Vec3{0.0f, 0.0f, -5.0f});
    // The scale differs on each axis, so if it leaked into the view it would show in x, y or
    // depth.
    object.transform().SetLocalScale(Vec3{3.0f, 0.5f, 2.0f});
    Camera& camera = object.AddComponent<Camera>();
    const Vec3 screen = camera.WorldToScreenPoint(Vec3{1.0f, 2.0f, 0.0f});
    // Half width 2.8125 and half height 5 at the default size and surface.
    EXPECT_NEAR(screen.x, 540.0f * (1.0f + 1.0f / 2.8125f), 1e-2f);
    // The point is 2 up out of a half height of 5, so the pixel is 960 × 0.6 = 576, above the
    // middle.
    EXPECT_NEAR(screen.y, 960.0f * (1.0f - 2.0f / 5.0f), 1e-2f);
    EXPECT_NEAR(screen.z, 5.0f, 1e-5f);
}

// A wide perspective camera with round numbers, so that expected points can be worked out by hand.
class PerspectiveCamera : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& object = scene.CreateObject("Camera");
        object.transform().SetPosition(Vec3{0.0f, 1.0f, -4.0f});
        camera = &object.AddComponent<Camera>();
        camera->SetProjection(CameraProjection::Perspective);
        // The angle is the vertical one. Half of it is 45 degrees, whose tangent is 1, so half the
        // view's height equals the depth.
        camera->SetFieldOfView(90.0f);
        camera->SetPixelSize(200, 100);
        camera->SetClipPlanes(0.5f, 100.0f);
    }

    Scene scene;
    Camera* camera = nullptr;
};

TEST_F(PerspectiveCamera, RaysFanOutFromTheCameraThroughTheNearPlane) {
    // 90 degrees tall, twice as wide: at depth 1 the view spans x ±2, y ±1.
    const Ray centre = camera->ScreenPointToRay(Vec2{100.0f, 50.0f});
    // The camera stands at z = -4 and the near plane is 0.5 ahead, at -3.5.
    EXPECT_THAT(centre.origin, Vec3Near(Vec3{0.0f, 1.0f, -3.5f}, 1e-5f));
    EXPECT_THAT(centre.direction, Vec3Near(kForward, 1e-6f));
    const Ray topLeft = camera->ScreenPointToRay(Vec2{0.0f, 0.0f});
    // At depth 0.5 the view spans x ±1 and y ±0.5 around the camera's (0, 1), which puts the
    // top-left corner at (-1, 1.5).
    EXPECT_THAT(topLeft.origin, Vec3Near(Vec3{-1.0f, 1.5f, -3.5f}, 1e-5f));
    EXPECT_THAT(topLeft.direction, Vec3Near(glm::normalize(Vec3{-2.0f, 1.0f, 1.0f}), 1e-5f));
}

TEST_F(PerspectiveCamera, WorldToScreenPointUndoesScreenPointToRayAndMatchesTheMatrices) {
    for (const Vec2 p : {Vec2{100.0f, 50.0f}, Vec2{0.0f, 100.0f}, Vec2{37.0f, 12.0f}}) {
        // The 6 units run along the ray, so the depth differs from pixel to pixel. It is therefore
        // checked through the way back to the world point and not against a fixed number.
        const Vec3 world = camera->ScreenPointToRay(p).GetPoint(6.0f);
        const Vec3 screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, p.x, 1e-3f);
        EXPECT_NEAR(screen.y, p.y, 1e-3f);
        EXPECT_THAT(camera->ScreenToWorldPoint(screen), Vec3Near(world, 1e-4f));

        const Vec4 clip = camera->ViewProjectionMatrix() * Vec4(world, 1.0f);
        // 100 and 50 are half the width and half the height of the 200 × 100 surface.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 100.0f, p.x, 1e-3f);
        EXPECT_NEAR((1.0f - clip.y / clip.w) * 50.0f, p.y, 1e-3f);
    }
}

struct ShowCase {
    const char* name;
    CameraProjection projection;
    // Fractions of the surface measured from its top-left corner, so a y of 0.4 is above the
    // middle.
    Vec2 viewport;
    float depth;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class PositionToShow : public ::testing::TestWithParam<ShowCase> {};

TEST_P(PositionToShow, PutsThePointAtTheViewportPointAndDepth) {
    const ShowCase c = GetParam();
    Scene scene;
    GameObject& object = scene.CreateObject("Camera");
    // The rotation is set first, because the position to be found depends on where the camera
    // looks.
    object.transform().SetRotation(EulerDegrees(Vec3{50.0f, 30.0f, 0.0f}));
    Camera& camera = object.AddComponent<Camera>();
    camera.SetProjection(c.projection);
    const Quat rotation = object.transform().Rotation();
    const Vec3 point{4.0f, 0.0f, 9.0f};

    // PositionToShow returns a position and the caller applies it. The camera's own projection
    // then confirms that the point lands where it was asked for.
    object.transform().SetPosition(camera.PositionToShow(point, c.viewport, c.depth));
    const Vec3 screen = camera.WorldToScreenPoint(point);
    // The default surface of 1080 × 1920 is in use, so OrthoHigher expects y = 0.4 × 1920 = 768.
    EXPECT_NEAR(screen.x, c.viewport.x * 1080.0f, 1e-2f);
    EXPECT_NEAR(screen.y, c.viewport.y * 1920.0f, 1e-2f);
    EXPECT_NEAR(screen.z, c.depth, 1e-4f);
    EXPECT_EQ(object.transform().Rotation(), rotation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionToShow,
    ::testing::Values(
        ShowCase{"OrthoMiddle", CameraProjection::Orthographic, Vec2{0.5f}, 12.0f},
        ShowCase{"OrthoHigher", CameraProjection::Orthographic, Vec2{0.5f, 0.4f}, 12.0f},
        ShowCase{"OrthoCorner", CameraProjection::Orthographic, Vec2{0.1f, 0.9f}, 3.0f},
        ShowCase{"PerspectiveOffCentre", CameraProjection::Perspective, Vec2{0.3f, 0.7f}, 8.0f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Values that would break the projection are refused; the old one stays.
TEST(CameraTest, BadLensAndSurfaceValuesAreRefusedWithAWarning) {
    Scene scene;
    Camera& camera = scene.CreateObject("Eye").AddComponent<Camera>();
    struct Refusal {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*apply)(Camera&);
    };
    const Refusal refusals[] = {
        {"size 0", [](Camera& c) { c.SetOrthographicSize(0.0f); }},
        {"size -2", [](Camera& c) { c.SetOrthographicSize(-2.0f); }},
        {"size NaN", [](Camera& c) { c.SetOrthographicSize(kNaN); }},
        {"fov 0", [](Camera& c) { c.SetFieldOfView(0.0f); }},
        {"fov 180", [](Camera& c) { c.SetFieldOfView(180.0f); }},
        {"near 0", [](Camera& c) { c.SetClipPlanes(0.0f, 10.0f); }},
        {"far = near", [](Camera& c) { c.SetClipPlanes(5.0f, 5.0f); }},
        {"far < near", [](Camera& c) { c.SetClipPlanes(5.0f, 1.0f); }},
        {"far NaN", [](Camera& c) { c.SetClipPlanes(1.0f, kNaN); }},
        {"width 0", [](Camera& c) { c.SetPixelSize(0, 100); }},
        {"height -1", [](Camera& c) { c.SetPixelSize(100, -1); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // A new capture for each case, so that a warning from an earlier case cannot satisfy this
        // one.
        LogCapture log;
        r.apply(camera);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Camera \"Eye\""));
        // All values are compared after each call, not just the one that was set: SetClipPlanes(5,
        // 1) must leave near at 0.3 as well as far at 1000. The camera is shared by all cases, so
        // a bad value that got in would go on failing in the cases after it.
        EXPECT_EQ(camera.orthographicSize(), 5.0f);
        EXPECT_EQ(camera.fieldOfView(), 60.0f);
        EXPECT_EQ(camera.nearClip(), 0.3f);
        EXPECT_EQ(camera.farClip(), 1000.0f);
        EXPECT_EQ(camera.pixelWidth(), 1080);
        EXPECT_EQ(camera.pixelHeight(), 1920);
    }
}

}  // namespace
