// The HUD's health display, level bar, upgrade-block toggle and its single
// instance.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hud_fixture.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween_system.h"
#include "units/abstract_unit.h"

namespace {

using hud_test::HudTest;

// The least of a unit: health and nothing to fight with.
class StandInUnit final : public AbstractUnit {
public:
    void SetupParameters() override {}
    void BeginFight(IAttackable&) override {}
    void OnDeath() override {}
    float GetAttackSpeed() override { return 0.0f; }
};

// --- single instance ---

TEST_F(HudTest, ASecondControllerDestroysItsOwnObject) {
    platform::GameObject& second = scene().CreateObject("SecondHud");
    // The duplicate is settled inside AddComponent: its object is destroyed before any frame runs,
    // and the first controller stays the instance.
    second.AddComponent<GameUIController>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(GameUIController::instance, hud);

    scene().Destroy(hud->gameObject());
    EXPECT_EQ(GameUIController::instance, nullptr);
}

// --- health ---

struct HpCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    float hp;
    float initialHp;
    const char* text;
    // Expected hp / initialHp, held at 0 for health below zero and for an initialHp of 0.
    float fill;
};

void PrintTo(const HpCase& c, std::ostream* os) { *os << c.name; }

class HpBar : public HudTest, public testing::WithParamInterface<HpCase> {};

