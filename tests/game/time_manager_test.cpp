// The game speed: two real buttons on a screen canvas, clicked through queued
// pointer events, step through the authored factors.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/time_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_text.h"

namespace {

using namespace platform;

// Canvas units equal screen pixels on the reference surface.
constexpr Vec2 kSlowAt{150.0f, 150.0f};
// Both points are button centres: the fixture puts the second button's corner at 350, 50 with
// sides of 200, so 350 + 100 and 50 + 100 give 450, 150. Moving a button in the fixture means
// moving its point here as well, or the clicks miss it.
constexpr Vec2 kIncreaseAt{450.0f, 150.0f};

// Equal anchors add nothing to the size, so sizeDelta is the button's full 200 by 200, and with
// anchors and pivot at zero anchoredPosition is the plain offset of its corner from the parent's
// corner.
UiButton& MakeButton(Scene& scene, const char* name, GameObject& parent, Vec2 topLeft) {
    UiElement& element = CreateUiElement(scene, name, &parent);
    element.anchorMin = Vec2{0.0f};
    element.anchorMax = Vec2{0.0f};
    element.pivot = Vec2{0.0f};
    element.anchoredPosition = topLeft;
    element.sizeDelta = Vec2{200.0f, 200.0f};
    return element.gameObject().AddComponent<UiButton>();
}

class TimeManagerTest : public testing::Test {
protected:
    // The list is a parameter so that a derived fixture can author a shorter one. It moves into
    // the closure, which the engine runs as its scene builder.
    explicit TimeManagerTest(std::vector<int> scales = {1, 2, 3})
        : engine([this, scales = std::move(scales)](Scene& scene) {
              GameObject& canvas =
                  scene.CreateObject("Canvas").AddComponent<UiCanvas>().gameObject();
              UiButton& slow = MakeButton(scene, "Slow", canvas, Vec2{50.0f, 50.0f});
              UiButton& increase = MakeButton(scene, "Increase", canvas, Vec2{350.0f, 50.0f});
              label = &CreateUiElement(scene, "Label", &canvas).gameObject().AddComponent<UiText>();
              // A marker text: finding it later proves that the manager never wrote to the label.
              label->text = "authored";
              // The fields below are set only after AddComponent has returned, so the component's
              // constructor cannot see them and must leave reading them to a later step.
              manager = &scene.CreateObject("TimeManager").AddComponent<TimeManager>();
              manager->slowTimeScaleBtn = slow;
              manager->increaseTimeScaleBtn = increase;
              manager->currentTimeScaleText = label;
              manager->timeScales = scales;
          }),
          driver(engine) {}

    // Press and release land on the same point, and the one frame stepped afterwards is what lets
    // the scene handle them. Without it the expectations would look at the state before the click.
    void Click(Vec2 at) {
        engine.scene().input().Queue(PointerEvent{PointerPhase::Pressed, at});
        engine.scene().input().Queue(PointerEvent{PointerPhase::Released, at});
        driver.StepFrames(1);
    }

