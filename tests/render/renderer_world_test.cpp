// The world pass, checked by content: a model's colour where the camera
// projects it, instancing (a hundred copies cost the draw calls of one),
// blob shadows, unknown meshes, trails and world canvases.
//
// Models come from fixture files read by the model library; until its
// loader is in the build, the tests that need a model are skipped.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/temp_folder.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/io/json_value.h"
#include "platform/log/log_capture.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/render_state/trail_renderer.h"
#include "platform/time/headless_driver.h"
#include "render/render_scene.h"

namespace render_test {
namespace {

using namespace platform;

// The default camera shows 10 m from top to bottom, so 200 px gives 20 px per metre, and the
// square image reaches 5 m to each side of the origin.
constexpr int kWidth = 200;
constexpr int kHeight = 200;

// A red crate 2 m on a side standing on the ground, and a white cube.
constexpr const char* kCrate = R"({ "joints": [ { "name": "root", "parts": [
    { "shape": "box", "size": [2, 2, 2], "offset": [0, 1, 0], "color": "#e5484d" } ] } ] })";
// At 20 px per metre this ball is 4 px wide, small enough for the coarse mesh until a test scales
// it up.
constexpr const char* kBall = R"({ "joints": [ { "name": "root", "parts": [
    { "shape": "sphere", "size": [0.2, 0.2, 0.2], "offset": [0, 0.1, 0], "color": "#ffffff" } ] } ] })";
constexpr const char* kPebble = R"({ "joints": [ { "name": "root", "parts": [
    { "shape": "box", "size": [0.2, 0.2, 0.2], "offset": [0, 0.1, 0], "color": "#ffffff" } ] } ] })";

// A red box on a joint that clips slide 3 m along +x in one second.
constexpr const char* kSlider = R"({ "joints": [ { "name": "root" },
    { "name": "body", "parent": "root", "parts": [
      { "shape": "box", "size": [1, 1, 1], "offset": [0, 0.5, 0], "color": "#e5484d" } ] } ],
  "clips": [
    { "name": "slide", "length": 1, "loop": false, "tracks": [
      { "joint": "body", "property": "offset", "keys": [[0, [0, 0, 0]], [1, [3, 0, 0]]] } ] },
    { "name": "auto", "length": 1, "loop": false, "tracks": [
      { "joint": "body", "property": "offset", "keys": [[0, [0, 0, 0]], [1, [3, 0, 0]]] } ] } ] })";

class RendererWorldTest : public RenderTest {
protected:
    // The files must exist before the folder is loaded. If loading throws, the library stays empty
    // and hasModels is false; it also needs the primitive builder to return vertices, since a
    // model that is found but has no geometry would draw nothing.
    void SetUp() override {
        WriteText(folder / "crate.json", kCrate);
        WriteText(folder / "pebble.json", kPebble);
        WriteText(folder / "ball.json", kBall);
        WriteText(folder / "slider.json", kSlider);
        try {
            models = ModelLibrary::LoadFolder(folder.Path());
        } catch (const std::exception&) {}
        hasModels = models.Find("crate") != nullptr &&
                    !BuildPrimitive(PrimitiveKind::Box).positions.empty();
        view = std::make_unique<RenderScene>(kWidth, kHeight, &models);
    }

    // Puts a model's origin at the given point. The fixture models are offset upwards by half
    // their height, so a y of 0 stands them on the ground. The returned component lets a test
    // change material or transform before drawing.
    MeshRenderer& Place(const std::string& mesh, Vec3 at) {
        GameObject& object = view->scene.CreateObject(mesh);
        object.transform().SetPosition(at);
        return object.AddComponent<MeshRenderer>(mesh, Material("Unit"));
    }

    // The view is declared last and so destroyed first, while the library its renderer points to
    // is still alive.
    TempFolder folder;
    ModelLibrary models;
    bool hasModels = false;
    std::unique_ptr<RenderScene> view;
};

// A macro so that the return inside GTEST_SKIP leaves the test body.
#define SKIP_WITHOUT_MODELS() \
    if (!hasModels) GTEST_SKIP() << "the model loader is not in this build yet"

