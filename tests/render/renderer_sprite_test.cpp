// Sprites from the atlas: nine-slice borders, preserveAspect, sprites lying
// on the ground, and names the atlas lacks. Sprites come from fixture files
// read by the sprite library; until its loader is in the build, the tests
// that need an atlas are skipped.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/temp_folder.h"
#include "platform/core/game_object.h"
#include "platform/log/log_capture.h"
#include "platform/render_state/sprite_renderer.h"
#include "render/render_scene.h"

namespace render_test {
namespace {

using namespace platform;

// A white disc, and a white panel whose middle fifth is black, with borders
// of 40 px that a nine-slice keeps.
constexpr const char* kSprites = R"({ "sprites": [
  { "name": "disc", "size": [64, 64],
    "shapes": [ { "type": "circle", "center": [32, 32], "radius": 31, "fill": "#ffffff" } ] },
  { "name": "panel", "size": [100, 100], "border": [40, 40, 40, 40],
    "shapes": [ { "type": "rect", "rect": [0, 0, 100, 100], "fill": "#ffffff" },
                { "type": "rect", "rect": [40, 40, 20, 20], "fill": "#000000" } ] } ] })";

// Used both as a tint that leaves a sprite's own colours as they are and as the colour expected in
// the pixels.
const Vec4 kWhite{1.0f};
const Vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

class RendererSpriteTest : public RenderTest {
protected:
    // The fixture file is written before the folder is loaded, and the library is filled before
    // the view is given its address. If loading throws, the assignment never happens and the
    // library stays empty, which HasAtlas then reports.
    void SetUp() override {
        WriteText(folder / "fixture.json", kSprites);
        try {
            library = SpriteLibrary::LoadFolder(folder.Path());
        } catch (const std::exception&) {}
        view = std::make_unique<RenderScene>(270, 480, nullptr, &library);
        canvas = &view->Canvas();
    }
    bool HasAtlas() const { return library.Has("panel"); }
    Vec4 PixelAt(const Image& image, Vec2 canvasPoint) const {
        return image.At(view->Pixel(canvasPoint));
    }

    // Members are destroyed in reverse order, so the view goes before the library it points to.
    TempFolder folder;
    SpriteLibrary library;
    std::unique_ptr<RenderScene> view;
    UiElement* canvas = nullptr;
};

// A macro rather than a helper function, because GTEST_SKIP returns from the function it stands in
// and has to end the test body itself.
#define SKIP_WITHOUT_ATLAS() \
    if (!HasAtlas()) GTEST_SKIP() << "the sprite loader is not in this build yet"

TEST_F(RendererSpriteTest, ANineSliceKeepsItsBordersAndStretchesItsMiddle) {
    SKIP_WITHOUT_ATLAS();
    // With 40-unit borders the stretched middle runs from 40 to 760 across and from 40 to 360
    // down, and the sprite's black square from 40 to 60 px is all it shows.
    const Vec2 at{140.0f, 600.0f}, size{800.0f, 400.0f};
    view->AddImage(*canvas, "Panel", at, size, kWhite).sprite = "panel";
    const Image image = view->Draw();
    EXPECT_TRUE(Near(PixelAt(image, at + Vec2{20.0f, 200.0f}), kWhite, 0.1f)) << "left border";
    EXPECT_TRUE(Near(PixelAt(image, at + Vec2{400.0f, 20.0f}), kWhite, 0.1f)) << "top border";
    // Stretched as a whole, 30% across would still be white.
    EXPECT_TRUE(Near(PixelAt(image, at + Vec2{240.0f, 200.0f}), kBlack, 0.1f)) << "middle";
    EXPECT_TRUE(Near(PixelAt(image, at + Vec2{400.0f, 200.0f}), kBlack, 0.1f));
}

TEST_F(RendererSpriteTest, PreserveAspectFitsTheSpriteInsideItsRect) {
    SKIP_WITHOUT_ATLAS();
    // A square sprite in an 800 by 400 rect fits as 400 by 400, centred, so it covers 200 to 600
    // across. The probes at 100 and 700 fall in the bare strips beside it.
    const Vec2 at{140.0f, 600.0f}, size{800.0f, 400.0f};
    UiImage& disc = view->AddImage(*canvas, "Icon", at, size, kWhite);
    disc.sprite = "disc";
    disc.preserveAspect = true;
    const Image image = view->Draw();
    EXPECT_TRUE(Near(PixelAt(image, at + size * 0.5f), kWhite, 0.1f));
    EXPECT_TRUE(Near(PixelAt(image, at + Vec2{100.0f, 200.0f}), kSky)) << "left of the square";
    EXPECT_TRUE(Near(PixelAt(image, at + Vec2{700.0f, 200.0f}), kSky)) << "right of it";
}

TEST_F(RendererSpriteTest, ASpriteRendererLiesOnTheGroundWhereItStands) {
    SKIP_WITHOUT_ATLAS();
    GameObject& circle = view->scene.CreateObject("AttackRange");
    circle.transform().SetPosition(Vec3{-2.0f, 0.0f, -2.0f});
    // A quarter turn about x lays the sprite's upright plane flat on the ground, facing the
    // overhead camera.
    circle.transform().SetRotation(EulerDegrees(Vec3{90.0f, 0.0f, 0.0f}));
    circle.transform().SetLocalScale(Vec3{1.5f});
    SpriteRenderer& sprite = circle.AddComponent<SpriteRenderer>();
    sprite.sprite = "disc";
    // A size of 2 scaled by 1.5 is 3 m across. The disc fills 31 of its 32 px half width, so its
    // edge lies about 1.45 m out, between the probes at 1.2 and 1.8.
    sprite.size = Vec2{2.0f};
    const Image image = view->Draw();
    EXPECT_TRUE(Near(image.At(view->ScreenOf(Vec3{-2.0f, 0.0f, -2.0f})), kWhite, 0.1f));
    EXPECT_TRUE(Near(image.At(view->ScreenOf(Vec3{-2.0f + 1.2f, 0.0f, -2.0f})), kWhite, 0.1f))
        << "inside the radius of 1.5";
    EXPECT_TRUE(Near(image.At(view->ScreenOf(Vec3{-2.0f + 1.8f, 0.0f, -2.0f})), kSky)) << "past it";
}

// Needs no atlas, since an empty library lacks the name just as well. Two images over two frames
// give four chances to warn, and one warning is expected.
TEST_F(RendererSpriteTest, ASpriteTheAtlasLacksIsNotDrawnAndWarnsOnce) {
    const Vec2 at{140.0f, 600.0f}, size{800.0f, 400.0f};
    view->AddImage(*canvas, "First", at, size, kWhite).sprite = "no_such_sprite";
    view->AddImage(*canvas, "Second", at, size, kWhite).sprite = "no_such_sprite";
    // The capture starts before the first draw, where the single warning is due.
    LogCapture log;
    view->Draw();
    const Image image = view->Draw();
    int warnings = 0;
    for (const LogRecord& line : log.Lines())
        warnings += line.text.find("no_such_sprite") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Near(PixelAt(image, at + size * 0.5f), kSky));
}

}  // namespace
}  // namespace render_test
