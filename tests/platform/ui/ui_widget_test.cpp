// Widgets: the element they need, image fill, slider value and events, text alpha.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "ui_test_support.h"

namespace {

using namespace platform;
using ui_test::MakeCanvas;
using ui_test::Rect;
using ui_test::RectNear;

// Exercises the widgets that sit on a UI element: how they obtain that element, how images and
// sliders limit their numbers, and how text alpha and alignment behave. Out-of-range numbers are
// clamped quietly, whereas NaN is refused with a warning and the old value stays. Slider tests
// share a fixture that records each raised value, so they can check both the final state and how
// often listeners were told. Tests that count log lines create their LogCapture just before the
// calls they count.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

int CountElements(const GameObject& object) {
    int count = 0;
    for (const auto& component : object.components()) {
        // Components that are no longer alive are skipped, so a destroyed element that is still in
        // the list does not count.
        if (component->IsAlive() && dynamic_cast<const UiElement*>(component.get())) ++count;
    }
    return count;
}

TEST(UiWidgetTest, AWidgetAddsTheElementItNeeds) {
    Scene scene;
    GameObject& object = scene.CreateObject("Icon");
    UiImage& image = object.AddComponent<UiImage>();
    ASSERT_NE(image.element(), nullptr);
    EXPECT_EQ(image.element(), object.GetComponent<UiElement>());
    // The second widget must reuse the element that the image brought in; a count of 2 would mean
    // that each widget adds its own.
    object.AddComponent<UiButton>();
    EXPECT_EQ(CountElements(object), 1);
}

// The text is added before the explicit element. Had it created an element at once, the object
// would end up with two, and the text might read the one without the 300 x 80 size.
TEST(UiWidgetTest, InsideABuildTheOrderOfComponentsDoesNotMatter) {
    Scene scene;
    GameObject* object = nullptr;
    UiText* text = nullptr;
    {
        // The inner scope matters: the build ends at its closing brace, and the checks below must
        // run after that. The pointers are declared outside so that they outlive it.
        Scene::Build build(scene);
        object = &scene.CreateObject("Label");
        text = &object->AddComponent<UiText>();
        object->AddComponent<UiElement>().sizeDelta = Vec2{300.0f, 80.0f};
    }
    EXPECT_EQ(CountElements(*object), 1);
    EXPECT_EQ(text->element()->sizeDelta, (Vec2{300.0f, 80.0f}));
}

// The image outlives its element here, so element() has to report null rather than hand out a
// pointer to a destroyed component.
TEST(UiWidgetTest, WidgetElementReadsEmptyOnceDestroyed) {
    Scene scene;
    UiImage& image = scene.CreateObject("Icon").AddComponent<UiImage>();
    scene.Destroy(*image.element());
    EXPECT_EQ(image.element(), nullptr);
}

// --- image fill ---

struct FillCase {
    std::string name;
    float requested;
    float expected;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillAmountTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillAmountTest, IsClampedIntoUnitRange) {
    Scene scene;
    UiImage& image = scene.CreateObject("Bar").AddComponent<UiImage>();
    image.SetFillAmount(GetParam().requested);
    EXPECT_EQ(image.fillAmount(), GetParam().expected);
}

// Infinity can still be ordered, so it clamps to 1 like any large number. NaN cannot, which is why
// it has a test of its own. Exact comparison works because values inside the range are stored
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Amounts, FillAmountTest,
    testing::Values(FillCase{"Inside", 0.3f, 0.3f}, FillCase{"Zero", 0.0f, 0.0f},
                    FillCase{"One", 1.0f, 1.0f}, FillCase{"Negative", -0.5f, 0.0f},
                    FillCase{"AboveOne", 1.7f, 1.0f},
                    FillCase{"Infinite", std::numeric_limits<float>::infinity(), 1.0f}),
    [](const testing::TestParamInfo<FillCase>& paramInfo) { return paramInfo.param.name; });

TEST(UiImageTest, NaNFillIsRefusedWithAWarning) {
    Scene scene;
    UiImage& image = scene.CreateObject("Bar").AddComponent<UiImage>();
    image.SetFillAmount(0.4f);
    LogCapture log;
    image.SetFillAmount(kNaN);
    EXPECT_EQ(image.fillAmount(), 0.4f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UiImage \"Bar\": fill amount NaN refused"));
}