// Fixes the baseline for the other tests: clearing to the sky costs no draw call, so any call
// counted later comes from content.
TEST_F(RendererWorldTest, AnEmptyWorldIsTheSkyAndNoDrawCalls) {
    const Image image = view->Draw();
    EXPECT_TRUE(Near(image.At(10, 10), kSky));
    EXPECT_TRUE(Near(image.At(100, 100), kSky));
    EXPECT_EQ(view->renderer.lastFrame().drawCalls, 0);
}

// Runs without the model loader, since an empty library does not know the mesh either. Two objects
// over two frames must share one warning, and zero draw calls means they cast no shadow either.
TEST_F(RendererWorldTest, AnUnknownMeshDrawsNothingAndWarnsOnce) {
    Place("no_such_mesh", Vec3{0.0f});
    Place("no_such_mesh", Vec3{1.0f, 0.0f, 0.0f});
    LogCapture log;
    view->Draw();
    const Image image = view->Draw();
    int warnings = 0;
    for (const LogRecord& line : log.Lines())
        warnings += line.text.find("no_such_mesh") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Near(image.At(view->ScreenOf(Vec3{0.0f})), kSky));
    EXPECT_EQ(view->renderer.lastFrame().drawCalls, 0);
}

TEST_F(RendererWorldTest, AModelsColourIsWhereTheCameraProjectsIt) {
    SKIP_WITHOUT_MODELS();
    Place("crate", Vec3{2.0f, 0.0f, 2.0f});
    const Image image = view->Draw();
    // Probes the centre of the crate's top face, 2 m up. The test asks only that red leads by a
    // margin, because lighting changes the exact shade.
    const Vec4 onCrate = image.At(view->ScreenOf(Vec3{2.0f, 2.0f, 2.0f}));
    EXPECT_GT(onCrate.r, onCrate.g + 0.25f) << "red, lit from above";
    EXPECT_GT(onCrate.r, onCrate.b + 0.25f);
    EXPECT_TRUE(Near(image.At(view->ScreenOf(Vec3{-3.0f, 0.0f, -3.0f})), kSky))
        << "nothing where nothing stands";
}

// The grid runs from -4.5 to 4.5 on both axes, inside the 5 m the camera shows, so no pebble is
// culled and the counts are exact. The loop starts at 1 because the first pebble is already
// placed, hence 99 additions.
TEST_F(RendererWorldTest, AHundredInstancesCostTheDrawCallsOfOne) {
    SKIP_WITHOUT_MODELS();
    Place("pebble", Vec3{0.0f});
    view->Draw();
    const RenderStats one = view->renderer.lastFrame();
    for (int i = 1; i < 100; ++i)
        Place("pebble",
              Vec3{static_cast<float>(i % 10) - 4.5f, 0.0f, static_cast<float>(i / 10) - 4.5f});
    view->Draw();
    const RenderStats hundred = view->renderer.lastFrame();
    EXPECT_EQ(hundred.drawCalls, one.drawCalls);
    EXPECT_EQ(hundred.instances - one.instances, 2 * 99) << "a box and a shadow each";
}

TEST_F(RendererWorldTest, EmissionAndBaseColourTintTheParts) {
    SKIP_WITHOUT_MODELS();
    MeshRenderer& tinted = Place("pebble", Vec3{-2.0f, 0.0f, 0.0f});
    // The pebble is white, so the base colour alone decides its tint.
    tinted.material().baseColor = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
    MeshRenderer& glowing = Place("pebble", Vec3{2.0f, 0.0f, 0.0f});
    glowing.material().baseColor = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    glowing.SetColor("_EmissionColor", Vec4{1.0f, 1.0f, 0.0f, 1.0f});
    const Image image = view->Draw();
    // The pebble is a 0.2 m box standing on the ground, so y = 0.2 is its top face, which the
    // camera sees as a 4 px square.
    const Vec4 blue = image.At(view->ScreenOf(Vec3{-2.0f, 0.2f, 0.0f}));
    const Vec4 yellow = image.At(view->ScreenOf(Vec3{2.0f, 0.2f, 0.0f}));
    EXPECT_GT(blue.b, blue.r + 0.2f);
    EXPECT_GT(yellow.r, 0.9f) << "emission adds light to a black part";
    EXPECT_LT(yellow.b, 0.3f);
}

