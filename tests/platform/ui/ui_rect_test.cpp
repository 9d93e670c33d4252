// Anchored rects, nesting through the object tree, and canvas scaling.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_element.h"
#include "ui_test_support.h"

namespace {

using namespace platform;
using ui_test::MakeCanvas;
using ui_test::Rect;
using ui_test::RectNear;

// Checks the rectangle arithmetic of UI elements in three layers. Table-driven cases first place
// one element inside a given parent rect, then a fixture resolves a chain of elements through the
// object tree, and the last tests cover how a canvas derives its scale and size from a surface, or
// from world units. Rects are computed in canvas space with y growing downwards and are then
// multiplied by the canvas scale to reach screen space. Each test builds its own scene, which
// holds the objects it refers to.
struct AnchorCase {
    std::string name;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
    UiRect expected;  // inside a parent at (100, 200) sized 400 x 300
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to live in the same
// namespace as the struct. A failing case then prints its name instead of raw bytes.
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class AnchorTest : public testing::TestWithParam<AnchorCase> {};

// RectIn takes the parent rect as an argument, so the element needs no canvas or parent object
// here, and the formula is tested apart from the tree walk.
TEST_P(AnchorTest, PlacesRectInParent) {
    const AnchorCase& c = GetParam();
    Scene scene;
    UiElement& element = CreateUiElement(scene, "Element");
    element.anchorMin = c.anchorMin;
    element.anchorMax = c.anchorMax;
    element.pivot = c.pivot;
    element.anchoredPosition = c.anchoredPosition;
    element.sizeDelta = c.sizeDelta;
    EXPECT_THAT(element.RectIn(Rect(100.0f, 200.0f, 400.0f, 300.0f)), RectNear(c.expected));
}

// On each axis the size is the anchor span plus sizeDelta, and the position is the pivot's point
// within that span, plus anchoredPosition, minus pivot times size. For StretchWidthOnly the y
// anchor lies at 200 + 0.5 * 300 = 350, so the top is 350 + 10 - 0.5 * 50 = 335. Crossed anchors
// meet at the minimum. A negative size becomes 0 before the pivot is applied, which is why
// NegativeSizeCollapses keeps x at 100 rather than 115.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTest,
    testing::Values(
        AnchorCase{
            "StretchFills", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, Rect(100, 200, 400, 300)},
        AnchorCase{"StretchShrunkBySizeDelta",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-40, -20},
                   Rect(120, 210, 360, 280)},
        AnchorCase{"StretchWidthOnly",
                   {0, 0.5f},
                   {1, 0.5f},
                   {0.5f, 0.5f},
                   {0, 10},
                   {0, 50},
                   Rect(100, 335, 400, 50)},
        AnchorCase{
            "TopLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, Rect(110, 220, 50, 60)},
        AnchorCase{"BottomRightCornerPivotBottomRight",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -20},
                   {50, 60},
                   Rect(440, 420, 50, 60)},
        AnchorCase{"CentreCentrePivot",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 80},
                   Rect(250, 310, 100, 80)},
        AnchorCase{"CentrePivotTopLeft",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {0, 0},
                   {100, 80},
                   Rect(300, 350, 100, 80)},
        AnchorCase{"BottomCentrePivotBottomRaised",
                   {0.5f, 1},
                   {0.5f, 1},
                   {0.5f, 1},
                   {0, -30},
                   {200, 100},
                   Rect(200, 370, 200, 100)},
        AnchorCase{"StretchPivotAffectsOffsetOnly",
                   {0, 0},
                   {1, 1},
                   {0, 0},
                   {5, 5},
                   {0, 0},
                   Rect(105, 205, 400, 300)},
        AnchorCase{"AnchorsClampedIntoUnitSquare",
                   {-1, -1},
                   {2, 2},
                   {0.5f, 0.5f},
                   {0, 0},
                   {0, 0},
                   Rect(100, 200, 400, 300)},
        AnchorCase{"CrossedAnchorsMeet",
                   {0.5f, 0.5f},
                   {0.25f, 0.25f},
                   {0, 0},
                   {0, 0},
                   {10, 10},
                   Rect(300, 350, 10, 10)},
        AnchorCase{"NegativeSizeCollapses",
                   {0, 0},
                   {0, 0},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-30, 40},
                   Rect(100, 180, 0, 40)}),
    [](const testing::TestParamInfo<AnchorCase>& paramInfo) { return paramInfo.param.name; });