struct LinearFillCase {
    std::string name;
    UiFillMethod method;
    UiFillOrigin origin;
    UiRect expected;  // of a (10, 20) 200 x 100 rect filled to 0.25
};

void PrintTo(const LinearFillCase& c, std::ostream* os) { *os << c.name; }

class LinearFillTest : public testing::TestWithParam<LinearFillCase> {};

TEST_P(LinearFillTest, CutsTheRectFromTheOrigin) {
    Scene scene;
    UiImage& image = scene.CreateObject("Bar").AddComponent<UiImage>();
    image.fillMethod = GetParam().method;
    image.fillOrigin = GetParam().origin;
    image.SetFillAmount(0.25f);
    EXPECT_THAT(image.LinearFillRect(Rect(10, 20, 200, 100)), RectNear(GetParam().expected));
}

// A quarter of 200 x 100 is 50 wide or 25 high. Filling from the right starts at 10 + 200 - 50 =
// 160, and from the bottom at 20 + 100 - 25 = 95. An origin that does not belong to the fill axis
// falls back to left or bottom. A radial fill is not a rectangular cut, so its rect stays whole.
INSTANTIATE_TEST_SUITE_P(
    Methods, LinearFillTest,
    testing::Values(LinearFillCase{"HorizontalLeft", UiFillMethod::Horizontal, UiFillOrigin::Left,
                                   Rect(10, 20, 50, 100)},
                    LinearFillCase{"HorizontalRight", UiFillMethod::Horizontal, UiFillOrigin::Right,
                                   Rect(160, 20, 50, 100)},
                    LinearFillCase{"HorizontalMisfitReadsLeft", UiFillMethod::Horizontal,
                                   UiFillOrigin::Top, Rect(10, 20, 50, 100)},
                    LinearFillCase{"VerticalBottom", UiFillMethod::Vertical, UiFillOrigin::Bottom,
                                   Rect(10, 95, 200, 25)},
                    LinearFillCase{"VerticalTop", UiFillMethod::Vertical, UiFillOrigin::Top,
                                   Rect(10, 20, 200, 25)},
                    LinearFillCase{"VerticalMisfitReadsBottom", UiFillMethod::Vertical,
                                   UiFillOrigin::Left, Rect(10, 95, 200, 25)},
                    LinearFillCase{"RadialKeepsTheWholeRect", UiFillMethod::Radial360,
                                   UiFillOrigin::Top, Rect(10, 20, 200, 100)}),
    [](const testing::TestParamInfo<LinearFillCase>& paramInfo) { return paramInfo.param.name; });

// --- slider ---

class SliderTest : public testing::Test {
protected:
    // The listener is added once the slider exists, so changes holds only what the tests cause. It
    // captures this, which ties it to the fixture's lifetime.
    SliderTest() : slider(scene.CreateObject("Progress").AddComponent<UiSlider>()) {
        slider.onValueChanged.Add([this](float value) { changes.push_back(value); });
    }

    Scene scene;
    UiSlider& slider;
    std::vector<float> changes;
};

// SetRange itself raises 10 when it pulls the value up. The repeated 15 and the 30 leave the
// clamped value as it was, so six calls yield four events.
TEST_F(SliderTest, ClampsIntoTheRangeAndRaisesOncePerChange) {
    slider.SetRange(10.0f, 20.0f);  // 0 is pulled up to 10
    slider.SetValue(15.0f);
    slider.SetValue(15.0f);
    slider.SetValue(25.0f);
    slider.SetValue(30.0f);  // still clamped to 20: no change
    slider.SetValue(-5.0f);
    EXPECT_EQ(slider.value(), 10.0f);
    EXPECT_THAT(changes, testing::ElementsAre(10.0f, 15.0f, 20.0f, 10.0f));
}

