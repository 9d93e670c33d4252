// Hit tests: everything under a point, topmost first, and what is left out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_system.h"
#include "ui_test_support.h"

namespace {

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;
using ui_test::MakeCanvas;
using ui_test::MakeElement;
using ui_test::Rect;

// canvas
//   panel   (0, 0) 1000 x 1000
//     back  (100, 100) 400 x 400
//     holder (no element)
//       front (300, 300) 400 x 400, overlapping back
//         badge (350, 350) 50 x 50 inside front (coordinates in front)
//   popup   (800, 800) 200 x 200, a later sibling of panel
class HitTestTest : public testing::Test {
protected:
    // Builds the tree from the parent down, as each element takes its parent object in the call.
    // Holder goes through the scene because it must have no UiElement, which puts a plain object
    // between panel and front.
    HitTestTest()
        : canvas(MakeCanvas(scene)),
          panel(MakeElement(scene, "Panel", canvas.gameObject(), Rect(0, 0, 1000, 1000))),
          back(MakeElement(scene, "Back", panel.gameObject(), Rect(100, 100, 400, 400))),
          holder(scene.CreateObject("Holder", &panel.gameObject())),
          front(MakeElement(scene, "Front", holder, Rect(300, 300, 400, 400))),
          badge(MakeElement(scene, "Badge", front.gameObject(), Rect(50, 50, 50, 50))),
          popup(MakeElement(scene, "Popup", canvas.gameObject(), Rect(800, 800, 200, 200))),
          ui(scene.Service<UiSystem>()) {}

    std::vector<UiElement*> Hits(float x, float y) { return ui.HitTest(Vec2{x, y}); }

    // Members are initialised in the order declared here, not the order of the initialiser list,
    // so scene must stay first and each parent must stay above its children.
    Scene scene;
    UiCanvas& canvas;
    UiElement& panel;
    UiElement& back;
    GameObject& holder;
    UiElement& front;
    UiElement& badge;
    UiElement& popup;
    UiSystem& ui;
};

TEST_F(HitTestTest, ReturnsEverythingUnderThePointTopmostFirst) {
    // Badge spans 350 to 400 on both axes, front 300 to 700 and back 100 to 500, so 360 lies in
    // all of them.
    EXPECT_THAT(Hits(360, 360), ElementsAre(&badge, &front, &back, &panel));
    // 450 is past badge's end at 400 but still inside front and back.
    EXPECT_THAT(Hits(450, 450), ElementsAre(&front, &back, &panel));
    EXPECT_THAT(Hits(150, 150), ElementsAre(&back, &panel));
    EXPECT_THAT(Hits(900, 900), ElementsAre(&popup, &panel));
    EXPECT_THAT(Hits(20, 20), ElementsAre(&panel));
    // The canvas root covers the screen but is never a target itself.
    EXPECT_THAT(Hits(1050, 1500), IsEmpty());
    // Must agree with HitTest: false for the point whose hit list is empty.
    EXPECT_FALSE(ui.IsPointerOverUi(Vec2{1050.0f, 1500.0f}));
    EXPECT_TRUE(ui.IsPointerOverUi(Vec2{20.0f, 20.0f}));
}

TEST_F(HitTestTest, LeftAndTopEdgesHitRightAndBottomDoNot) {
    EXPECT_THAT(Hits(100, 100), ElementsAre(&back, &panel));
    EXPECT_THAT(Hits(99.9f, 150), ElementsAre(&panel));
    // Back runs from 100 for 400 units, so 500 is the first coordinate outside it.
    EXPECT_THAT(Hits(500, 150), ElementsAre(&panel));
    EXPECT_THAT(Hits(150, 500), ElementsAre(&panel));
}

TEST_F(HitTestTest, InactiveObjectsAndTheirChildrenAreLeftOut) {
    front.gameObject().SetActive(false);
    EXPECT_THAT(Hits(360, 360), ElementsAre(&back, &panel));
    // Front is switched back on so that holder alone accounts for the next result.
    front.gameObject().SetActive(true);
    // Holder has no element of its own, yet its state still takes front and badge out.
    holder.SetActive(false);
    EXPECT_THAT(Hits(360, 360), ElementsAre(&back, &panel));
}

TEST_F(HitTestTest, NonTargetsAndDisabledElementsAreLeftOutButNotTheirChildren) {
    // Unlike SetActive, this flag concerns front alone, so badge stays in the list.
    front.raycastTarget = false;
    EXPECT_THAT(Hits(360, 360), ElementsAre(&badge, &back, &panel));
    front.raycastTarget = true;
    front.SetEnabled(false);
    EXPECT_THAT(Hits(360, 360), ElementsAre(&badge, &back, &panel));
}

TEST_F(HitTestTest, DestroyedElementsAreGoneAtOnce) {
    // No frame is stepped before the query, so front and badge must already be gone with their
    // parent.
    scene.Destroy(holder);
    EXPECT_THAT(Hits(360, 360), ElementsAre(&back, &panel));
}

TEST_F(HitTestTest, AGroupThatLetsRaycastsThroughHidesItsSubtree) {
    // The group covers the element it sits on as well as those below, so front and badge both drop
    // out.
    UiCanvasGroup& group = front.gameObject().AddComponent<UiCanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_THAT(Hits(360, 360), ElementsAre(&back, &panel));
    EXPECT_FALSE(badge.GroupBlocksRaycasts());
    // A disabled group has no say.
    group.SetEnabled(false);
    EXPECT_THAT(Hits(360, 360), ElementsAre(&badge, &front, &back, &panel));
    // On the canvas root it hides the whole canvas.
    canvas.gameObject().AddComponent<UiCanvasGroup>().blocksRaycasts = false;
    // Front's group is still disabled here, so the empty list comes from the root's group.
    EXPECT_THAT(Hits(360, 360), IsEmpty());
}

TEST_F(HitTestTest, PointsAreMappedThroughTheCanvasScale) {
    // The canvas is 1080 x 1920 units, so a surface point is divided by 0.5: 180 becomes 360, the
    // point that hits all four elements above.
    canvas.SetSurfaceSize(540, 960);  // scale 0.5
    EXPECT_THAT(Hits(180, 180), ElementsAre(&badge, &front, &back, &panel));
    EXPECT_THAT(Hits(225, 225), ElementsAre(&front, &back, &panel));
    // 360 maps to 720, past front's end at 700 and short of popup's start at 800.
    EXPECT_THAT(Hits(360, 360), ElementsAre(&panel));
}

TEST_F(HitTestTest, ReusesTheCallersVector) {
    // Popup is not under (150, 150), so an entry left over from before the call would show in the
    // result.
    std::vector<UiElement*> out{&popup, &popup};
    ui.HitTest(Vec2{150.0f, 150.0f}, out);
    EXPECT_THAT(out, ElementsAre(&back, &panel));
}

// Two screen canvases, each with one element covering the same point.
class CanvasStackTest : public testing::Test {
protected:
    // First is made before second, and the tie-break test relies on that order.
    CanvasStackTest()
        : first(MakeCanvas(scene, "First")),
          second(MakeCanvas(scene, "Second")),
          inFirst(MakeElement(scene, "InFirst", first.gameObject(), Rect(0, 0, 100, 100))),
          inSecond(MakeElement(scene, "InSecond", second.gameObject(), Rect(0, 0, 100, 100))),
          ui(scene.Service<UiSystem>()) {}