// The margins are left, top, right and bottom: 200 - 10 - 30 = 160 wide and 100 - 20 - 40 = 40
// high. Running it with two pivots shows that StretchToParent compensates for the pivot, because a
// pivot change alone would otherwise shift an element whose sizeDelta is not zero.
TEST(UiElementTest, StretchToParentInsetsByMargins) {
    Scene scene;
    UiElement& element = CreateUiElement(scene, "Element");
    for (const Vec2 pivot : {Vec2{0.5f, 0.5f}, Vec2{0.0f, 1.0f}}) {
        element.pivot = pivot;
        element.StretchToParent(10.0f, 20.0f, 30.0f, 40.0f);
        EXPECT_THAT(element.RectIn(Rect(0, 0, 200, 100)), RectNear(Rect(10, 20, 160, 40)));
    }
}

// SetRectIn has to solve for the offset and size that RectIn turns back into the same rect. The
// uneven pivot makes an error in the pivot term visible on both axes.
TEST(UiElementTest, SetRectInRoundTrips) {
    Scene scene;
    UiElement& element = CreateUiElement(scene, "Element");
    element.pivot = Vec2{0.3f, 0.8f};
    const UiRect parent = Rect(50, 60, 500, 400);
    element.SetRectIn(parent, Rect(70, 90, 120, 30));
    EXPECT_THAT(element.RectIn(parent), RectNear(Rect(70, 90, 120, 30)));
}

// canvas > panel (stretched, 100 margins) > holder (no element) > badge
// (bottom-right corner of the panel) > dot (centre of the badge).
class NestedRectTest : public testing::Test {
protected:
    // Members are initialised in declaration order, and each one takes the previous object as its
    // parent, so the scene and the ancestors must stay declared before their descendants. The dot
    // sets only a size and relies on the default centred anchors and pivot.
    NestedRectTest()
        : canvas(MakeCanvas(scene)),
          panel(CreateUiElement(scene, "Panel", &canvas.gameObject())),
          holder(scene.CreateObject("Holder", &panel.gameObject())),
          badge(CreateUiElement(scene, "Badge", &holder)),
          dot(CreateUiElement(scene, "Dot", &badge.gameObject())) {
        panel.StretchToParent(100.0f, 100.0f, 100.0f, 100.0f);
        badge.anchorMin = badge.anchorMax = Vec2{1.0f, 1.0f};
        badge.pivot = Vec2{1.0f, 1.0f};
        badge.sizeDelta = Vec2{200.0f, 100.0f};
        dot.sizeDelta = Vec2{20.0f, 20.0f};
    }

    Scene scene;
    // These references don't own anything; the objects belong to the scene, which is declared
    // first and therefore destroyed last.
    UiCanvas& canvas;
    UiElement& panel;
    GameObject& holder;
    UiElement& badge;
    UiElement& dot;
};

TEST_F(NestedRectTest, UiParentLooksThroughPlainObjects) {
    EXPECT_EQ(badge.UiParent(), &panel);
    EXPECT_EQ(dot.UiParent(), &badge);
    EXPECT_EQ(panel.UiParent(), canvas.element());
    EXPECT_TRUE(canvas.element()->IsUiRoot());
    EXPECT_EQ(&dot.UiRoot(), canvas.element());
    EXPECT_EQ(dot.Canvas(), &canvas);
    std::vector<UiElement*> children;
    // Holder has no element, so the search continues below it and finds the badge. It stops there:
    // the dot is a child of the badge and must not be listed.
    panel.UiChildren(children);
    EXPECT_THAT(children, testing::ElementsAre(&badge));
}

// The panel ends at (980, 1820), and the badge's bottom-right pivot sits on that corner, giving
// (780, 1720). The badge's centre is (880, 1770), so the 20 x 20 dot starts 10 units before it on
// each axis.
TEST_F(NestedRectTest, ChildRectsFollowTheChain) {
    EXPECT_THAT(canvas.element()->CanvasRect(), RectNear(Rect(0, 0, 1080, 1920)));
    EXPECT_THAT(panel.CanvasRect(), RectNear(Rect(100, 100, 880, 1720)));
    EXPECT_THAT(badge.CanvasRect(), RectNear(Rect(780, 1720, 200, 100)));
    EXPECT_THAT(dot.CanvasRect(), RectNear(Rect(870, 1760, 20, 20)));
}