    // Declared before the engine: its builder fills them in, and the capture
    // must see what creation logs.
    LogCapture log;
    // If the engine came first, this initialiser would run after the builder and wipe the pointer
    // it had stored.
    UiText* label = nullptr;
    TimeManager* manager = nullptr;
    Engine engine;
    HeadlessDriver driver;
};

TEST_F(TimeManagerTest, CreationShowsTheFirstFactorAndLeavesTheScale) {
    EXPECT_EQ(label->text, "1x");
    EXPECT_EQ(manager->currentTimeScaleIndex(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Three entries are enough, so nothing is reported; the shorter lists further down do get an
    // error.
    EXPECT_FALSE(log.ContainsFragment(LogLevel::Error, "timeScales"));
}

// One click and what must hold right after it. The steps build on each other, so their order
// matters.
struct ClickStep {
    bool increase;
    float scale;
    const char* label;
};

TEST_F(TimeManagerTest, ButtonsStepThroughTheFactorsAndStopAtTheEnds) {
    const std::vector<ClickStep> steps = {
        {true, 2.0f, "2x"},  {true, 3.0f, "3x"},  {true, 3.0f, "3x"},   // nothing past the top
        {false, 2.0f, "2x"}, {false, 1.0f, "1x"}, {false, 1.0f, "1x"},  // nor below the bottom
        {true, 2.0f, "2x"},  // and the buttons still work after hitting an end
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Adds the step's index to a failure, since all steps share the same two expectations.
        SCOPED_TRACE(i);
        Click(steps[i].increase ? kIncreaseAt : kSlowAt);
        EXPECT_EQ(Time::timeScale(), steps[i].scale);
        EXPECT_EQ(label->text, steps[i].label);
    }
}

TEST_F(TimeManagerTest, TheFactorScalesGameTime) {
    Click(kIncreaseAt);
    Click(kIncreaseAt);
    const double before = Time::time();
    driver.StepFrames(60);
    // 60 frames of 1/60 s make one real second, which factor 3 turns into 3.0 s of game time. The
    // tolerance absorbs the rounding of 60 additions.
    EXPECT_NEAR(Time::time() - before, 3.0, 1e-9);
}

TEST_F(TimeManagerTest, OnlyTheFirstThreeEntriesAreReachable) {
    manager->timeScales = {1, 2, 3, 4, 5};
    // Five steps from index 0 would pass the end of the list. The climb has to stop at index 2,
    // whose entry is 3, although 4 and 5 follow it.
    for (int i = 0; i < 5; ++i) manager->ChangeTimeScale(1);
    EXPECT_EQ(manager->currentTimeScaleIndex(), manager->CurrentMaxIndex());
    EXPECT_EQ(Time::timeScale(), 3.0f);
    EXPECT_EQ(label->text, "3x");
}

TEST_F(TimeManagerTest, DestroyedManagerIgnoresLaterClicks) {
    engine.scene().Destroy(manager->gameObject());
    Click(kIncreaseAt);
    // The scale is still the one from creation; a handler left on the button would have made it 2.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A list authored shorter than three entries.
struct ShortListCase {
    const char* name;
    std::vector<int> scales;
    float topScale;
    const char* topLabel;
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the
// struct's raw bytes.
void PrintTo(const ShortListCase& c, std::ostream* os) { *os << c.name; }

class ShortTimeScales : public TimeManagerTest, public testing::WithParamInterface<ShortListCase> {
protected:
    // GetParam is static and its value is set before the fixture is built, so it can be used here,
    // ahead of the base class.
    ShortTimeScales() : TimeManagerTest(GetParam().scales) {}
};

TEST_P(ShortTimeScales, NeverStepsPastTheListAndReportsItOnce) {
    const ShortListCase& c = GetParam();
    for (int i = 0; i < 4; ++i) Click(kIncreaseAt);
    // For the empty list the size is 0, and the max turns the bound into 1, so the index must be
    // 0. For two entries it must stay below 2.
    EXPECT_LT(manager->currentTimeScaleIndex(),
              std::max<int>(1, static_cast<int>(c.scales.size())));
    EXPECT_EQ(Time::timeScale(), c.topScale);
    EXPECT_EQ(label->text, c.topLabel);
    for (int i = 0; i < 4; ++i) Click(kSlowAt);
    EXPECT_EQ(manager->currentTimeScaleIndex(), 0);

    const std::string line = "TimeManager: timeScales holds " + std::to_string(c.scales.size()) +
                             " entries, it needs at least 3";
    int errors = 0;
    // Each comparison adds 0 or 1. Errors from the whole run are counted, so a report repeated on
    // every click would give more than one.
    for (const LogRecord& record : log.Lines()) errors += record.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, line));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortTimeScales,
                         testing::Values(ShortListCase{"two", {1, 2}, 2.0f, "2x"},
                                         ShortListCase{"one", {1}, 1.0f, "1x"},
                                         ShortListCase{"empty", {}, 1.0f, "authored"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
