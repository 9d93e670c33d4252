// Screen canvases drawn by the renderer, checked by what lands in the
// pixels: tints in their rects, fills that cut the rect, group alpha, the
// off look of a button that cannot be clicked, glyphs in a text's rect, and
// the whole UI in one draw call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/case_name.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_text.h"
#include "render/render_scene.h"

namespace render_test {
namespace {

using namespace platform;

// A quarter of the reference canvas.
constexpr int kWidth = 270;
// Pixel scales by height, 480 / 1920, so four canvas units make one pixel.
constexpr int kHeight = 480;
const Vec4 kGreen{0.278f, 0.761f, 0.353f, 1.0f};
const Vec4 kNavy{0.122f, 0.169f, 0.278f, 1.0f};

class RendererUiTest : public RenderTest {
protected:
    // Declared before canvas, whose initialiser calls into it. Both are built before SetUp runs,
    // so derived fixtures can already add elements there.
    RenderScene view{kWidth, kHeight};
    UiElement& canvas = view.Canvas();

    Vec4 PixelAt(const Image& image, Vec2 canvasPoint) const {
        return image.At(view.Pixel(canvasPoint));
    }
};

// The rect spans 200 to 600 across and 400 to 700 down. The outside probes keep well clear of its
// edges: 100 units to the left is 25 px, 60 units below is 15 px. The world is empty, so the
// single draw call is the UI's own.
TEST_F(RendererUiTest, AnImageRectHoldsItsTintAndNothingElseDoes) {
    view.AddImage(canvas, "Panel", Vec2{200.0f, 400.0f}, Vec2{400.0f, 300.0f}, kGreen);
    const Image image = view.Draw();
    EXPECT_TRUE(Near(PixelAt(image, Vec2{400.0f, 550.0f}), kGreen));
    EXPECT_TRUE(Near(PixelAt(image, Vec2{210.0f, 410.0f}), kGreen)) << "near the top-left corner";
    EXPECT_TRUE(Near(PixelAt(image, Vec2{100.0f, 550.0f}), kSky)) << "left of the rect";
    EXPECT_TRUE(Near(PixelAt(image, Vec2{400.0f, 760.0f}), kSky)) << "below the rect";
    EXPECT_EQ(view.renderer.lastFrame().drawCalls, 1);
}

TEST_F(RendererUiTest, AMultisampledTargetShowsTheSame) {
    // A second scene with 4 samples per pixel, separate from the fixture's view. The probes lie
    // well inside or outside the rect, where smoothing along its edges cannot change the colour.
    RenderScene multisampled{kWidth, kHeight, nullptr, nullptr, 5.0f, 4};
    UiElement& other = multisampled.Canvas();
    multisampled.AddImage(other, "Panel", Vec2{200.0f, 400.0f}, Vec2{400.0f, 300.0f}, kGreen);
    const Image image = multisampled.Draw();
    EXPECT_TRUE(Near(image.At(multisampled.Pixel(Vec2{400.0f, 550.0f})), kGreen));
    EXPECT_TRUE(Near(image.At(multisampled.Pixel(Vec2{100.0f, 550.0f})), kSky));
}

// One way of filling an image, with points that must show the tint and points that must show the
// sky. The points stay off the fill's boundary, where a pixel could go either way.
struct FillCase {
    const char* name;
    UiFillMethod method;
    UiFillOrigin origin;
    float amount;
    bool clockwise;
    std::vector<Vec2> filled;  // fractions of the rect, from its top-left
    std::vector<Vec2> empty;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// The fixture already brings in ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class FillTest : public RendererUiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, OnlyTheFilledPartOfTheRectIsDrawn) {
    const FillCase& c = GetParam();
    // A fraction f of the rect maps to at + f * size: (0.45, 0.2) is canvas point (510, 600),
    // which is 30 units or 7.5 px short of the halfway line at 540.
    const Vec2 at{240.0f, 480.0f}, size{600.0f, 600.0f};
    UiImage& bar = view.AddImage(canvas, "Bar", at, size, kGreen);
    bar.fillMethod = c.method;
    bar.fillOrigin = c.origin;
    bar.SetFillAmount(c.amount);
    bar.fillClockwise = c.clockwise;
    const Image image = view.Draw();
    for (const Vec2 f : c.filled) {
        EXPECT_TRUE(Near(PixelAt(image, at + f * size), kGreen))
            << "filled at " << f.x << ", " << f.y;
    }
    for (const Vec2 f : c.empty) {
        EXPECT_TRUE(Near(PixelAt(image, at + f * size), kSky)) << "empty at " << f.x << ", " << f.y;
    }
}

// A quarter from the right starts at 0.75, so 0.8 is filled and 0.7 is not. A radial quarter
// clockwise from the top covers the top-right quadrant, where (0.7, 0.3) lies; three quarters the
// other way leave just that quadrant empty. The zero case probes 0.01, 1.5 px inside the left
// edge, to catch a sliver left over.
INSTANTIATE_TEST_SUITE_P(Fills, FillTest,
                         ::testing::Values(FillCase{"HorizontalHalfFromTheLeft",
                                                    UiFillMethod::Horizontal,
                                                    UiFillOrigin::Left,
                                                    0.5f,
                                                    true,
                                                    {{0.1f, 0.5f}, {0.45f, 0.2f}},
                                                    {{0.55f, 0.5f}, {0.9f, 0.8f}}},
                                           FillCase{"HorizontalQuarterFromTheRight",
                                                    UiFillMethod::Horizontal,
                                                    UiFillOrigin::Right,
                                                    0.25f,
                                                    true,
                                                    {{0.8f, 0.5f}, {0.95f, 0.1f}},
                                                    {{0.7f, 0.5f}, {0.1f, 0.5f}}},
                                           FillCase{"VerticalHalfFromTheBottom",
                                                    UiFillMethod::Vertical,
                                                    UiFillOrigin::Bottom,
                                                    0.5f,
                                                    true,
                                                    {{0.5f, 0.6f}, {0.1f, 0.9f}},
                                                    {{0.5f, 0.4f}, {0.9f, 0.1f}}},
                                           FillCase{"RadialQuarterClockwiseFromTheTop",
                                                    UiFillMethod::Radial360,
                                                    UiFillOrigin::Top,
                                                    0.25f,
                                                    true,
                                                    {{0.7f, 0.3f}, {0.9f, 0.1f}},
                                                    {{0.3f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.7f}}},
                                           FillCase{"RadialThreeQuartersAnticlockwiseFromTheTop",
                                                    UiFillMethod::Radial360,
                                                    UiFillOrigin::Top,
                                                    0.75f,
                                                    false,
                                                    {{0.3f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.7f}},
                                                    {{0.7f, 0.3f}}},
                                           FillCase{"NothingAtZero",
                                                    UiFillMethod::Horizontal,
                                                    UiFillOrigin::Left,
                                                    0.0f,
                                                    true,
                                                    {},
                                                    {{0.01f, 0.5f}, {0.5f, 0.5f}}}),
                         CaseName());

// The two groups take the upper and lower halves of the canvas, so their images cannot overlap.
// The faded image sits two levels below its group, with a plain element between, which shows that
// alpha is passed down the whole subtree.
TEST_F(RendererUiTest, GroupAlphaFadesAndZeroHidesAWholeSubtree) {
    UiElement& hidden = view.Element(canvas, "Hidden", Vec2{0.0f}, Vec2{1080.0f, 960.0f});
    hidden.gameObject().AddComponent<UiCanvasGroup>().SetAlpha(0.0f);
    view.AddImage(hidden, "Child", Vec2{100.0f, 100.0f}, Vec2{300.0f, 300.0f}, kGreen);
    UiElement& half = view.Element(canvas, "Half", Vec2{0.0f, 960.0f}, Vec2{1080.0f, 960.0f});
    half.gameObject().AddComponent<UiCanvasGroup>().SetAlpha(0.5f);
    UiElement& inner = view.Element(half, "Inner", Vec2{0.0f}, Vec2{1080.0f, 960.0f});
    view.AddImage(inner, "Grandchild", Vec2{100.0f, 100.0f}, Vec2{300.0f, 300.0f}, kGreen);

    const Image image = view.Draw();
    EXPECT_TRUE(Near(PixelAt(image, Vec2{250.0f, 250.0f}), kSky));
    // Inner starts at the group's own corner, so the image covers 1060 to 1360 down and the probe
    // at 1210 is its centre. Half green over sky comes to about (0.47, 0.79, 0.64).
    EXPECT_TRUE(Near(PixelAt(image, Vec2{250.0f, 960.0f + 250.0f}), (kGreen + kSky) * 0.5f))
        << "half of the tint over the sky";
}

TEST_F(RendererUiTest, AButtonThatCannotBeClickedLooksOff) {
    const Vec4 kAmber{1.0f, 0.698f, 0.180f, 1.0f};
    UiImage& on = view.AddImage(canvas, "On", Vec2{100.0f, 400.0f}, Vec2{400.0f, 200.0f}, kAmber);
    on.gameObject().AddComponent<UiButton>();
    UiImage& off = view.AddImage(canvas, "Off", Vec2{580.0f, 400.0f}, Vec2{400.0f, 200.0f}, kAmber);
    off.gameObject().AddComponent<UiButton>().interactable = false;
    // Its label goes off with it.
    view.AddImage(*UiElement::Of(off.gameObject()), "Label", Vec2{0.0f}, Vec2{100.0f, 100.0f},
                  kGreen);

    const Image image = view.Draw();
    const Vec4 onColor = PixelAt(image, Vec2{300.0f, 550.0f});
    const Vec4 offColor = PixelAt(image, Vec2{780.0f, 550.0f});
    const Vec4 offLabel = PixelAt(image, Vec2{620.0f, 440.0f});
    EXPECT_TRUE(Near(onColor, kAmber));
    // The spread between the strongest and weakest channel, which is 0 for any grey.
    const auto saturation = [](Vec4 c) {
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    };
    // Amber's spread is 1.0 - 0.18 = 0.82, so the disabled button must stay below about 0.41. The
    // limits are ratios to the enabled button, so the exact disabled shade is free to change.
    EXPECT_LT(saturation(offColor), 0.5f * saturation(onColor)) << "desaturated";
    EXPECT_LT(offColor.r + offColor.g + offColor.b, 0.7f * (onColor.r + onColor.g + onColor.b))
        << "darker";
    EXPECT_LT(saturation(offLabel), 0.5f * saturation(kGreen)) << "the subtree goes off too";
}

TEST_F(RendererUiTest, ALocalScaleGrowsAnElementAboutItsPivot) {
    UiImage& punched =
        view.AddImage(canvas, "Gold", Vec2{440.0f, 860.0f}, Vec2{200.0f, 200.0f}, kGreen);
    UiElement& element = *UiElement::Of(punched.gameObject());
    // Pivot and position have to change together: moving the pivot to the centre alone would shift
    // the rect by half its size. With both changed it still covers 440 to 640 by 860 to 1060.
    element.pivot = Vec2{0.5f};
    element.anchoredPosition = Vec2{540.0f, 960.0f};  // the pivot, now the centre
    // Doubling about the centre gives a reach of 200 units each way instead of 100. The probes at
    // 180 lie inside only if the scale is applied, and the one at 220 lies outside only if the
    // rect grows about its centre.
    punched.transform().SetLocalScale(Vec3{2.0f, 2.0f, 1.0f});
    const Image image = view.Draw();
    EXPECT_TRUE(Near(PixelAt(image, Vec2{540.0f - 180.0f, 960.0f}), kGreen)) << "past the rect";
    EXPECT_TRUE(Near(PixelAt(image, Vec2{540.0f, 960.0f + 180.0f}), kGreen));
    EXPECT_TRUE(Near(PixelAt(image, Vec2{540.0f + 220.0f, 960.0f}), kSky)) << "past twice the rect";
}

class RendererTextTest : public RendererUiTest {
protected:
    // A dark backdrop over the whole canvas, added before any text so that the glyphs land on top.
    // The sky is bright enough to be mistaken for glyphs, while navy's strongest channel is 0.278,
    // far under the 0.8 that Light looks for.
    void SetUp() override {
        view.AddImage(canvas, "Back", Vec2{0.0f}, Vec2{1080.0f, 1920.0f}, kNavy);
    }
    // Sets no colour, so the tests that count light pixels rely on UiText's default being light.
    UiText& AddText(const std::string& content, Vec2 at, Vec2 size, UiAlignment alignment) {
        UiElement& element = view.Element(canvas, "Text", at, size);
        UiText& text = element.gameObject().AddComponent<UiText>();
        text.text = content;
        text.fontSize = 80.0f;
        text.alignment = alignment;
        return text;
    }
    // Takes its corners in canvas units and returns a count of framebuffer pixels: an 800 by 200
    // unit region is 200 by 50, or 10,000 pixels.
    int Light(const Image& image, Vec2 min, Vec2 max) const {
        return image.CountBrighterThan(view.Pixel(min), view.Pixel(max), 0.8f);
    }
};

// The regions that must stay dark stop 20 units, or 5 px, short of the text's rect on either side,
// so smoothing at its edge does not count against it.
TEST_F(RendererTextTest, ATextsRectHoldsLightGlyphsOnTheDarkBackground) {
    AddText("Zuva 1234", Vec2{140.0f, 800.0f}, Vec2{800.0f, 200.0f}, UiAlignment::MiddleCenter);
    const Image image = view.Draw();
    EXPECT_GT(Light(image, Vec2{140.0f, 800.0f}, Vec2{940.0f, 1000.0f}), 200);
    EXPECT_EQ(Light(image, Vec2{0.0f, 0.0f}, Vec2{1080.0f, 780.0f}), 0) << "above";
    EXPECT_EQ(Light(image, Vec2{0.0f, 1020.0f}, Vec2{1080.0f, 1920.0f}), 0) << "below";
}

TEST_F(RendererTextTest, AlignmentAndLineBreaksPlaceTheGlyphs) {
    // At font size 80 the first line has to leave light pixels within 95 units of the top and the
    // second within the next 95. Both lines are short, so nothing may appear beyond 400 units
    // across.
    AddText("AB\nCD", Vec2{0.0f, 400.0f}, Vec2{1080.0f, 600.0f}, UiAlignment::UpperLeft);
    // The rect ends at (1080, 1500), so aligned glyphs belong in its last 300 by 100 units and the
    // left 700 units stay dark.
    UiText& faded =
        AddText("EF", Vec2{0.0f, 1200.0f}, Vec2{1080.0f, 300.0f}, UiAlignment::LowerRight);
    faded.SetAlpha(1.0f);
    const Image image = view.Draw();
    const Vec2 topLeft{0.0f, 400.0f};
    EXPECT_GT(Light(image, topLeft, topLeft + Vec2{300.0f, 95.0f}), 30) << "first line";
    EXPECT_GT(Light(image, topLeft + Vec2{0.0f, 95.0f}, topLeft + Vec2{300.0f, 190.0f}), 30)
        << "second line";
    EXPECT_EQ(Light(image, topLeft + Vec2{400.0f, 0.0f}, topLeft + Vec2{1080.0f, 600.0f}), 0);
    EXPECT_GT(Light(image, Vec2{780.0f, 1400.0f}, Vec2{1080.0f, 1500.0f}), 30) << "lower right";
    EXPECT_EQ(Light(image, Vec2{0.0f, 1200.0f}, Vec2{700.0f, 1500.0f}), 0);
}

// Searches the whole canvas, so a glyph drawn anywhere would fail the test, not just one inside
// the rect.
TEST_F(RendererTextTest, ATransparentTextLeavesNoGlyphs) {
    AddText("Zuva", Vec2{140.0f, 800.0f}, Vec2{800.0f, 200.0f}, UiAlignment::MiddleCenter)
        .SetAlpha(0.0f);
    const Image image = view.Draw();
    EXPECT_EQ(Light(image, Vec2{0.0f}, Vec2{1080.0f, 1920.0f}), 0);
}

// Images and texts alternate in creation order, so solid rects and glyphs must be able to share
// one batch; a switch between them at each row would cost dozens of calls. With the backdrop there
// are 41 elements, and the last row ends at 1590, still on the canvas.
TEST_F(RendererTextTest, ManyImagesAndTextsAreOneDrawCall) {
    for (int i = 0; i < 20; ++i) {
        const Vec2 at{40.0f, 80.0f * static_cast<float>(i)};
        view.AddImage(canvas, "Row", at, Vec2{1000.0f, 70.0f}, kGreen);
        AddText("Row " + std::to_string(i), at, Vec2{1000.0f, 70.0f}, UiAlignment::MiddleLeft);
    }
    view.Draw();
    EXPECT_EQ(view.renderer.lastFrame().drawCalls, 1);
}

}  // namespace
}  // namespace render_test
