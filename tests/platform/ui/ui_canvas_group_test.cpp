// Canvas groups: alpha multiplies down the tree, interactable and raycast
// blocking reach every element below.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_element.h"
#include "ui_test_support.h"

namespace {

using namespace platform;
using ui_test::MakeCanvas;

// canvas > outer > (plain object) > inner > leaf
class CanvasGroupTest : public testing::Test {
protected:
    // Each element is created under the one before it, so the initialisers depend on the
    // declaration order of the members. The plain object carries no UI element; a group's effect
    // has to pass through it to reach inner and leaf.
    CanvasGroupTest()
        : canvas(MakeCanvas(scene)),
          outer(CreateUiElement(scene, "Outer", &canvas.gameObject())),
          plain(scene.CreateObject("Plain", &outer.gameObject())),
          inner(CreateUiElement(scene, "Inner", &plain)),
          leaf(CreateUiElement(scene, "Leaf", &inner.gameObject())) {}

    UiCanvasGroup& GroupOn(UiElement& element) {
        return element.gameObject().AddComponent<UiCanvasGroup>();
    }

    // Declared first because the references below point into it, and they must be bound after it
    // exists.
    Scene scene;
    UiCanvas& canvas;
    UiElement& outer;
    GameObject& plain;
    UiElement& inner;
    UiElement& leaf;
};

TEST_F(CanvasGroupTest, WithoutGroupsEverythingIsOpaqueAndInteractable) {
    EXPECT_EQ(leaf.GroupAlpha(), 1.0f);
    EXPECT_TRUE(leaf.GroupInteractable());
    EXPECT_TRUE(leaf.GroupBlocksRaycasts());
}

TEST_F(CanvasGroupTest, AlphasMultiplyDownTheTree) {
    GroupOn(*canvas.element()).SetAlpha(0.5f);
    GroupOn(outer).SetAlpha(0.8f);
    UiCanvasGroup& innerGroup = GroupOn(inner);
    innerGroup.SetAlpha(0.25f);

    // 0.5 * 0.8 = 0.4 at outer, and the inner group's 0.25 brings that to 0.1. The leaf has no
    // group of its own and takes the same product.
    EXPECT_FLOAT_EQ(outer.GroupAlpha(), 0.4f);
    EXPECT_FLOAT_EQ(inner.GroupAlpha(), 0.1f);
    EXPECT_FLOAT_EQ(leaf.GroupAlpha(), 0.1f);

    // A disabled or inactive group counts for nothing.
    innerGroup.SetEnabled(false);
    // Without the inner factor the product is back to 0.5 * 0.8.
    EXPECT_FLOAT_EQ(leaf.GroupAlpha(), 0.4f);
    innerGroup.SetEnabled(true);
    innerGroup.SetAlpha(0.0f);
    EXPECT_FLOAT_EQ(leaf.GroupAlpha(), 0.0f);
}

TEST_F(CanvasGroupTest, AlphaIsClampedAndNaNRefused) {
    UiCanvasGroup& group = GroupOn(outer);
    group.SetAlpha(1.5f);
    EXPECT_EQ(group.alpha(), 1.0f);
    group.SetAlpha(-0.5f);
    EXPECT_EQ(group.alpha(), 0.0f);
    group.SetAlpha(0.3f);
    // Has to exist before the call below so that it catches the warning.
    LogCapture log;
    group.SetAlpha(std::numeric_limits<float>::quiet_NaN());
    // NaN is neither stored nor clamped to a bound; the last valid alpha stays.
    EXPECT_EQ(group.alpha(), 0.3f);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "alpha NaN refused"));
}

TEST_F(CanvasGroupTest, InteractableAndBlockingReachEveryElementBelow) {
    UiCanvasGroup& group = GroupOn(outer);
    group.interactable = false;
    EXPECT_FALSE(leaf.GroupInteractable());
    // A group covers its own element as well as those below it, but not the canvas above.
    EXPECT_FALSE(outer.GroupInteractable());
    EXPECT_TRUE(canvas.element()->GroupInteractable());
    // The two flags are independent: switching off one leaves the other on.
    EXPECT_TRUE(leaf.GroupBlocksRaycasts());

    group.interactable = true;
    group.blocksRaycasts = false;
    EXPECT_TRUE(leaf.GroupInteractable());
    EXPECT_FALSE(leaf.GroupBlocksRaycasts());

    // A group below cannot switch back on what one above switched off.
    GroupOn(inner).blocksRaycasts = true;
    // The flags combine like a logical and along the way up, so a single false wins.
    EXPECT_FALSE(leaf.GroupBlocksRaycasts());
}

}  // namespace