// The rects are read straight after each change, with no update step between, so a value left over
// from an earlier layout would fail here.
TEST_F(NestedRectTest, RectsAreRightAfterAnAncestorChanges) {
    panel.StretchToParent(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_THAT(dot.CanvasRect(), RectNear(Rect(970, 1860, 20, 20)));

    // A taller surface at match-height keeps the height and narrows the canvas.
    canvas.SetSurfaceSize(540, 1200);
    // The scale is 1200 / 1920 = 0.625 and the canvas becomes 540 / 0.625 = 864 wide. The badge
    // then starts at 664 with its centre at 764, which puts the dot at 754. On screen that is 754
    // * 0.625 = 471.25.
    EXPECT_THAT(dot.CanvasRect(), RectNear(Rect(754, 1860, 20, 20)));
    EXPECT_THAT(dot.ScreenRect(), RectNear(Rect(471.25f, 1162.5f, 12.5f, 12.5f)));

    // Moved under the canvas root, the badge anchors to the whole canvas.
    holder.transform().SetParent(&canvas.transform());
    // The panel already fills the canvas, so the badge's rect is the same before and after the
    // move. The parent check is what shows that the new ancestor is in use.
    EXPECT_EQ(badge.UiParent(), canvas.element());
    EXPECT_THAT(badge.CanvasRect(), RectNear(Rect(664, 1820, 200, 100)));
}

// With no canvas the parent rect is empty at the origin, so the centred pivot gives 10 - 15 = -5
// and 20 - 20 = 0. Screen and canvas rects agree because there is no scale to apply.
TEST_F(NestedRectTest, AnElementOutsideACanvasSitsInAnEmptyRect) {
    UiElement& loose = CreateUiElement(scene, "Loose");
    loose.anchoredPosition = Vec2{10.0f, 20.0f};
    loose.sizeDelta = Vec2{30.0f, 40.0f};
    EXPECT_EQ(loose.Canvas(), nullptr);
    EXPECT_THAT(loose.CanvasRect(), RectNear(Rect(-5, 0, 30, 40)));
    EXPECT_THAT(loose.ScreenRect(), RectNear(loose.CanvasRect()));
}

struct ScaleCase {
    std::string name;
    int width;
    int height;
    float match;
    float scale;
    Vec2 canvasSize;
    // Defaulted so that the cases that blend by match can leave it out.
    bool fit = false;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class CanvasScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesReferenceToSurface) {
    const ScaleCase& c = GetParam();
    Scene scene;
    UiCanvas& canvas = MakeCanvas(scene);
    canvas.SetMatchWidthOrHeight(c.match);
    canvas.SetFitReference(c.fit);
    canvas.SetSurfaceSize(c.width, c.height);
    // The tolerances are wider than in RectNear because the table holds rounded values such as
    // 3413.333 and 1.41421.
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas.CanvasSize().x, c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(canvas.CanvasSize().y, c.canvasSize.y, 1e-2f);
    // The canvas always covers the whole surface.
    EXPECT_THAT(canvas.element()->ScreenRect(),
                RectNear(Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height))));

    // A button anchored to the bottom centre stays there on every surface.
    UiElement& button = CreateUiElement(scene, "Button", &canvas.gameObject());
    button.anchorMin = button.anchorMax = Vec2{0.5f, 1.0f};
    button.pivot = Vec2{0.5f, 1.0f};
    button.sizeDelta = Vec2{400.0f, 200.0f};
    const UiRect onScreen = button.ScreenRect();
    // Pivot and anchor are both at the bottom centre, so the button's lower edge must land on the
    // surface's lower edge whatever the scale, while its width grows with the scale.
    EXPECT_NEAR(onScreen.Max().y, static_cast<float>(c.height), 1e-2f);
    EXPECT_NEAR(onScreen.Center().x, static_cast<float>(c.width) * 0.5f, 1e-2f);
    EXPECT_NEAR(onScreen.size.x, 400.0f * c.scale, 1e-2f);
}

// The scale blends width / 1080 and height / 1920 as powers: the first to (1 - match), the second
// to match, with match clamped to 0..1. The canvas size is the surface divided by the scale, so
// 1080 x 2400 at match 1 gives 1.25 and 864 x 1920. An arithmetic blend would give 1.5 in the
// half-way case. With fit on, the smaller ratio wins: 540 x 1200 has 0.5 and 0.625, so 0.5 is
// used.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, CanvasScaleTest,
    testing::Values(
        ScaleCase{"Reference", 1080, 1920, 1.0f, 1.0f, {1080, 1920}},
        ScaleCase{"HalfSize", 540, 960, 1.0f, 0.5f, {1080, 1920}},
        ScaleCase{"TallPhoneMatchHeight", 1080, 2400, 1.0f, 1.25f, {864, 1920}},
        ScaleCase{"TallPhoneMatchWidth", 1080, 2400, 0.0f, 1.0f, {1080, 2400}},
        ScaleCase{"LandscapeMatchHeight", 1920, 1080, 1.0f, 0.5625f, {3413.333f, 1920}},
        // Twice the width, same height, half-way match: 2^0.5.
        ScaleCase{"HalfwayBlendIsLogarithmic", 2160, 1920, 0.5f, 1.41421f, {1527.35f, 1357.65f}},
        ScaleCase{"MatchClampedAboveOne", 1080, 2400, 7.0f, 1.25f, {864, 1920}},
        // Fit keeps the whole reference on the screen whatever the match says.
        ScaleCase{"FitTallPhoneMatchesWidth", 1080, 2400, 1.0f, 1.0f, {1080, 2400}, true},
        ScaleCase{"FitNarrowWindowMatchesWidth", 540, 1200, 1.0f, 0.5f, {1080, 2400}, true},
        ScaleCase{"FitLandscapeMatchesHeight", 1920, 1080, 0.0f, 0.5625f, {3413.333f, 1920}, true},
        ScaleCase{"FitExactShapeShowsTheReference", 540, 960, 0.0f, 0.5f, {1080, 1920}, true}),
    [](const testing::TestParamInfo<ScaleCase>& paramInfo) { return paramInfo.param.name; });