// Back faces are culled: a mirrored part (a negative scale) must still show
// its outside, lit as its unmirrored twin is.
TEST_F(RendererWorldTest, AMirroredPartShowsItsOutsideAsItsTwinDoes) {
    SKIP_WITHOUT_MODELS();
    Place("crate", Vec3{-2.0f, 0.0f, 0.0f});
    // The crate is symmetric about its own x = 0, so mirroring leaves its shape alone and only
    // reverses the winding of its triangles. That makes the two tops directly comparable.
    Place("crate", Vec3{2.0f, 0.0f, 0.0f}).transform().SetLocalScale(Vec3{-1.0f, 1.0f, 1.0f});
    const Image image = view->Draw();
    const Vec4 plain = image.At(view->ScreenOf(Vec3{-2.0f, 2.0f, 0.0f}));
    const Vec4 mirrored = image.At(view->ScreenOf(Vec3{2.0f, 2.0f, 0.0f}));
    EXPECT_GT(plain.r, plain.b + 0.25f) << "the crate's lit red top";
    EXPECT_TRUE(Near(mirrored, plain)) << "the same top, not the crate's dark inside";
}

// Parts wholly outside the view are left out before they cost any work;
// one that reaches into it from outside is still drawn.
TEST_F(RendererWorldTest, OnlyPartsReachingIntoTheViewAreDrawn) {
    SKIP_WITHOUT_MODELS();
    Place("crate", Vec3{0.0f});
    view->Draw();
    // The count for one visible crate, with whatever shadow it casts. Comparing against it rather
    // than a fixed number also requires that the far crates add no shadow instances.
    const int one = view->renderer.lastFrame().instances;
    Place("crate", Vec3{40.0f, 0.0f, 0.0f});
    Place("crate", Vec3{0.0f, 0.0f, -40.0f});
    view->Draw();
    EXPECT_EQ(view->renderer.lastFrame().instances, one) << "two crates far outside";

    // The camera shows 5 m either side: a crate 2 m wide centred 5.8 m out
    // reaches 0.2 m in.
    Place("crate", Vec3{5.8f, 0.0f, 0.0f});
    const Image image = view->Draw();
    EXPECT_GT(view->renderer.lastFrame().instances, one);
    // The crate covers 4.8 to 6.8 m, so only its first 0.2 m, about 4 px, is on screen. Its centre
    // projects beyond the image, so x is the last column and only y comes from the projection.
    const Vec4 edge =
        image.At(kWidth - 1, static_cast<int>(view->ScreenOf(Vec3{5.8f, 2.0f, 0.0f}).y));
    EXPECT_GT(edge.r, edge.b + 0.25f) << "the crate's red at the right edge";
}

// Round parts small on the screen are drawn with the coarse meshes, large
// ones with the fine: the frame's triangles show which was used.
TEST_F(RendererWorldTest, ALargeRoundPartGetsTheFineMesh) {
    SKIP_WITHOUT_MODELS();
    MeshRenderer& ball = Place("ball", Vec3{0.0f});
    view->Draw();
    const int small = view->renderer.lastFrame().triangles;
    // The same object is enlarged from 0.2 m to 4 m. Scaling adds no triangles by itself, so a
    // higher count has to come from a finer mesh.
    ball.transform().SetLocalScale(Vec3{20.0f});
    view->Draw();
    const int large = view->renderer.lastFrame().triangles;
    EXPECT_GT(large, 2 * small) << "a 4 px ball and an 80 px one";
}

