// Clicks through queued pointer events and stepped frames, and the lookups
// scripts use to reach buttons.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/time/headless_driver.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "ui_test_support.h"

namespace {

using namespace platform;
using ui_test::MakeCanvas;
using ui_test::MakeElement;
using ui_test::Rect;

// The rectangle is relative to the parent, so a button placed under another element moves with it.
UiButton& MakeButton(Scene& scene, std::string name, GameObject& parent, UiRect rect) {
    return MakeElement(scene, std::move(name), parent, rect).gameObject().AddComponent<UiButton>();
}

// Built by the engine's scene builder:
//   canvas
//     Under  (0, 0) 400 x 400      a button beneath Over
//     Over   (100, 100) 200 x 200  a button with a label child
//       Label (0, 0) 200 x 50
//     Other  (500, 0) 200 x 200    a separate button
// Points: kOverLabel (150, 120), kOverOnly (150, 250), kUnderOnly (50, 50),
// kOther (600, 100), kNothing (900, 900).
constexpr Vec2 kOverLabel{150.0f, 120.0f};
// Over spans 100 to 300 both ways and its label ends at y 150, so this point misses the label. It
// also lies inside Under, which makes it a test of which button is on top.
constexpr Vec2 kOverOnly{150.0f, 250.0f};
// Left of and above Over, so Under is hit directly.
constexpr Vec2 kUnderOnly{50.0f, 50.0f};
constexpr Vec2 kOther{600.0f, 100.0f};
constexpr Vec2 kNothing{900.0f, 900.0f};

class ClickTest : public testing::Test {
protected:
    // The UI is built while the engine is constructed. Listeners are added in the body, once
    // clicks exists, and each records its button's name. They capture this, so the fixture must
    // outlive the engine's scene, which it does by owning the engine.
    ClickTest()
        : engine([](Scene& scene) {
              UiCanvas& canvas = MakeCanvas(scene);
              MakeButton(scene, "Under", canvas.gameObject(), Rect(0, 0, 400, 400));
              UiButton& over =
                  MakeButton(scene, "Over", canvas.gameObject(), Rect(100, 100, 200, 200));
              MakeElement(scene, "Label", over.gameObject(), Rect(0, 0, 200, 50))
                  .gameObject()
                  .AddComponent<UiText>()
                  .text = "Play";
              MakeButton(scene, "Other", canvas.gameObject(), Rect(500, 0, 200, 200));
          }),
          driver(engine) {
        for (const char* name : {"Under", "Over", "Other"}) {
            UiButton* button = FindButton(scene(), name);
            EXPECT_NE(button, nullptr) << name;
            if (button) button->onClick.Add([this, name] { clicks.push_back(name); });
        }
    }

    Scene& scene() { return engine.scene(); }
    // Dereferences the lookup unchecked, so the name must belong to a button still in the scene.
    UiButton& button(const char* name) { return *FindButton(scene(), name); }
    // Only queues the event; buttons react when the driver steps the next frame.
    void Queue(PointerPhase phase, Vec2 at) { scene().input().Queue(PointerEvent{phase, at}); }
    // Press and release at the given points within one frame.
    void Tap(Vec2 pressAt, Vec2 releaseAt) {
        Queue(PointerPhase::Pressed, pressAt);
        Queue(PointerPhase::Released, releaseAt);
        driver.StepFrames(1);
    }

    // Declared before driver, which is constructed from it.
    Engine engine;
    HeadlessDriver driver;
    // Names in click order, so tests can check the sequence as well as the number of clicks.
    std::vector<std::string> clicks;
};

TEST_F(ClickTest, PressAndReleaseOnOneButtonClicksItOnce) {
    Tap(kOverOnly, kOverOnly);
    EXPECT_THAT(clicks, testing::ElementsAre("Over"));
    // Frames without new events must not repeat the click.
    driver.StepFrames(3);
    EXPECT_THAT(clicks, testing::ElementsAre("Over"));
}

TEST_F(ClickTest, TheClickComesWithTheReleaseFrame) {
    Queue(PointerPhase::Pressed, kOther);
    driver.StepFrames(1);
    // The system remembers the pressed button between frames; the release is later compared with
    // it.
    EXPECT_EQ(scene().FindService<UiSystem>()->pressedButton(), &button("Other"));
    // Moves to (610, 110), still inside Other. Neither the movement nor the frames spent holding
    // may produce a click.
    Queue(PointerPhase::Moved, kOther + Vec2{10.0f, 10.0f});
    driver.StepFrames(5);
    EXPECT_TRUE(clicks.empty());
    Queue(PointerPhase::Released, kOther);
    driver.StepFrames(1);
    EXPECT_THAT(clicks, testing::ElementsAre("Other"));
    EXPECT_EQ(scene().FindService<UiSystem>()->pressedButton(), nullptr);
}

TEST_F(ClickTest, ALabelOnAButtonClicksTheButton) {
    // The topmost element here is the label, which has no button, so the press has to find the one
    // on its parent.
    Tap(kOverLabel, kOverLabel);
    EXPECT_THAT(clicks, testing::ElementsAre("Over"));
}

TEST_F(ClickTest, OnlyTheTopmostButtonClicks) {
    Tap(kOverOnly, kOverOnly);
    Tap(kUnderOnly, kUnderOnly);
    // The first tap lies in both buttons. Had it reached Under as well, there would be three
    // entries.
    EXPECT_THAT(clicks, testing::ElementsAre("Over", "Under"));
}

// A press and a release that do not land on the same button, including cases where one of them
// hits no button at all.
struct MismatchCase {
    std::string name;
    Vec2 pressAt;
    Vec2 releaseAt;
};

void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.name; }