TEST_P(HpBar, ShowsTheFractionAndWholeNumbers) {
    const HpCase c = GetParam();
    hud->UpdateHpBar(c.hp, c.initialHp);
    // The sign matters too: -0.4 rounds to 0 and must not appear as -0.
    EXPECT_EQ(hpText->text, c.text);
    EXPECT_FLOAT_EQ(hpFill->fillAmount(), c.fill);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HpBar,
    testing::Values(HpCase{"full", 100.0f, 100.0f, "100/100", 1.0f},
                    // Rounded up in the text, while the bar shows the sliver lost.
                    HpCase{"almost_full", 99.5f, 100.0f, "100/100", 0.995f},
                    // Half away from zero, never half to even.
                    HpCase{"half_up_from_even", 50.5f, 100.0f, "51/100", 0.505f},
                    HpCase{"half_up_from_odd", 2.5f, 10.0f, "3/10", 0.25f},
                    HpCase{"below_half", 49.49f, 100.0f, "49/100", 0.4949f},
                    HpCase{"no_grouping", 1234567.0f, 2000000.0f, "1234567/2000000", 0.6172835f},
                    HpCase{"sliver_below_zero", -0.4f, 100.0f, "0/100", 0.0f},
                    HpCase{"dead", 0.0f, 100.0f, "0/100", 0.0f},
                    HpCase{"no_initial_health", 5.0f, 0.0f, "5/0", 0.0f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(HudTest, ShowsTheGivenUnitsHealth) {
    StandInUnit& unit = scene().CreateObject("Unit").AddComponent<StandInUnit>();
    unit.initialHp = 120.0f;
    unit.hp = 90.4f;
    hud->UpdateHpBar(unit);
    EXPECT_EQ(hpText->text, "90/120");
    // The bar uses the unrounded health: 90.4 / 120 is about 0.753, while 90 / 120 would give
    // 0.75.
    EXPECT_FLOAT_EQ(hpFill->fillAmount(), 90.4f / 120.0f);
}

TEST_F(HudTest, HealthChangesApplyAtOnce) {
    hud->UpdateHpBar(40.0f, 80.0f);
    EXPECT_FLOAT_EQ(hpFill->fillAmount(), 0.5f);
    // The same value before and after a frame shows that no animation moves the bar towards it.
    Frames(1);
    EXPECT_FLOAT_EQ(hpFill->fillAmount(), 0.5f);
}

// --- level bar ---

struct LvlBarCase {
    const char* name;
    // Length of the level in seconds; the bar fills in 99% of it.
    float duration;
};

void PrintTo(const LvlBarCase& c, std::ostream* os) { *os << c.name; }

class LvlBar : public HudTest, public testing::WithParamInterface<LvlBarCase> {
protected:
    // Frames of 1/60 s until 99% of the level has passed.
    int FillFrames() const {
        // For 10 s this is 10 * 0.99 * 60 = 594 frames, for 3 s it is 178.2, rounded to 178.
        // Rounding keeps a float product just under 594 from being cut to 593.
        return static_cast<int>(std::lround(GetParam().duration * 0.99f * 60.0f));
    }
    // The bar's value after that many frames of a linear fill.
    float Expected(int frames) const {
        // Time passed over the length of the fill: 297 frames are 4.95 s, half of the 9.9 s that a
        // 10 s level takes. Holds only up to the end of the fill, as the result is not limited to
        // 1.
        return static_cast<float>(frames) / 60.0f / (GetParam().duration * 0.99f);
    }
};

TEST_P(LvlBar, FillsLinearlyToFullAt99PercentAndStaysFull) {
    levels->currLevel = 4;
    // Stands for a value left from before, so the check for 0 below proves that the call resets
    // the bar.
    slider->SetValue(0.6f);
    hud->SetupLvlBar(GetParam().duration);
    EXPECT_EQ(currentLevel->text, "4");
    EXPECT_EQ(nextLevel->text, "5");
    EXPECT_EQ(slider->value(), 0.0f);

    const int fill = FillFrames();
    Frames(fill / 2);
    EXPECT_NEAR(slider->value(), Expected(fill / 2), 1e-4f);
    // Stops two frames short of the end: for 594 that is 297 + 295 = 592, still below full.
    Frames(fill / 2 - 2);
    EXPECT_LT(slider->value(), 1.0f);
    // The subtraction makes up the frame that halving drops from an odd count; the 3 then carries
    // 592 to 595, one past the end.
    Frames(fill - 2 * (fill / 2) + 3);
    EXPECT_EQ(slider->value(), 1.0f);
    // Until the level timer has run out and well beyond.
    Frames(fill);
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_P(LvlBar, ANewCallRestartsFromZero) {
    levels->currLevel = 1;
    hud->SetupLvlBar(GetParam().duration);
    const int fill = FillFrames();
    Frames(fill / 2);
    levels->currLevel = 2;
    hud->SetupLvlBar(GetParam().duration);
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(currentLevel->text, "2");
    EXPECT_EQ(nextLevel->text, "3");
    // The first fill is dropped, not left to fight the second for the value.
    EXPECT_EQ(scene().Service<platform::TweenSystem>().PlayingCount(), 1u);

    // Past the end of the first fill, the bar follows only the second.
    Frames(fill / 2 + 5);
    // At 10 s the second fill is 302 frames in and reads about 0.508, while the first, started 297
    // frames earlier, would have been full by now.
    EXPECT_NEAR(slider->value(), Expected(fill / 2 + 5), 1e-4f);
    Frames(fill);
    EXPECT_EQ(slider->value(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Durations, LvlBar,
                         testing::Values(LvlBarCase{"ten_seconds", 10.0f},
                                         LvlBarCase{"three_seconds", 3.0f},
                                         LvlBarCase{"one_minute", 60.0f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(HudTest, LvlBarGivenALevelShowsItAndTheNext) {
    hud->SetupLvlBar(5.0f, 19);
    EXPECT_EQ(currentLevel->text, "19");
    EXPECT_EQ(nextLevel->text, "20");
}

TEST_F(HudTest, LvlBarWithoutDurationIsFullOnTheNextFrame) {
    hud->SetupLvlBar(0.0f);
    EXPECT_EQ(slider->value(), 0.0f);
    // A zero length still starts at 0 and jumps to full in the first frame stepped.
    Frames(1);
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(HudTest, LvlBarWhoseSliderIsGoneStillShowsTheLevels) {
    levels->currLevel = 3;
    scene().Destroy(slider->gameObject());
    hud->SetupLvlBar(10.0f);
    EXPECT_EQ(currentLevel->text, "3");
    EXPECT_EQ(nextLevel->text, "4");
    // Runs frames in which a fill would write to the slider, to show that its absence does no
    // harm.
    Frames(2);
}

// --- upgrade block ---

class UpgradesToggle : public HudTest {
protected:
    // The refreshes one currency change triggers.
    int RefreshesPerCurrencyChange() {
        // Taken as a difference, so refreshes from earlier rounds or from opening do not count.
        const int before = hud->upgradesRefreshes();
        game->currencyEarned.Invoke(CurrencyType::Exp, true);
        return hud->upgradesRefreshes() - before;
    }
};

TEST_F(UpgradesToggle, StartsClosedWithoutListener) {
    EXPECT_FALSE(hud->isUpgradesOpen());
    EXPECT_FALSE(game->currencyEarned.HasListeners());
    EXPECT_EQ(RefreshesPerCurrencyChange(), 0);
}

TEST_F(UpgradesToggle, OpenKeepsOneListenerAndClosedNone) {
    // Repeated because a listener left behind by closing would show only later, as two refreshes
    // for one change.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        hud->ChangeUpgradesOpening();
        EXPECT_TRUE(hud->isUpgradesOpen());
        EXPECT_TRUE(block->GetBool("IsOpen"));
        EXPECT_EQ(RefreshesPerCurrencyChange(), 1);

        hud->ChangeUpgradesOpening();
        EXPECT_FALSE(hud->isUpgradesOpen());
        EXPECT_FALSE(block->GetBool("IsOpen"));
        EXPECT_FALSE(game->currencyEarned.HasListeners());
        EXPECT_EQ(RefreshesPerCurrencyChange(), 0);
    }
}

TEST_F(UpgradesToggle, TheBlockAnimatorFollowsTheState) {
    hud->ChangeUpgradesOpening();
    // The IsOpen flag is set at once, but the animator is given a frame to change state.
    Frames(1);
    EXPECT_TRUE(block->IsInState("Open"));
    hud->ChangeUpgradesOpening();
    Frames(1);
    EXPECT_TRUE(block->IsInState("Closed"));
}

TEST_F(UpgradesToggle, ListenerGoesWithTheController) {
    hud->ChangeUpgradesOpening();
    scene().Destroy(hud->gameObject());
    EXPECT_FALSE(game->currencyEarned.HasListeners());
    // Must not reach the destroyed controller.
    game->currencyEarned.Invoke(CurrencyType::Gold, true);
    Frames(1);
}

TEST_F(UpgradesToggle, WithoutAnimatorStillToggles) {
    scene().Destroy(block->gameObject());
    hud->ChangeUpgradesOpening();
    // The open state does not depend on the animator, so opening and its listener work without
    // one.
    EXPECT_TRUE(hud->isUpgradesOpen());
    EXPECT_EQ(RefreshesPerCurrencyChange(), 1);
}

}  // namespace
