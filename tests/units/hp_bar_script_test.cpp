/*
 * Checks a health bar with two fill layers, where the front one moves towards a new value at a set
 * speed and the back one follows after a delay. Tests call ChangeValue, step whole frames and
 * compare the fills with the frame count. The later ones cover a speed too high for one frame, a
 * bar switched off, and values outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/ui/ui_image.h"
#include "ui/hp_bar_script.h"
#include "unit_scene.h"

namespace units_test {
namespace {

using platform::UiImage;

// Speed 1 fill per second at 1/32 s frames: 1/32 of the bar per frame; the
// back layer follows after 8 frames.
class HpBar : public UnitScene {
protected:
    HpBar() {
        platform::Scene::Build build(scene());
        platform::GameObject& object = scene().CreateObject("Bar");
        bar = &object.AddComponent<HpBarScript>();
        main = &scene().CreateObject("Main", &object).AddComponent<UiImage>();
        back = &scene().CreateObject("Back", &object).AddComponent<UiImage>();
        // The bar is linked to its layers only after this, yet the tests see 1.0, so preparation
        // runs once the fields below are filled in.
        main->SetFillAmount(0.3f);  // preparation fills both
        bar->mainFill = main;
        bar->addFill = back;
        bar->fillChangingSpeed = 1.0f;
        bar->addFillDelay = 0.25f;
    }

    HpBarScript* bar = nullptr;
    UiImage* main = nullptr;
    UiImage* back = nullptr;
};

// A power of two, so sums of whole steps are exact in binary.
constexpr float kStep = 1.0f / 32.0f;

TEST_F(HpBar, PreparationFillsBothLayers) {
    EXPECT_EQ(main->fillAmount(), 1.0f);
    EXPECT_EQ(back->fillAmount(), 1.0f);
    EXPECT_EQ(bar->currValue(), 1.0f);
}

// The change of 0.01 is smaller than one frame's step of about 0.031, so the bar goes straight to
// the target.
TEST_F(HpBar, ASmallChangeSnapsOnTheNextFrame) {
    Step();
    bar->ChangeValue(0.99f);
    EXPECT_EQ(main->fillAmount(), 1.0f) << "a delay of 0 still waits one frame";
    Step();
    EXPECT_EQ(main->fillAmount(), 0.99f);
    EXPECT_FALSE(bar->IsAnimating(*main));
}

// The drop of 0.5 is 16 steps of 1/32. Counted from the change, the checks fall on frames 1, 7, 8,
// 16, 17 and 24.
TEST_F(HpBar, ALargerChangeMovesAtTheSpeedAndTheBackLayerFollowsLater) {
    Step();
    bar->ChangeValue(0.5f);
    Step();
    EXPECT_FLOAT_EQ(main->fillAmount(), 1.0f - kStep);
    EXPECT_TRUE(bar->IsAnimating(*main));
    Step(6);
    EXPECT_EQ(back->fillAmount(), 1.0f) << "waits its 0.25 s";
    Step();
    EXPECT_FLOAT_EQ(back->fillAmount(), 1.0f - kStep);
    Step(8);  // frame 16: the front reaches the target, then snaps and ends
    EXPECT_FLOAT_EQ(main->fillAmount(), 0.5f);
    EXPECT_TRUE(bar->IsAnimating(*main));
    Step();
    EXPECT_FALSE(bar->IsAnimating(*main));
    Step(7);  // frame 24: the back layer, 8 frames behind
    EXPECT_FLOAT_EQ(back->fillAmount(), 0.5f);
    EXPECT_FALSE(bar->IsAnimating(*back));
}

TEST_F(HpBar, ASecondChangeRetargetsTheRunningRoutine) {
    Step();
    bar->ChangeValue(0.5f);
    Step(2);
    EXPECT_FLOAT_EQ(main->fillAmount(), 1.0f - 2.0f * kStep);
    bar->ChangeValue(1.0f);
    Step();
    // One routine, heading up now: one step, not two.
    EXPECT_FLOAT_EQ(main->fillAmount(), 1.0f - kStep);
    // One step reaches the top, the next frame ends the routine, and one is spare.
    Step(3);
    EXPECT_EQ(main->fillAmount(), 1.0f);
    EXPECT_FALSE(bar->IsAnimating(*main));
}

// At 100 a second one frame could move 3.125, over six times the distance to go, so the step has
// to stop at the target.
TEST_F(HpBar, AFastBarSettlesInsteadOfSwingingRoundTheTarget) {
    bar->fillChangingSpeed = 100.0f;
    Step();
    bar->ChangeValue(0.5f);
    Step(3);
    EXPECT_EQ(main->fillAmount(), 0.5f);
    EXPECT_FALSE(bar->IsAnimating(*main));
}

// Switching the object off ends its routine. The bar has to forget it, or the next change would
// retarget a routine that no longer runs.
TEST_F(HpBar, SwitchedOffMidMoveItCanMoveAgainLater) {
    Step();
    bar->ChangeValue(0.5f);
    Step(2);
    bar->gameObject().SetActive(false);
    EXPECT_FALSE(bar->IsAnimating(*main));
    bar->gameObject().SetActive(true);
    bar->ChangeValue(0.2f);
    Step(3);
    // Two steps were made before the switch and three after it make five, so the fill is below 1 −
    // 4/32 only if it moved again.
    EXPECT_LT(main->fillAmount(), 1.0f - 4.0f * kStep);
}

// No routine runs on an inactive object, so both layers are set directly, without the delay.
TEST_F(HpBar, AnInactiveBarTakesTheValueAtOnce) {
    bar->gameObject().SetActive(false);
    bar->ChangeValue(0.25f);
    EXPECT_EQ(main->fillAmount(), 0.25f);
    EXPECT_EQ(back->fillAmount(), 0.25f);
}

TEST_F(HpBar, ValuesOutsideTheBarAreClampedAndNaNIsRefused) {
    platform::LogCapture log;
    // NaN compares false with both bounds and would slip through a clamp, so it needs a refusal of
    // its own.
    bar->ChangeValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bar->currValue(), 1.0f);
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning, "Health bar [Bar]: fill value NaN refused"));
    bar->ChangeValue(-3.0f);
    EXPECT_EQ(bar->currValue(), 0.0f);
    bar->RestoreDefaultValue();
    EXPECT_EQ(bar->currValue(), 1.0f);
    EXPECT_EQ(main->fillAmount(), 1.0f);
}

}  // namespace
}  // namespace units_test