class ClickMismatchTest : public ClickTest, public testing::WithParamInterface<MismatchCase> {};

TEST_P(ClickMismatchTest, ClicksNothing) {
    Tap(GetParam().pressAt, GetParam().releaseAt);
    EXPECT_TRUE(clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickMismatchTest,
    testing::Values(MismatchCase{"PressOnOneReleaseOnAnother", kOther, kOverOnly},
                    MismatchCase{"PressOnTopReleaseOnTheOneBelow", kOverOnly, kUnderOnly},
                    MismatchCase{"PressOnButtonReleaseOutside", kOther, kNothing},
                    MismatchCase{"PressOutsideReleaseOnButton", kNothing, kOther}),
    [](const testing::TestParamInfo<MismatchCase>& paramInfo) { return paramInfo.param.name; });

TEST_F(ClickTest, AReleaseWithoutAPressClicksNothing) {
    // Nothing was pressed before, so hitting a button with the release alone is not enough.
    Queue(PointerPhase::Released, kOther);
    driver.StepFrames(1);
    EXPECT_TRUE(clicks.empty());
}

// One way to make a button unclickable, applied after the scene is built.
struct DisableCase {
    std::string name;
    std::function<void(UiButton&)> disable;
};

void PrintTo(const DisableCase& c, std::ostream* os) { *os << c.name; }

class DisabledButtonTest : public ClickTest, public testing::WithParamInterface<DisableCase> {};

// A button that cannot be clicked does not click and still covers the button under it.
TEST_P(DisabledButtonTest, EatsNoClickAndBlocksWhatIsUnder) {
    UiButton& over = button("Over");
    GetParam().disable(over);
    EXPECT_FALSE(over.IsInteractable());
    Tap(kOverOnly, kOverOnly);
    // A press on the label leads to the same disabled button and must not fall through to Under
    // either.
    Tap(kOverLabel, kOverLabel);
    EXPECT_TRUE(clicks.empty());
    // Elsewhere the button under it still works.
    Tap(kUnderOnly, kUnderOnly);
    EXPECT_THAT(clicks, testing::ElementsAre("Under"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DisabledButtonTest,
    testing::Values(DisableCase{"NotInteractable", [](UiButton& b) { b.interactable = false; }},
                    DisableCase{"ComponentDisabled", [](UiButton& b) { b.SetEnabled(false); }},
                    DisableCase{"GroupNotInteractable",
                                [](UiButton& b) {
                                    // The group sits on the button's own object, so the button is
                                    // switched off through the group while its own flag stays
                                    // true.
                                    b.gameObject().AddComponent<UiCanvasGroup>().interactable =
                                        false;
                                }}),
    [](const testing::TestParamInfo<DisableCase>& paramInfo) { return paramInfo.param.name; });

TEST_F(ClickTest, ButtonDisabledBetweenPressAndReleaseDoesNotClick) {
    Queue(PointerPhase::Pressed, kOther);
    driver.StepFrames(1);
    // The press was valid, so this shows that the state is looked at again on release.
    button("Other").interactable = false;
    Queue(PointerPhase::Released, kOther);
    driver.StepFrames(1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ClickTest, ButtonEnabledAfterThePressDoesNotClick) {
    button("Other").interactable = false;
    Queue(PointerPhase::Pressed, kOther);
    driver.StepFrames(1);
    // The counterpart: a press on a disabled button is not remembered, so enabling it before the
    // release comes too late.
    button("Other").interactable = true;
    Queue(PointerPhase::Released, kOther);
    driver.StepFrames(1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ClickTest, ButtonDestroyedWhileHeldClicksNothing) {
    Queue(PointerPhase::Pressed, kOther);
    driver.StepFrames(1);
    // The button goes while it is held, so the release must cope with a pressed button that no
    // longer exists.
    scene().Destroy(button("Other").gameObject());
    Queue(PointerPhase::Released, kOther);
    driver.StepFrames(1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ClickTest, AListenerMayDestroyTheCanvas) {
    // Added after the fixture's own listener, so the click is recorded before the canvas goes. The
    // canvas takes the button with it while its listeners are still being run.
    button("Other").onClick.Add([this] { scene().Destroy(*scene().FindObject("Canvas")); });
    Tap(kOther, kOther);
    EXPECT_THAT(clicks, testing::ElementsAre("Other"));
    EXPECT_EQ(FindButton(scene(), "Other"), nullptr);
    // The same point now hits nothing, so the list stays at one entry.
    Tap(kOther, kOther);
    EXPECT_THAT(clicks, testing::ElementsAre("Other"));
}

TEST_F(ClickTest, SeveralTapsInOneFrameEachClick) {
    Queue(PointerPhase::Pressed, kOther);
    Queue(PointerPhase::Released, kOther);
    Queue(PointerPhase::Pressed, kOverOnly);
    Queue(PointerPhase::Released, kOverOnly);
    // The four events are handled in queue order, one pair after the other. Keeping only the
    // frame's last state would lose the first click.
    driver.StepFrames(1);
    EXPECT_THAT(clicks, testing::ElementsAre("Other", "Over"));
}

TEST_F(ClickTest, TheSurfaceSizeReachesEveryCanvasAndLaterOnes) {
    UiSystem& ui = scene().Service<UiSystem>();
    ui.SetSurfaceSize(540, 960);  // scale 0.5
    // Scaling turns (600, 100) into (300, 50). At full scale that point would lie in Under, so a
    // click on Other proves the new scale is used for hits.
    Tap(kOther * 0.5f, kOther * 0.5f);
    EXPECT_THAT(clicks, testing::ElementsAre("Other"));

    UiCanvas& later = MakeCanvas(scene(), "Later");
    // The size was set before this canvas existed, so it must be handed on when the canvas joins.
    EXPECT_EQ(later.surfaceSize(), (Vec2{540.0f, 960.0f}));
    // A canvas given its own size before it joined keeps it.
    GameObject* own = nullptr;
    {
        // The scope keeps the canvas from joining until it closes, which leaves room to set a size
        // first.
        Scene::Build build(scene());
        own = &scene().CreateObject("Own");
        own->AddComponent<UiCanvas>().SetSurfaceSize(720, 1280);
    }
    // Read after the scope has closed, when the canvas has joined and could have been given the
    // system's 540 x 960.
    EXPECT_EQ(own->GetComponent<UiCanvas>()->surfaceSize(), (Vec2{720.0f, 1280.0f}));
}

// --- lookups ---

TEST_F(ClickTest, FindsElementsByNameIncludingInactiveOnes) {
    UiElement* label = FindElement(scene(), "Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject().name(), "Label");
    EXPECT_NE(FindUi<UiText>(scene(), "Label"), nullptr);
    // The name matches but the component is missing, which gives null just like an unknown name.
    EXPECT_EQ(FindUi<UiSlider>(scene(), "Label"), nullptr);
    EXPECT_EQ(FindButton(scene(), "Label"), nullptr);
    EXPECT_EQ(FindButton(scene(), "Missing"), nullptr);
    EXPECT_NE(FindElement(scene(), "Canvas"), nullptr);

    // Switching off Over makes its child Label inactive too, and the lookup must still return it.
    button("Over").gameObject().SetActive(false);
    EXPECT_NE(FindElement(scene(), "Label"), nullptr);
}

TEST_F(ClickTest, FindsTheFirstElementOfThatNameWithTheComponent) {
    // A plain element named like a button in an earlier canvas does not hide it.
    UiCanvas& second = MakeCanvas(scene(), "Second");
    UiButton& late = MakeButton(scene(), "Late", second.gameObject(), Rect(0, 0, 10, 10));
    // Sits in the first canvas and has no button. The button lookup has to go past it, while the
    // plain element lookup takes it as its first match.
    MakeElement(scene(), "Late", *scene().FindObject("Canvas"), Rect(0, 0, 10, 10));
    EXPECT_EQ(FindButton(scene(), "Late"), &late);
    EXPECT_NE(FindElement(scene(), "Late"), late.element());
}

TEST(UiFindTest, ASceneWithoutUiFindsNothing) {
    Scene scene;
    scene.CreateObject("PlayButton");
    // The object exists under this name but is no UI element, so both lookups return null.
    EXPECT_EQ(FindButton(scene, "PlayButton"), nullptr);
    EXPECT_EQ(FindElement(scene, "PlayButton"), nullptr);
}

}  // namespace