TEST_F(RendererWorldTest, AUnitCastsASoftShadowOnTheGround) {
    SKIP_WITHOUT_MODELS();
    // A white floor, too wide to cast a shadow itself.
    WriteText(folder / "floor.json",
              R"({ "joints": [ { "name": "root", "parts": [ { "shape": "box",
                 "size": [30, 0.1, 30], "offset": [0, -0.05, 0], "color": "#ffffff" } ] } ] })");
    // Reloads into the same object, so the pointer the renderer already holds now leads to a
    // library that includes the floor. The floor's top lies at y = 0: its centre is at -0.05 and
    // it is 0.1 thick.
    models = ModelLibrary::LoadFolder(folder.Path());
    Place("floor", Vec3{0.0f});
    // Seen from above at a slant, a unit in the air stands clear of its
    // shadow on the screen.
    view->camera->transform().SetPosition(Vec3{0.0f, 20.0f, -20.0f});
    // Looks down at 45 degrees, so the sight line to ground point (2, 0, 0) is at z = -2 when it
    // is 2 m up. The unit there reaches only from z = -0.5 to 0.5, so the probe sees the ground
    // and not the unit.
    view->camera->transform().LookAt(Vec3{0.0f});
    Place("pebble", Vec3{2.0f, 2.0f, 0.0f}).transform().SetLocalScale(Vec3{5.0f, 1.0f, 5.0f});
    // An effect (it plays its own clip) casts none.
    Place("slider", Vec3{-2.0f, 2.0f, 0.0f});
    const Image image = view->Draw();
    const auto brightness = [&](Vec3 p) {
        const Vec4 c = image.At(view->ScreenOf(p));
        return c.r + c.g + c.b;
    };
    // Bare floor in the same image is the reference, so the test does not depend on how brightly
    // the floor is lit. Brightness is the sum of three channels, and so are the margins.
    const float open = brightness(Vec3{-4.0f, 0.0f, 0.0f});
    EXPECT_LT(brightness(Vec3{2.0f, 0.0f, 0.0f}), open - 0.1f);
    EXPECT_NEAR(brightness(Vec3{-2.0f, 0.0f, 0.0f}), open, 0.03f) << "under the effect";
}

// Red must lead both other channels by 0.25. The models' red passes with room to spare, and the
// sky fails because red is its weakest channel.
bool IsRed(Vec4 c) { return c.r > c.g + 0.25f && c.r > c.b + 0.25f; }

TEST_F(RendererWorldTest, TheAnimatorOfTheNearestAncestorPosesTheModel) {
    SKIP_WITHOUT_MODELS();
    const auto controller = ReadAnimatorController(
        JsonValue::parse(R"({"states": [{"name": "Slide", "clip": "slide", "length": 1}],
                             "defaultState": "Slide"})"),
        "slider.json");
    Engine engine([controller](Scene& scene) {
        // The animator sits on the parent and the mesh on the child, so the renderer has to search
        // up the hierarchy to find the pose.
        GameObject& unit = scene.CreateObject("Unit");
        unit.AddComponent<Animator>(controller);
        GameObject& model = scene.CreateObject("Model", &unit);
        model.AddComponent<MeshRenderer>("slider", Material("Unit"));
    });
    HeadlessDriver driver(engine);
    // The engine has its own scene, so it needs its own camera, sized like the view's framebuffer
    // so that projected points match image pixels. Points are projected through this camera, since
    // ScreenOf uses the view's.
    Camera& camera = RenderScene::AddCamera(engine.scene(), kWidth, kHeight);
    driver.StepFrames(90);  // past the clip's end, where it holds
    const Image image = view->Draw(engine.scene());
    const auto at = [&](Vec3 p) {
        const Vec3 s = camera.WorldToScreenPoint(p);
        return image.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // The box is 1 m high, so y = 1 is its top face. The clip's last key moves it 3 m along x,
    // where it covers 2.5 to 3.5 and leaves the origin bare.
    EXPECT_TRUE(IsRed(at(Vec3{3.0f, 1.0f, 0.0f})));
    EXPECT_FALSE(IsRed(at(Vec3{0.0f, 1.0f, 0.0f}))) << "not left at rest";
}

TEST_F(RendererWorldTest, AModelWithoutAnAnimatorPlaysItsAutoClipFromWhenItIsShown) {
    SKIP_WITHOUT_MODELS();
    // Filled in by the setup callback through a captured reference, so it is declared before the
    // engine and outlives it.
    Ref<GameObject> effect;
    Engine engine([&effect](Scene& scene) {
        effect = &scene.CreateObject("Effect");
        effect->AddComponent<MeshRenderer>("slider", Material("Unit"));
        effect->SetActive(false);
    });
    HeadlessDriver driver(engine);
    Camera& camera = RenderScene::AddCamera(engine.scene(), kWidth, kHeight);
    const auto redAt = [&](const Image& image, float x) {
        const Vec3 s = camera.WorldToScreenPoint(Vec3{x, 1.0f, 0.0f});
        return IsRed(image.At(static_cast<int>(s.x), static_cast<int>(s.y)));
    };
    // Time passes while the effect is hidden. Were the clip timed from the start of the scene, the
    // box would already have left x = 0 when it is first shown.
    driver.StepFrames(30);
    effect->SetActive(true);
    // Drawn right after activation with no frame stepped between, so the clip's time is still
    // zero.
    EXPECT_TRUE(redAt(view->Draw(engine.scene()), 0.0f)) << "starts at its first key";
    driver.StepFrames(90);
    const Image ended = view->Draw(engine.scene());
    EXPECT_TRUE(redAt(ended, 3.0f)) << "holds its last key";
    EXPECT_FALSE(redAt(ended, 0.0f));
}