// The normalized value is (12.5 - 10) / (20 - 10) = 0.25. In the other direction 0.5 gives 15, and
// 3 is limited to the top of the range, 20.
TEST_F(SliderTest, NormalizedValueMapsTheRange) {
    slider.SetRange(10.0f, 20.0f);
    slider.SetValue(12.5f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
    changes.clear();
    slider.SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(slider.value(), 15.0f);
    slider.SetNormalizedValue(3.0f);
    EXPECT_FLOAT_EQ(slider.value(), 20.0f);
    EXPECT_THAT(changes, testing::ElementsAre(15.0f, 20.0f));
}

// The first range cuts 0.8 to 0.5. Widening it to 0.6 does not bring the old value back, as the
// slider keeps only the clamped one, so no second event follows.
TEST_F(SliderTest, ShrinkingTheRangeReclampsTheValueOnce) {
    slider.SetValue(0.8f);
    changes.clear();
    slider.SetRange(0.0f, 0.5f);
    slider.SetRange(0.0f, 0.6f);  // the value stays 0.5
    EXPECT_THAT(changes, testing::ElementsAre(0.5f));
}

TEST_F(SliderTest, WithoutNotifyChangesSilently) {
    slider.SetValueWithoutNotify(0.7f);
    EXPECT_EQ(slider.value(), 0.7f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, BadInputIsRefusedWithAWarning) {
    slider.SetValue(0.4f);
    changes.clear();
    LogCapture log;
    slider.SetValue(kNaN);
    slider.SetNormalizedValue(kNaN);
    slider.SetRange(kNaN, 1.0f);
    EXPECT_EQ(slider.value(), 0.4f);
    EXPECT_EQ(log.Lines().size(), 3u);

    // A reversed range collapses to its min.
    slider.SetRange(5.0f, 2.0f);
    EXPECT_EQ(slider.minValue(), 5.0f);
    EXPECT_EQ(slider.maxValue(), 5.0f);
    EXPECT_EQ(slider.value(), 5.0f);
    EXPECT_EQ(slider.normalizedValue(), 0.0f);
    EXPECT_THAT(changes, testing::ElementsAre(5.0f));
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(SliderTest, TheFillElementFollowsTheValue) {
    UiCanvas& canvas = MakeCanvas(scene);
    // The fixture creates the slider outside any canvas; it is moved under one so that the track
    // and its fill resolve to canvas rects.
    slider.gameObject().transform().SetParent(&canvas.transform());
    UiElement& track = *slider.element();
    track.anchorMin = track.anchorMax = track.pivot = Vec2{0.0f};
    track.sizeDelta = Vec2{400.0f, 40.0f};
    UiElement& fill = CreateUiElement(scene, "Fill", &slider.gameObject());

    slider.SetValue(0.25f);
    // The value is set before the fill is attached, so attaching must apply the current value:
    // 0.25 * 400 = 100. Later changes resize it without another call, to 0.75 * 400 = 300.
    slider.SetFillElement(&fill);
    EXPECT_THAT(fill.CanvasRect(), RectNear(Rect(0, 0, 100, 40)));
    slider.SetValue(0.75f);
    EXPECT_THAT(fill.CanvasRect(), RectNear(Rect(0, 0, 300, 40)));
}

// --- text ---

TEST(UiTextTest, AlphaIsClampedAndLeavesTheColour) {
    Scene scene;
    UiText& text = scene.CreateObject("Label").AddComponent<UiText>();
    text.color = UiColor{0.2f, 0.4f, 0.6f, 1.0f};
    text.SetAlpha(0.5f);
    EXPECT_EQ(text.color, (UiColor{0.2f, 0.4f, 0.6f, 0.5f}));
    text.SetAlpha(2.0f);
    EXPECT_EQ(text.alpha(), 1.0f);
    text.SetAlpha(-1.0f);
    EXPECT_EQ(text.alpha(), 0.0f);
}

// The fractions run from 0 at the left and top to 1 at the right and bottom, the same y-down
// direction that the rects use.
TEST(UiStyleTest, AlignmentFractions) {
    EXPECT_EQ(AlignmentFraction(UiAlignment::UpperLeft), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(AlignmentFraction(UiAlignment::UpperRight), (Vec2{1.0f, 0.0f}));
    EXPECT_EQ(AlignmentFraction(UiAlignment::MiddleCenter), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(AlignmentFraction(UiAlignment::LowerLeft), (Vec2{0.0f, 1.0f}));
    EXPECT_EQ(AlignmentFraction(UiAlignment::LowerRight), (Vec2{1.0f, 1.0f}));
}

}  // namespace
