/*
 * Checks how much damage a ranged hit deals, with a bonus of 2 percent per unit of ground distance
 * that applies to a Zuva attacker and not to a Monster. The parameterised cases run on a full game
 * fixture, because the bonus is read from upgrade data, and each one places two units, starts a
 * fight and triggers the hit by hand. The last test uses the lighter UnitScene and covers an
 * attacker that dies between the start of the fight and the hit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "support/game_fixture.h"
#include "unit_scene.h"

namespace units_test {
namespace {

using platform::Vec3;

// A catalogue whose damage-per-range upgrade gives 2 (percent per unit of
// distance) at every level.
std::shared_ptr<const UpgradeCatalogue> DamagePerRangeCatalogue() {
    auto catalogue = std::make_shared<UpgradeCatalogue>();
    UpgradeSO perRange;
    perRange.upgradeName = "Damage per range";
    perRange.maxLevel = 3;
    perRange.valueFormat = "{0}";
    perRange.upgradeType = UpgradeType::AttackDamagePerRange;
    // The 2.0 base has an arithmetic step of 0, so the value stays 2 whatever the level, and the
    // expected damage does not depend on it.
    perRange.upgradeValuePairs = {
        {UpgradeValueType::UpgradeCostPermanent,
         BalanceCalculationType::Arithmetic,
         100.0f,
         {50.0f}},
        {UpgradeValueType::UpgradeCost, BalanceCalculationType::Arithmetic, 10.0f, {1.0f}},
        {UpgradeValueType::UpgradeValue, BalanceCalculationType::Arithmetic, 2.0f, {0.0f}}};
    catalogue->upgrades = {perRange};
    catalogue->chapters = {{"bg", "icon", "row", UpgradeChapterType::Combat}};
    return catalogue;
}

struct RangedCase {
    const char* name;
    UnitType attackerType;
    Vec3 targetPosition;  // the attacker stands at the origin
    float expected;
};
// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const RangedCase& c, std::ostream* out) { *out << c.name; }

class RangedHit : public ::testing::TestWithParam<RangedCase> {
protected:
    RangedHit() {
        fixture.context.assets.upgradeCatalogue = DamagePerRangeCatalogue();
        fixture.Start();
        fixture.core().levelUpgradesData = fixture.core().permanentUpgradesData;
    }
    GameFixture fixture;
};

TEST_P(RangedHit, TheHeroGainsTheBonusPerGroundDistance) {
    const RangedCase& c = GetParam();
    platform::Scene& scene = fixture.engine->scene();
    // Type, properties and starting health are set before SetupParameters(). The 1000 health keeps
    // a hit of 10 or 12 from killing the target.
    auto makeUnit = [&scene](const char* name, UnitType type, Vec3 position) -> TestUnit& {
        platform::GameObject& object = scene.CreateObject(name);
        object.transform().SetPosition(position);
        TestUnit& unit = object.AddComponent<TestUnit>();
        unit.unitType = type;
        unit.unitProps = Props();
        unit.initialHp = 1000.0f;
        unit.SetupParameters();
        return unit;
    };
    TestUnit& attacker = makeUnit("attacker", c.attackerType, Vec3{0.0f});
    attacker.damage = 10.0f;
    // The target is of the opposing kind, so the same body serves hero and monster attackers.
    TestUnit& target =
        makeUnit("target", c.attackerType == UnitType::Zuva ? UnitType::Monster : UnitType::Zuva,
                 c.targetPosition);
    auto& fighting = attacker.gameObject().AddComponent<RecordingFighting>();
    attacker.fighting = &fighting;
    // No case expects -1, so a hit that never reaches the listener fails the comparison.
    float dealt = -1.0f;
    target.damageTaken.Add([&dealt](float amount) { dealt = amount; });
    fixture.StepFrames(1);

    attacker.BeginFight(target);
    // RecordingFighting only notes its attacks, so the test has to deal the damage itself.
    fighting.DealDamage();
    EXPECT_FLOAT_EQ(dealt, c.expected);
}

// Had height counted, the second case would use a distance of about 11.18 and deal about 12.24,
// and the third would deal 10.6.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangedHit,
    ::testing::Values(
        // 2 % per unit at 10 units: 20 % more.
        RangedCase{"TenUnitsAway", UnitType::Zuva, Vec3{6.0f, 0.0f, 8.0f}, 12.0f},
        RangedCase{"HeightIsIgnored", UnitType::Zuva, Vec3{6.0f, 5.0f, 8.0f}, 12.0f},
        RangedCase{"AtDistanceZeroExactlyTheDamage", UnitType::Zuva, Vec3{0.0f, 3.0f, 0.0f}, 10.0f},
        RangedCase{"OnlyTheHeroGetsTheBonus", UnitType::Monster, Vec3{6.0f, 0.0f, 8.0f}, 10.0f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The ranged hit lands even when the attacker has died meanwhile.
TEST_F(UnitScene, ARangedHitIsDealtByADeadAttackerAndEndsTheFight) {
    TestUnit& attacker = MakeUnit("hero", UnitType::Monster, Vec3{0.0f}, Props());
    attacker.damage = 7.0f;
    TestUnit& target = MakeUnit("monster", UnitType::Zuva, Vec3{0.0f, 0.0f, 3.0f}, Props(), 50.0f);
    auto& fighting = AddFighting<RecordingFighting>(attacker);
    Step();
    attacker.BeginFight(target);
    // Death must come after BeginFight(), which turns down a dead attacker. The hit then still
    // takes 7 from 50 and leaves 43.
    attacker.ChangeAliveness(false);
    fighting.DealDamage();
    EXPECT_EQ(target.hp, 43.0f);
    EXPECT_FALSE(fighting.isFighting);
}

}  // namespace
}  // namespace units_test
