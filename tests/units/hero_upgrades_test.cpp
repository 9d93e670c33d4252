/*
 * Checks what buying an upgrade does to the hero: what it costs, which numbers change at once, and
 * what is left to smoothing or regeneration. The fixture sets a permanent damage level, starts a
 * run and hands out both currencies. The tests then call MakeUpgrade, with false for a run
 * purchase paid in experience and true for a permanent one paid in gold. The last test uses the
 * plain scene and goes through the game's own level start instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/game_manager.h"
#include "hero_scene.h"
#include "platform/core/game_object.h"
#include "platform/render_state/sprite_renderer.h"
#include "progression/upgrades_manager.h"
#include "units/zuva_controller.h"
#include "units/zuva_vehicle_controller.h"

namespace hero_test {
namespace {

using platform::Vec3;

class HeroUpgrades : public HeroScene {
protected:
    void SetUp() override {
        // Has to be added before Start, which builds the catalogue and the run entries from rows.
        rows.push_back({UpgradeType::ExperiencePerEnemy, 3.0f, 1.0f, 5.0f});
        Start();
        // Has to come before StartRun, where the hero's damage is worked out. Set later, it would
        // leave him at 10 instead of 14.
        SetLevel(UpgradeType::Damage, true, 3);  // permanent level P = 3
        StartRun();
        fixture.game().AddCurrency(CurrencyType::Exp, 100.0);
        fixture.game().AddCurrency(CurrencyType::Gold, 1000.0);
    }
    double Exp() const { return fixture.game().GetCurrencyAmount(CurrencyType::Exp); }
    double Gold() const { return fixture.game().GetCurrencyAmount(CurrencyType::Gold); }
    int RunLevel(UpgradeType type) const {
        return UpgradesManager::GetUpgradeEntity(type, *fixture.core().levelUpgradesData)
            ->upgradeLevel;
    }
};

// The value follows the combined level, 3 + 2 − 1 = 4 after the purchase, so 10 + 2 × 3 = 16. The
// cost follows the run level alone, so it is 5 and not the 7 that level 3 would ask.
TEST_F(HeroUpgrades, ARunDamagePurchaseChargesTheFirstLevelAndRaisesDamageToLevelPPlusOne) {
    EXPECT_FLOAT_EQ(hero().damage, 14.0f);  // 10 + 2 × (3 − 1)
    const double exp = Exp();
    const double gold = Gold();
    fixture.upgrades().MakeUpgrade(UpgradeType::Damage, false);
    EXPECT_DOUBLE_EQ(Exp(), exp - 5.0);  // the run cost at run level 1
    EXPECT_EQ(RunLevel(UpgradeType::Damage), 2);
    EXPECT_FLOAT_EQ(hero().damage, 16.0f);  // level P + 1 = 4
    EXPECT_DOUBLE_EQ(Gold(), gold);
}

// The vehicle is not turned, so the hero stands at (2.5, 1, 6) in the world. The effect takes his
// x and z but y = 0.
TEST_F(HeroUpgrades, TheLevelUpEffectShowsOnTheGroundUnderTheHeroAndRidesAlong) {
    vehicle().transform().SetPosition(Vec3{2.0f, 0.75f, 5.0f});
    hero().transform().SetLocalPosition(Vec3{0.5f, 0.25f, 1.0f});
    fixture.upgrades().MakeUpgrade(UpgradeType::ExperiencePerEnemy, false);
    ASSERT_EQ(FreeCount(ObjectType::ZuvaLevelUp), 1u);
    platform::GameObject* effect = nullptr;
    // The effect has left its pool's container for the vehicle, so InUse would not find it.
    for (platform::Transform* child : vehicle().transform().children()) {
        if (child->gameObject().name() == "ZuvaLevelUp") effect = &child->gameObject();
    }
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().Position(), (Vec3{2.5f, 0.0f, 6.0f}));
    BeginLevel();
    Step(16);
    // The gap along z is still 6 − 5 = 1 after half a second of driving, so the effect moves with
    // the vehicle.
    EXPECT_NEAR(effect->transform().Position().z - vehicle().transform().Position().z, 1.0f, 1e-4f);
}

// One run purchase and the hero's state straight after it, before another frame runs.
struct PurchaseCase {
    const char* name;
    UpgradeType type;
    float damage;
    float initialHp;
    float regeneration;
    float hp;
    bool smoothsRange;
    bool regenerates;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const PurchaseCase& c, std::ostream* out) { *out << c.name; }

class RunPurchase : public HeroUpgrades, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(RunPurchase, AppliesToTheHeroAtOnceWhereItShould) {
    const PurchaseCase& c = GetParam();
    Step();  // the set-up's smoothing is over
    ASSERT_FALSE(hero().isUpdateAttackRange());
    fixture.upgrades().MakeUpgrade(c.type, false);
    EXPECT_FLOAT_EQ(hero().damage, c.damage);
    EXPECT_FLOAT_EQ(hero().initialHp, c.initialHp);
    EXPECT_FLOAT_EQ(hero().hpRegeneratingSpeed, c.regeneration);
    // Health is reached by regeneration (whose first step runs at once), not set.
    EXPECT_FLOAT_EQ(hero().hp, c.hp);
    EXPECT_EQ(hero().isUpdateAttackRange(), c.smoothsRange);
    EXPECT_EQ(hero().isRegeneratingHp(), c.regenerates);
    // One of the two pooled effects is taken for each kind bought here, even ExperiencePerEnemy,
    // which changes none of the numbers above.
    EXPECT_EQ(FreeCount(ObjectType::ZuvaLevelUp), 1u);
}

// The hero starts from damage 14, health 100 and a rate of 2. Buying Health raises the maximum to
// 110, and one frame of regeneration adds 2 × 1/32 = 0.0625.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunPurchase,
    ::testing::Values(
        PurchaseCase{"Damage", UpgradeType::Damage, 16.0f, 100.0f, 2.0f, 100.0f, false, false},
        PurchaseCase{"AttackRange", UpgradeType::AttackRange, 14.0f, 100.0f, 2.0f, 100.0f, true,
                     false},
        PurchaseCase{"Health", UpgradeType::Health, 14.0f, 110.0f, 2.0f, 100.0625f, false, true},
        // At full health the new rate has nothing to do.
        PurchaseCase{"HealthRegeneration", UpgradeType::HealthRegeneration, 14.0f, 100.0f, 2.5f,
                     100.0f, false, false},
        PurchaseCase{"ExperiencePerEnemy", UpgradeType::ExperiencePerEnemy, 14.0f, 100.0f, 2.0f,
                     100.0f, false, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(HeroUpgrades, ARunHealthPurchaseRegeneratesUpToTheNewMaximumExactly) {
    fixture.upgrades().MakeUpgrade(UpgradeType::Health, false);
    EXPECT_FLOAT_EQ(hero().initialHp, 110.0f);
    // 10 more at 2 per second.
    Step(32 * 4);
    // Four seconds at 2 a second bring about 8 of the 10 missing points, so health is near 108.
    EXPECT_LT(hero().hp, 110.0f);
    EXPECT_GT(hero().hp, 107.0f);
    Step(32 * 2);
    // The comparison is exact because the last step is cut off at the maximum. Five seconds would
    // do, and six have passed.
    EXPECT_EQ(hero().hp, 110.0f);
    EXPECT_FALSE(hero().isRegeneratingHp());
}

TEST_F(HeroUpgrades, APermanentPurchaseTouchesNoHero) {
    // Lets the set-up's range smoothing finish, or the last check would see it still running.
    Step();
    const double exp = Exp();
    const double gold = Gold();
    fixture.upgrades().MakeUpgrade(UpgradeType::Damage, true);
    EXPECT_DOUBLE_EQ(Gold(), gold - 200.0);  // the gold cost at P = 3: 100 + 50 × 2
    EXPECT_DOUBLE_EQ(Exp(), exp);
    // Permanent level 4 is worth 16, but the hero keeps the 14 he was set up with.
    EXPECT_FLOAT_EQ(hero().damage, 14.0f);
    EXPECT_EQ(FreeCount(ObjectType::ZuvaLevelUp), 2u);
    EXPECT_FALSE(hero().isUpdateAttackRange());
}

TEST_F(HeroScene, StartingALevelSetsTheHeroUpFromFreshRunLevels) {
    Start();
    SetLevel(UpgradeType::Health, false, 4);  // left over from an earlier run
    ASSERT_FALSE(hero().IsAlive());
    fixture.game().StartLevel();
    EXPECT_TRUE(hero().IsAlive());
    // The leftover run level 4 would give 100 + 10 × 3 = 130, so 100 shows that the run levels
    // went back to 1 before the hero was set up.
    EXPECT_FLOAT_EQ(hero().initialHp, 100.0f);
    EXPECT_FLOAT_EQ(hero().hp, 100.0f);
    EXPECT_TRUE(fixture.game().isLevel);
}

}  // namespace
}  // namespace hero_test