// A refused call leaves the old value in place, be it the surface set above or a default. The
// capture starts after the valid call, so the five lines match the five bad calls one to one.
TEST(UiCanvasTest, RefusesBadSettingsWithAWarning) {
    Scene scene;
    UiCanvas& canvas = MakeCanvas(scene);
    canvas.SetSurfaceSize(720, 1280);
    LogCapture log;
    canvas.SetSurfaceSize(0, 1280);
    canvas.SetSurfaceSize(720, -5);
    canvas.SetPixelsPerUnit(0.0f);
    canvas.SetWorldSize(Vec2{-1.0f, 1.0f});
    canvas.SetReferenceResolution(Vec2{0.0f, 100.0f});
    EXPECT_EQ(canvas.surfaceSize(), (Vec2{720.0f, 1280.0f}));
    EXPECT_EQ(canvas.pixelsPerUnit(), 100.0f);
    EXPECT_EQ(canvas.worldSize(), (Vec2{1.0f, 1.0f}));
    EXPECT_EQ(canvas.referenceResolution(), UiCanvas::kReferenceResolution);
    EXPECT_EQ(log.Lines().size(), 5u);
}

// The inner object still gets an element, and that element resolves to the outer canvas. The
// capture must exist before AddComponent, since the warning is logged while the component is being
// added.
TEST(UiCanvasTest, CanvasOnANonRootElementIsIgnoredWithAWarning) {
    Scene scene;
    UiCanvas& outer = MakeCanvas(scene);
    LogCapture log;
    GameObject& inner = scene.CreateObject("Inner", &outer.gameObject());
    inner.AddComponent<UiCanvas>();
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "\"Inner\" is ignored"));
    EXPECT_EQ(inner.GetComponent<UiElement>()->Canvas(), &outer);
}

// The canvas size is world size times pixels per unit: 1.5 * 200 = 300 by 0.25 * 200 = 50. The
// monster above it has no element, so the canvas is still a UI root although it is not at the top
// of the scene.
TEST(UiCanvasTest, WorldCanvasKeepsCanvasSpaceRectsAndMapsToTheScene) {
    Scene scene;
    GameObject& monster = scene.CreateObject("Monster");
    monster.transform().SetPosition(Vec3{5.0f, 0.0f, 3.0f});
    GameObject& barObject = scene.CreateObject("HealthBar", &monster);
    barObject.transform().SetLocalPosition(Vec3{0.0f, 2.0f, 0.0f});
    UiCanvas& canvas = barObject.AddComponent<UiCanvas>();
    canvas.SetMode(UiCanvasMode::World);
    canvas.SetWorldSize(Vec2{1.5f, 0.25f});
    canvas.SetPixelsPerUnit(200.0f);

    UiElement& fill = CreateUiElement(scene, "Fill", &barObject);
    fill.StretchToParent(5.0f, 5.0f, 5.0f, 5.0f);

    EXPECT_TRUE(canvas.element()->IsUiRoot());
    EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_THAT(canvas.RootRect(), RectNear(Rect(0, 0, 300, 50)));
    EXPECT_THAT(fill.CanvasRect(), RectNear(Rect(5, 5, 290, 40)));
    EXPECT_THAT(fill.ScreenRect(), RectNear(fill.CanvasRect()));

    // The canvas centre maps to the object's world position, (5, 0, 3) + (0, 2, 0). The top-left
    // corner lies half the world size away, at 5 - 0.75 and 2 + 0.125; y is added because world y
    // points up while canvas y points down.
    const Vec3 centre = canvas.CanvasToWorld(Vec2{150.0f, 25.0f});
    const Vec3 topLeft = canvas.CanvasToWorld(Vec2{0.0f, 0.0f});
    EXPECT_NEAR(glm::distance(centre, Vec3(5.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(topLeft, Vec3(4.25f, 2.125f, 3.0f)), 0.0f, 1e-5f);
}

}  // namespace