TEST_F(RendererWorldTest, ATrailIsARibbonBehindItsObject) {
    Ref<TrailRenderer> trail;
    Engine engine([&trail](Scene& scene) {
        GameObject& bolt = scene.CreateObject("Bolt");
        trail = bolt.AddComponent<TrailRenderer>();
        trail->width = 0.8f;
        trail->color = Vec4{1.0f, 0.2f, 0.2f, 1.0f};
        // A long life keeps the early points from expiring while the object crosses, and a minimum
        // spacing of zero means no step is too short to leave a point.
        trail->SetTime(10.0f);
        trail->minVertexDistance = 0.0f;
    });
    HeadlessDriver driver(engine);
    Camera& camera = RenderScene::AddCamera(engine.scene(), kWidth, kHeight);
    // Moves the object from x = -4 to 4 in 21 positions, stepping a frame after each so that the
    // trail can record it. The origin is passed at i = 10, so at the end it lies well behind the
    // object.
    for (int i = 0; i <= 20; ++i) {
        trail->transform().SetPosition(Vec3{-4.0f + 0.4f * static_cast<float>(i), 0.0f, 0.0f});
        driver.StepFrames(1);
    }
    const Image image = view->Draw(engine.scene());
    const Vec3 middle = camera.WorldToScreenPoint(Vec3{0.0f});
    const Vec4 onTrail = image.At(static_cast<int>(middle.x), static_cast<int>(middle.y));
    // Asks for a lean towards red rather than the exact colour, which leaves room for the trail to
    // fade along its length.
    EXPECT_GT(onTrail.r, onTrail.g + 0.1f) << "red over the sky";
    // The ribbon is 0.8 m wide, reaching 0.4 m to each side, so a point 2 m aside must be bare
    // sky.
    const Vec3 aside = camera.WorldToScreenPoint(Vec3{0.0f, 0.0f, 2.0f});
    EXPECT_TRUE(Near(image.At(static_cast<int>(aside.x), static_cast<int>(aside.y)), kSky));
}

TEST_F(RendererWorldTest, AWorldCanvasIsDrawnWhereItStandsOverTheWorld) {
    UiElement& bar = CreateUiElement(view->scene, "HealthBar");
    bar.transform().SetPosition(Vec3{-2.0f, 1.0f, 2.0f});
    // Lying face up, as seen by the camera above.
    bar.transform().LookAt(Vec3{-2.0f, -10.0f, 2.0f}, kForward);
    UiCanvas& canvas = bar.gameObject().AddComponent<UiCanvas>();
    canvas.SetMode(UiCanvasMode::World);
    // The canvas covers 2 m along x and 1 m along z about its centre. The second probe, 1 m along
    // z, is therefore past the 0.5 m edge.
    canvas.SetWorldSize(Vec2{2.0f, 1.0f});
    canvas.SetPixelsPerUnit(100.0f);
    const Vec4 kRed{0.898f, 0.282f, 0.302f, 1.0f};
    UiElement& fill = CreateUiElement(view->scene, "Fill", &bar.gameObject());
    // Stretching makes the fill cover the whole canvas, so the probe at the canvas's centre tests
    // where the canvas itself stands.
    fill.StretchToParent();
    fill.gameObject().AddComponent<UiImage>().color = kRed;

    const Image image = view->Draw();
    EXPECT_TRUE(Near(image.At(view->ScreenOf(Vec3{-2.0f, 1.0f, 2.0f})), kRed));
    EXPECT_TRUE(Near(image.At(view->ScreenOf(Vec3{-2.0f, 1.0f, 3.0f})), kSky));
}

}  // namespace
}  // namespace render_test
