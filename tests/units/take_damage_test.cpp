/*
 * Checks what a hit does to a unit: the health left, the order of the events it raises, and what
 * the overhead bar shows afterwards. The first group records events in the unit's journal, which
 * TestUnit::OnDeath() also writes to, so one list shows the order across the virtual call and both
 * listeners. The second group attaches a hidden overhead display to a unit with 100 health and
 * compares surviving hits with killing ones. Most results are read straight after TakeDamage(),
 * since the hit does its work within the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/ui_image.h"
#include "ui/hp_bar_script.h"
#include "unit_scene.h"
#include "units/unit_ui_controller.h"

namespace units_test {
namespace {

using platform::Vec3;

class TakeDamage : public UnitScene {
protected:
    TestUnit& Unit(float hp) {
        TestUnit& unit = MakeUnit("unit", UnitType::Monster, Vec3{0.0f}, Props(), hp);
        unit.dead.Add([&unit] { unit.journal.push_back("dead"); });
        unit.damageTaken.Add([&unit](float amount) {
            // The cast drops fractions, so the cases use whole damage amounts.
            unit.journal.push_back("damageTaken " + std::to_string(static_cast<int>(amount)));
        });
        return unit;
    }
};

// One hit with its expected outcome; the journal lists its entries in the order they must appear.
struct HitCase {
    const char* name;
    float hp;
    float hit;
    float hpAfter;
    std::vector<std::string> journal;
};
void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from a GoogleTest class through UnitScene, so the parameter comes
// from the interface alone; TestWithParam would add a second Test base.
class TakeDamageHit : public TakeDamage, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TakeDamageHit, LowersHealthAndRaisesTheEventsInOrder) {
    const HitCase& c = GetParam();
    TestUnit& unit = Unit(c.hp);
    unit.TakeDamage(c.hit);
    EXPECT_EQ(unit.hp, c.hpAfter);
    EXPECT_EQ(unit.journal, c.journal);
    // Derives the expected aliveness from health: a unit is alive exactly when something above 0
    // is left.
    EXPECT_EQ(unit.IsAlive(), c.hpAfter > 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakeDamageHit,
    ::testing::Values(HitCase{"Survived", 30.0f, 10.0f, 20.0f, {"damageTaken 10"}},
                      // Death runs inside the hit: OnDeath (already not alive), then dead,
                      // then damageTaken with the full amount.
                      HitCase{"ExactlyTheRemainingHealthKills",
                              30.0f,
                              30.0f,
                              0.0f,
                              {"OnDeath hp=0 dead", "dead", "damageTaken 30"}},
                      HitCase{"OverkillStopsAtZero",
                              30.0f,
                              50.0f,
                              0.0f,
                              {"OnDeath hp=0 dead", "dead", "damageTaken 50"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TakeDamage, HitsOnTheDeadAreIgnoredAndDeadListenersAreGone) {
    TestUnit& unit = Unit(10.0f);
    unit.TakeDamage(10.0f);
    EXPECT_FALSE(unit.dead.HasListeners());
    // Drops the entries of the killing hit, so whatever is in the journal later comes from the two
    // hits on the dead unit. The second of them deals 0, which must not raise an event either.
    unit.journal.clear();

    unit.TakeDamage(5.0f);
    unit.TakeDamage(0.0f);
    EXPECT_EQ(unit.hp, 0.0f);
    EXPECT_TRUE(unit.journal.empty());
}

TEST_F(TakeDamage, AListenerThatDestroysTheUnitMidHitDoesNotBreakTheRest) {
    TestUnit& unit = Unit(10.0f);
    // A renderer together with the damage effect gives the hit work that touches the unit's parts,
    // while the dead listener below asks for the unit's destruction.
    unit.meshRenderers.push_back(&unit.gameObject().AddComponent<platform::MeshRenderer>());
    auto props = Props();
    props->hasDamageEffect = true;
    unit.unitProps = props;
    unit.dead.Add([this, &unit] { scene().Destroy(unit.gameObject()); });
    unit.TakeDamage(10.0f);
    // Runs further frames so that routines or clean-up left over from the hit also get their turn.
    // The test compares nothing; it passes by reaching its end.
    Step(2);
    SUCCEED();
}

TEST_F(TakeDamage, ChestIsAboveThePositionByTheChestOffset) {
    auto props = Props();
    props->chestHeightOffset = 1.25f;
    TestUnit& unit = MakeUnit("unit", UnitType::Zuva, Vec3{2.0f, 0.5f, -3.0f}, props);
    // The tilt would shift x and z if the offset followed the unit's own up axis. Only y may
    // change: 0.5 + 1.25 = 1.75.
    unit.transform().SetRotation(platform::EulerDegrees(Vec3{40.0f, 30.0f, 0.0f}));
    EXPECT_EQ(unit.ChestPos(), (Vec3{2.0f, 1.75f, -3.0f})) << "world up, whatever the unit's tilt";
}

// --- overhead display ---

class OverheadDisplay : public UnitScene {
protected:
    // The build scope lasts until the constructor returns, so the display is wired and hidden
    // before the unit is activated. The pointers refer to components owned by the scene.
    OverheadDisplay() {
        // Built in one go, as a template is: the unit sees its display when activated.
        platform::Scene::Build build(scene());
        unit = &MakeUnit("monster", UnitType::Monster, Vec3{0.0f}, Props(), 100.0f);
        display = &unit->gameObject().AddComponent<UnitUIController>();
        platform::GameObject& ui = scene().CreateObject("Overhead", &unit->gameObject());
        platform::GameObject& front = scene().CreateObject("Front", &ui);
        platform::GameObject& back = scene().CreateObject("Back", &ui);
        bar = &ui.AddComponent<HpBarScript>();
        bar->mainFill = &front.AddComponent<platform::UiImage>();
        bar->addFill = &back.AddComponent<platform::UiImage>();
        bar->fillChangingSpeed = 1.0f;
        display->uiObj = &ui;
        display->hpBar = bar;
        unit->unitUIController = display;
        // A monster that hides its bar until hit, and switches it off when it dies.
        ui.SetActive(false);
    }
    platform::GameObject& Ui() { return *display->uiObj; }

    TestUnit* unit = nullptr;
    UnitUIController* display = nullptr;
    HpBarScript* bar = nullptr;
};

TEST_F(OverheadDisplay, HiddenUntilTheFirstSurvivedHitThenShowsTheReducedFill) {
    Step();
    EXPECT_FALSE(Ui().activeSelf());
    unit->TakeDamage(25.0f);
    EXPECT_TRUE(Ui().activeSelf());
    // 75 of 100 health gives 0.75. The bar's value changes within the hit, while the image is read
    // 20 frames later.
    EXPECT_FLOAT_EQ(bar->currValue(), 0.75f);
    Step(20);
    EXPECT_FLOAT_EQ(bar->mainFill->fillAmount(), 0.75f);
}

TEST_F(OverheadDisplay, KillingHitLeavesAHiddenDisplayHiddenAndTheBarUntouched) {
    Step();
    unit->TakeDamage(100.0f);
    EXPECT_FALSE(Ui().activeSelf());
    // The bar still holds the full value, so a killing hit neither shows the display nor writes
    // the empty fill.
    EXPECT_FLOAT_EQ(bar->currValue(), 1.0f);
}

TEST_F(OverheadDisplay, KillingHitDoesNotUpdateAShownBar) {
    Step();
    unit->TakeDamage(40.0f);
    // The first hit leaves 60 of 100; the second takes exactly those 60 and kills, so 0 is never
    // written.
    unit->TakeDamage(60.0f);
    EXPECT_FLOAT_EQ(bar->currValue(), 0.6f) << "the bar keeps the last surviving hit's value";
}

TEST_F(OverheadDisplay, DamageTakenEffectShowsTheDisplayOfALivingUnitOnly) {
    Step();
    // The effect's first part runs inside StartRoutine(), so the result can be read without
    // stepping a frame.
    display->StartRoutine(display->DamageTakenEffect());
    EXPECT_TRUE(Ui().activeSelf());

    // Hidden again by hand, so that a display shown for the dead unit would be noticed.
    Ui().SetActive(false);
    unit->ChangeAliveness(false);
    display->StartRoutine(display->DamageTakenEffect());
    EXPECT_FALSE(Ui().activeSelf());
}

TEST_F(OverheadDisplay, ChangeActivityAndFillingGoThroughTheDisplay) {
    Step();
    display->ChangeActivity(true);
    EXPECT_TRUE(Ui().activeSelf());
    display->SetupHbBarFilling(0.5f);
    EXPECT_FLOAT_EQ(bar->currValue(), 0.5f);
    display->ChangeActivity(false);
    EXPECT_FALSE(Ui().activeSelf());
}

}  // namespace
}  // namespace units_test