    std::vector<UiElement*> Hits() { return ui.HitTest(Vec2{50.0f, 50.0f}); }

    Scene scene;
    UiCanvas& first;
    UiCanvas& second;
    UiElement& inFirst;
    UiElement& inSecond;
    UiSystem& ui;
};

TEST_F(CanvasStackTest, HigherSortOrderIsOnTopAndTiesGoToTheLaterCanvas) {
    EXPECT_THAT(Hits(), ElementsAre(&inSecond, &inFirst));
    first.sortOrder = 5;
    EXPECT_THAT(Hits(), ElementsAre(&inFirst, &inSecond));
    second.sortOrder = 6;
    EXPECT_THAT(Hits(), ElementsAre(&inSecond, &inFirst));

    // Draw order runs from back to front, the reverse of the hit order: second has sort order 6,
    // so it is drawn last and hit first.
    std::vector<UiCanvas*> drawOrder;
    ui.CanvasesInDrawOrder(drawOrder);
    EXPECT_THAT(drawOrder, ElementsAre(&first, &second));
}

TEST(CanvasOrderTest, DrawOrderIsBySortOrderThenCreation) {
    Scene scene;
    std::vector<UiCanvas*> made;
    // Repeated values show that ties keep creation order: the two -1 canvases are indices 1 and 4,
    // then 0 is index 3, then the two 3s are indices 0 and 2.
    for (const int sortOrder : {3, -1, 3, 0, -1}) {
        made.push_back(&MakeCanvas(scene));
        made.back()->sortOrder = sortOrder;
    }
    std::vector<UiCanvas*> drawOrder;
    scene.Service<UiSystem>().CanvasesInDrawOrder(drawOrder);
    EXPECT_THAT(drawOrder, ElementsAre(made[1], made[4], made[3], made[0], made[2]));
}

TEST_F(CanvasStackTest, WorldInactiveAndDestroyedCanvasesAreNotHit) {
    second.SetMode(UiCanvasMode::World);
    EXPECT_THAT(Hits(), ElementsAre(&inFirst));
    // Each change to second is undone before the next, so one cause is tested at a time.
    second.SetMode(UiCanvasMode::Screen);
    second.SetEnabled(false);
    EXPECT_THAT(Hits(), ElementsAre(&inFirst));
    second.SetEnabled(true);
    scene.Destroy(first.gameObject());
    EXPECT_THAT(Hits(), ElementsAre(&inSecond));
    std::vector<UiCanvas*> canvases;
    // The destroyed canvas must also leave the system's own list, without a frame in between.
    ui.Canvases(canvases);
    EXPECT_THAT(canvases, ElementsAre(&second));
}

}  // namespace
