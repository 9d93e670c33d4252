// Horizontal and vertical layouts: order, spacing, padding, alignment, size
// control, inactive children, and when layouts run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/time/headless_driver.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_layout_group.h"
#include "platform/ui/ui_system.h"
#include "ui_test_support.h"

namespace {

using namespace platform;
using ui_test::MakeCanvas;
using ui_test::MakeElement;
using ui_test::Rect;
using ui_test::RectNear;

// A 600 x 400 box at (100, 50) holding children of the given sizes (in order).
class LayoutTest : public testing::Test {
protected:
    // The base class of the alignment tests too, so box's place and size enter the expected rects
    // there as well: left edge 100, top edge 50.
    LayoutTest()
        : canvas(MakeCanvas(scene)),
          box(MakeElement(scene, "Box", canvas.gameObject(), Rect(100, 50, 600, 400))) {}

    // Puts the layout component on box, then adds one child per size. It places nothing itself: a
    // test sets its options on the returned layout and then runs LayOut or the system's pass.
    template <class Layout>
    Layout& AddLayout(const std::vector<Vec2>& sizes) {
        Layout& layout = box.gameObject().AddComponent<Layout>();
        int index = 0;
        for (const Vec2 size : sizes) {
            // Start from an odd placement: the layout must re-anchor.
            UiElement& child =
                CreateUiElement(scene, "Child" + std::to_string(index++), &box.gameObject());
            // Both anchors are the same point, so sizeDelta is the child's actual size. The point
            // is far from the top left, so a layout that set the position but kept the anchors
            // would give wrong rects.
            child.anchorMin = Vec2{0.2f, 0.7f};
            child.anchorMax = Vec2{0.2f, 0.7f};
            child.anchoredPosition = Vec2{-33.0f, 17.0f};
            child.sizeDelta = size;
            // Same order as the sizes, so At(i) is the child made from sizes[i].
            children.push_back(&child);
        }
        return layout;
    }

    // Reads the rect as it is now, in canvas coordinates. It does not run the layout.
    UiRect At(std::size_t index) const { return children[index]->CanvasRect(); }

