// The HUD's timed routines: the level alert and the health-text punch, with
// frames of 1/60 s.

#include <gtest/gtest.h>

#include <string>

#include "common/case_name.h"
#include "hud_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace {

using hud_test::HudTest;
using platform::Vec3;

// The alert's sequence lasts 2.75 s = 165 frames; the routine sees it end in
// the routine phase of a following frame.
constexpr int kAlertFrames = 165;

class Alert : public HudTest {
protected:
    void Play(const char* text) { hud->StartRoutine(hud->PlayAlertTextAnim(text)); }
    float Scale() const { return alert->transform().LocalScale().x; }
    bool Shown() const { return alert->gameObject().activeSelf(); }
};

TEST_F(Alert, PopsInFadesOutAndHidesAfterItsSequence) {
    alert->transform().SetLocalScale(Vec3{1.0f});
    alert->SetAlpha(0.2f);
    Play("Level 2");
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(alert->alpha(), 1.0f);
    EXPECT_EQ(alert->text, "Level 2");
    EXPECT_TRUE(Shown());

    Frames(60);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Frames(40);  // 1.67 s: not fading yet
    EXPECT_EQ(alert->alpha(), 1.0f);
    Frames(35);  // 2.25 s: half way through an ease-in fade
    EXPECT_GT(alert->alpha(), 0.5f);
    EXPECT_LT(alert->alpha(), 1.0f);
    Frames(kAlertFrames - 135 - 2);
    EXPECT_TRUE(Shown());
    Frames(5);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(alert->alpha(), 0.0f);
}

TEST_F(Alert, ASecondAlertRestartsTheTextAndTheFirstStillHidesAtItsEnd) {
    Play("Level 2");
    Frames(30);
    Play("Boss Level");
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(alert->alpha(), 1.0f);
    EXPECT_EQ(alert->text, "Boss Level");
    EXPECT_TRUE(Shown());
    // The new pop is what shows, not the rest of the first one.
    Frames(1);
    EXPECT_LT(Scale(), 0.2f);

    Frames(kAlertFrames - 30 - 1 - 2);
    EXPECT_TRUE(Shown());
    Frames(5);
    EXPECT_FALSE(Shown()) << "the first alert hides the text when its own sequence ends";
    Frames(60);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(alert->text, "Boss Level");
}

TEST_F(Alert, TextDestroyedWhileShowingEndsTheRoutineQuietly) {
    Play("Level 2");
    Frames(30);
    scene().Destroy(alert->gameObject());
    Frames(kAlertFrames);
    // Without a text an alert does nothing.
    Play("Level 3");
    Frames(2);
    EXPECT_FALSE(hud->alertText);
}

TEST_F(Alert, ControllerSwitchedOffHidesARunningAlert) {
    Play("Level 2");
    Frames(30);
    hud->gameObject().SetActive(false);
    EXPECT_FALSE(Shown());
    Frames(kAlertFrames);
    EXPECT_FALSE(Shown());

    hud->gameObject().SetActive(true);
    Play("Level 3");
    EXPECT_TRUE(Shown());
    Frames(kAlertFrames + 3);
    EXPECT_FALSE(Shown());
}

// --- health-text punch ---

constexpr float kRestScale = 1.5f;
// 0.3 s = 18 frames.
constexpr int kPunchFrames = 18;

class HpPunch : public HudTest {
protected:
    HpPunch() { hpText->transform().SetLocalScale(Vec3{kRestScale}); }
    void Punch() { hud->StartRoutine(hud->HpTextPunchEffect()); }
    Vec3 Scale() const { return hpText->transform().LocalScale(); }
};

TEST_F(HpPunch, GoesOutAndReturnsExactlyToItsScale) {
    Punch();
    EXPECT_TRUE(hud->isHpTextPunching());
    Frames(kPunchFrames / 2);
    EXPECT_GT(Scale().x, kRestScale + 0.1f);
    EXPECT_LE(Scale().x, kRestScale + 0.2f + 1e-5f);
    EXPECT_FLOAT_EQ(Scale().y, Scale().x);
    Frames(kPunchFrames / 2 + 2);
    EXPECT_EQ(Scale(), Vec3{kRestScale});
    EXPECT_FALSE(hud->isHpTextPunching());

    // The gate is open again.
    Punch();
    EXPECT_TRUE(hud->isHpTextPunching());
    Frames(3);
    EXPECT_GT(Scale().x, kRestScale);
}

// Damage that arrives while the text punches adds no punch, whenever it
// comes: an overlapping punch would start from a swollen scale and settle there.
class HpPunchDuringPunch : public HpPunch, public testing::WithParamInterface<int> {};

TEST_P(HpPunchDuringPunch, AddsNone) {
    Punch();
    Frames(GetParam());
    Punch();
    Punch();
    Frames(kPunchFrames - GetParam() + 2);
    EXPECT_EQ(Scale(), Vec3{kRestScale});
    EXPECT_FALSE(hud->isHpTextPunching());
    Frames(kPunchFrames);
    EXPECT_EQ(Scale(), Vec3{kRestScale});
}

INSTANTIATE_TEST_SUITE_P(FramesIntoThePunch, HpPunchDuringPunch, testing::Values(0, 1, 9, 17),
                         PrintedName{"frame"});

TEST_F(HpPunch, ControllerSwitchedOffSettlesThePunchAndLaterOnesStillRun) {
    Punch();
    Frames(5);
    hud->gameObject().SetActive(false);
    EXPECT_EQ(Scale(), Vec3{kRestScale});
    EXPECT_FALSE(hud->isHpTextPunching());

    hud->gameObject().SetActive(true);
    Punch();
    EXPECT_TRUE(hud->isHpTextPunching());
    Frames(kPunchFrames + 2);
    EXPECT_EQ(Scale(), Vec3{kRestScale});
    EXPECT_FALSE(hud->isHpTextPunching());
}

TEST_F(HpPunch, TextDestroyedMidPunchOpensTheGate) {
    Punch();
    Frames(5);
    scene().Destroy(hpText->gameObject());
    Frames(2);
    EXPECT_FALSE(hud->isHpTextPunching());
    // No text: nothing to punch.
    Punch();
    EXPECT_FALSE(hud->isHpTextPunching());
}

TEST_F(HpPunch, NumbersStillUpdateDuringAPunch) {
    Punch();
    Frames(3);
    hud->UpdateHpBar(42.0f, 100.0f);
    EXPECT_EQ(hpText->text, "42/100");
    Punch();
    Frames(kPunchFrames);
    EXPECT_EQ(Scale(), Vec3{kRestScale});
}

}  // namespace