    Scene scene;
    UiCanvas& canvas;
    UiElement& box;
    std::vector<UiElement*> children;
};

TEST_F(LayoutTest, HorizontalPlacesChildrenInOrderWithSpacingAndPadding) {
    auto& layout = AddLayout<UiHorizontalLayout>({{100, 50}, {80, 60}, {120, 40}});
    layout.spacing = 10.0f;
    // The order is left, top, right, bottom. The first child starts at 100 + 20 = 120 and 50 + 30
    // = 80; the next ones at 120 + 100 + 10 = 230 and 230 + 80 + 10 = 320.
    layout.padding = UiPadding{20.0f, 30.0f, 0.0f, 0.0f};
    layout.LayOut();
    EXPECT_THAT(At(0), RectNear(Rect(120, 80, 100, 50)));
    EXPECT_THAT(At(1), RectNear(Rect(230, 80, 80, 60)));
    EXPECT_THAT(At(2), RectNear(Rect(320, 80, 120, 40)));
}

TEST_F(LayoutTest, VerticalPlacesChildrenInOrderWithSpacingAndPadding) {
    auto& layout = AddLayout<UiVerticalLayout>({{100, 50}, {80, 60}});
    layout.spacing = 5.0f;
    layout.padding = UiPadding{10.0f, 20.0f, 0.0f, 0.0f};
    layout.LayOut();
    EXPECT_THAT(At(0), RectNear(Rect(110, 70, 100, 50)));
    // The run goes down here: 70 + 50 + 5 = 125, while x stays at 100 + 10 for both.
    EXPECT_THAT(At(1), RectNear(Rect(110, 125, 80, 60)));
}

TEST_F(LayoutTest, InactiveChildrenAreSkippedAndKeepTheirPlace) {
    auto& layout = AddLayout<UiHorizontalLayout>({{100, 50}, {80, 60}, {120, 40}});
    layout.spacing = 10.0f;
    children[1]->gameObject().SetActive(false);
    // Taken before the layout runs, so it holds the child's odd starting place, which must
    // survive.
    const UiRect hiddenBefore = At(1);
    layout.LayOut();
    EXPECT_THAT(At(0), RectNear(Rect(100, 50, 100, 50)));
    // A skipped child takes up neither width nor spacing: 100 + 100 + 10 = 210, with one gap
    // instead of two.
    EXPECT_THAT(At(2), RectNear(Rect(210, 50, 120, 40)));
    EXPECT_THAT(At(1), RectNear(hiddenBefore));

    children[1]->gameObject().SetActive(true);
    layout.LayOut();
    // Once active again, the middle child takes its turn, and the last one moves to 210 + 80 + 10
    // = 300.
    EXPECT_THAT(At(2), RectNear(Rect(300, 50, 120, 40)));
}

struct AlignCase {
    std::string name;
    UiAlignment alignment;
    // Expected rects of the two children in canvas coordinates, after the layout has run.
    UiRect first;
    UiRect second;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

// LayoutTest is already a testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class LayoutAlignTest : public LayoutTest, public testing::WithParamInterface<AlignCase> {};

// Two children 100 x 50 and 80 x 100, spacing 20, padding 10 all round: the
// run is 200 long inside a 580 x 380 room at (110, 60).
TEST_P(LayoutAlignTest, HorizontalRunSitsByAlignment) {
    auto& layout = AddLayout<UiHorizontalLayout>({{100, 50}, {80, 100}});
    layout.spacing = 20.0f;
    layout.padding = UiPadding{10.0f, 10.0f, 10.0f, 10.0f};
    layout.childAlignment = GetParam().alignment;
    layout.LayOut();
    EXPECT_THAT(At(0), RectNear(GetParam().first));
    EXPECT_THAT(At(1), RectNear(GetParam().second));
}

// Along the run the children move as one block; across it each is aligned by its own height.
// MiddleCenter starts at x = 110 + (580 - 200) / 2 = 300, with y = 60 + (380 - 50) / 2 = 225 for
// the first and 60 + (380 - 100) / 2 = 200 for the second. LowerRight starts at 110 + 580 - 200 =
// 490, and both bottoms meet at 440.
INSTANTIATE_TEST_SUITE_P(
    Alignments, LayoutAlignTest,
    testing::Values(AlignCase{"UpperLeft", UiAlignment::UpperLeft, Rect(110, 60, 100, 50),
                              Rect(230, 60, 80, 100)},
                    AlignCase{"MiddleCenter", UiAlignment::MiddleCenter, Rect(300, 225, 100, 50),
                              Rect(420, 200, 80, 100)},
                    AlignCase{"LowerRight", UiAlignment::LowerRight, Rect(490, 390, 100, 50),
                              Rect(610, 340, 80, 100)}),
    [](const testing::TestParamInfo<AlignCase>& paramInfo) { return paramInfo.param.name; });

TEST_F(LayoutTest, ControlledSizesShareTheRunAndFillAcross) {
    auto& layout = AddLayout<UiHorizontalLayout>({{100, 50}, {80, 60}, {120, 40}});
    layout.spacing = 15.0f;
    // Four sides that do not cancel out: 600 - 10 - 20 leaves 570 across and 400 - 20 - 30 leaves
    // 350 down.
    layout.padding = UiPadding{10.0f, 20.0f, 20.0f, 30.0f};
    layout.controlChildWidth = true;
    layout.controlChildHeight = true;
    layout.LayOut();
    // Room 570 x 350: (570 - 30) / 3 = 180 each.
    EXPECT_THAT(At(0), RectNear(Rect(110, 70, 180, 350)));
    // Each step is a share plus a gap, 180 + 15 = 195, so the starts are 110, 305 and 500. The
    // authored sizes play no part.
    EXPECT_THAT(At(1), RectNear(Rect(305, 70, 180, 350)));
    EXPECT_THAT(At(2), RectNear(Rect(500, 70, 180, 350)));
}

TEST_F(LayoutTest, VerticalControlOfWidthOnlyKeepsHeights) {
    auto& layout = AddLayout<UiVerticalLayout>({{100, 50}, {80, 60}});
    // Across a vertical run, control means filling the whole 600. Heights are not controlled, so
    // the second child starts at 50 + 50 = 100.
    layout.controlChildWidth = true;
    layout.LayOut();
    EXPECT_THAT(At(0), RectNear(Rect(100, 50, 600, 50)));
    EXPECT_THAT(At(1), RectNear(Rect(100, 100, 600, 60)));
}

TEST_F(LayoutTest, ChildPivotDoesNotMoveThePlacement) {
    auto& layout = AddLayout<UiHorizontalLayout>({{100, 50}, {80, 60}});
    // A pivot on the right edge means the position refers to that edge. The layout must allow for
    // this, or the child would land a full width, 100, to the left.
    children[0]->pivot = Vec2{1.0f, 0.5f};
    layout.LayOut();
    EXPECT_THAT(At(0), RectNear(Rect(100, 50, 100, 50)));
    EXPECT_THAT(At(1), RectNear(Rect(200, 50, 80, 60)));
}

TEST_F(LayoutTest, OuterLayoutsRunFirstSoInnerOnesSeeTheirNewSize) {
    // The box lays out one column that it stretches; the column stacks two rows.
    auto& outer = AddLayout<UiHorizontalLayout>({{50, 50}});
    outer.controlChildWidth = true;
    outer.controlChildHeight = true;
    UiElement& column = *children[0];
    // The inner layout has to fill the column's width, which the outer layout changes from 50 to
    // 600 in the same pass.
    auto& inner = column.gameObject().AddComponent<UiVerticalLayout>();
    inner.controlChildWidth = true;
    UiElement& top = MakeElement(scene, "Top", column.gameObject(), Rect(0, 0, 10, 30));
    UiElement& bottom = MakeElement(scene, "Bottom", column.gameObject(), Rect(0, 0, 10, 40));

    // A single pass must be enough. If the inner layout ran first, the rows would be 50 wide, the
    // column's size before stretching.
    scene.Service<UiSystem>().LayOutAll();
    EXPECT_THAT(column.CanvasRect(), RectNear(Rect(100, 50, 600, 400)));
    EXPECT_THAT(top.CanvasRect(), RectNear(Rect(100, 50, 600, 30)));
    EXPECT_THAT(bottom.CanvasRect(), RectNear(Rect(100, 80, 600, 40)));
}

TEST_F(LayoutTest, EachPassStartsFromTheRectsAsTheyAreNow) {
    // Rects are kept within one pass; the next pass must not reuse them.
    auto& outer = AddLayout<UiHorizontalLayout>({{50, 50}});
    // Width alone is controlled, so the column keeps its height of 50 in the rects expected below.
    outer.controlChildWidth = true;
    UiElement& column = *children[0];
    column.gameObject().AddComponent<UiVerticalLayout>();
    UiElement& row = MakeElement(scene, "Row", column.gameObject(), Rect(0, 0, 10, 30));
    UiSystem& system = scene.Service<UiSystem>();
    // This first pass works out rects for the box at its old place, which gives the second pass
    // something stale to reuse by mistake.
    system.LayOutAll();

    // Moving the box by (40, 25) takes it from (100, 50) to (140, 75), and both the column and the
    // row must follow.
    box.anchoredPosition += Vec2{40.0f, 25.0f};
    system.LayOutAll();
    EXPECT_THAT(column.CanvasRect(), RectNear(Rect(140, 75, 600, 50)));
    EXPECT_THAT(row.CanvasRect(), RectNear(Rect(140, 75, 10, 30)));
}

TEST_F(LayoutTest, ADisabledLayoutIsNotRunByTheSystem) {
    auto& layout = AddLayout<UiHorizontalLayout>({{100, 50}});
    layout.SetEnabled(false);
    // The odd starting place from AddLayout. A layout that ran would move the child to (100, 50).
    const UiRect before = At(0);
    scene.Service<UiSystem>().LayOutAll();
    EXPECT_THAT(At(0), RectNear(before));
}

TEST(LayoutFrameTest, AFrameLaysOutChangesMadeDuringIt) {
    // The engine fills its scene through this callback. No layout call is made here or later in
    // the test, so the frame itself has to run it.
    Engine engine([](Scene& scene) {
        UiCanvas& canvas = MakeCanvas(scene);
        UiElement& bar = MakeElement(scene, "Bar", canvas.gameObject(), Rect(0, 0, 1000, 100));
        bar.gameObject().AddComponent<UiHorizontalLayout>().spacing = 10.0f;
        for (const char* name : {"A", "B"}) {
            MakeElement(scene, name, bar.gameObject(), Rect(0, 0, 100, 100));
        }
    });
    HeadlessDriver driver(engine);
    Scene& scene = engine.scene();
    driver.StepFrames(1);
    // B starts after A's width and the gap: 100 + 10 = 110.
    EXPECT_THAT(FindElement(scene, "B")->CanvasRect(), RectNear(Rect(110, 0, 100, 100)));

    // Nothing is told about the change. The next frame has to pick it up and close the gap.
    FindElement(scene, "A")->gameObject().SetActive(false);
    driver.StepFrames(1);
    EXPECT_THAT(FindElement(scene, "B")->CanvasRect(), RectNear(Rect(0, 0, 100, 100)));
}

TEST(LayoutFrameTest, ATapSeesChangesMadeBetweenFramesPlaced) {
    Engine engine([](Scene& scene) {
        UiCanvas& canvas = MakeCanvas(scene);
        UiElement& bar = MakeElement(scene, "Bar", canvas.gameObject(), Rect(0, 0, 1000, 100));
        bar.gameObject().AddComponent<UiHorizontalLayout>().spacing = 10.0f;
        for (const char* name : {"A", "B"}) {
            MakeElement(scene, name, bar.gameObject(), Rect(0, 0, 100, 100))
                .gameObject()
                .AddComponent<UiButton>();
        }
    });
    HeadlessDriver driver(engine);
    Scene& scene = engine.scene();
    driver.StepFrames(1);
    int clicks = 0;
    // Looked up after the first frame, when B stands at 110 to 210, away from the point tapped
    // below.
    FindButton(scene, "B")->onClick.Add([&clicks] { ++clicks; });

    // B moves into A's place only when the layout runs again.
    FindElement(scene, "A")->gameObject().SetActive(false);
    // Press and release are queued for the same frame at (50, 50), where A stood and where B will
    // be after the next layout.
    for (const PointerPhase phase : {PointerPhase::Pressed, PointerPhase::Released})
        scene.input().Queue(PointerEvent{phase, Vec2{50.0f, 50.0f}});
    driver.StepFrames(1);
    // The click reaches B only if the frame runs layouts before it handles pointer events. Against
    // the old rects the tap would miss B, and A is inactive.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
