#pragma once
// Small hand-built scenes for the unit tests: a headless engine at a chosen
// frame time, a GameManager with test balance values, and test-only units
// that fill in AbstractUnit's slots the way the concrete units do.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/time/headless_driver.h"
#include "units/abstract_unit.h"
#include "units/props/unit_props_so.h"
#include "units/unit_fighting_controller.h"

namespace units_test {

// Records what happened to it, in order, and fights like a monster: a fight
// starts only when both sides live and no fight runs.
class TestUnit final : public AbstractUnit {
public:
    std::vector<std::string> journal;
    float attackSpeed = 1.0f;
    int beginFightCalls = 0;
    platform::Ref<AbstractUnit> lastFightRequest;
    platform::Ref<UnitFightingController> fighting;

    void SetupParameters() override {
        hp = initialHp;
        isAlive = true;
    }
    void BeginFight(IAttackable& iAttackable) override;
    void OnDeath() override;
    float GetAttackSpeed() override { return attackSpeed; }
};

// A fighting kind whose single attack only records its modifier, for
// checking the loop's timing without a strike.
class RecordingFighting final : public UnitFightingController {
public:
    struct Attack {
        double time = 0.0;
        float modifier = 0.0f;
    };
    std::vector<Attack> attacks;

    void MakeAttack(float attackSpeedModifier) override;
};

// Parameters the test animation state machine knows.
std::shared_ptr<const platform::AnimatorControllerData> TestAnimatorController();

std::shared_ptr<UnitPropsSO> Props();

// Frame time 1/32 s: exact in binary, so clock sums stay exact.
inline constexpr double kFrame = 1.0 / 32.0;

class UnitScene : public ::testing::Test {
protected:
    explicit UnitScene(double frameSeconds = kFrame);
    ~UnitScene() override;

    platform::Scene& scene() { return _engine->scene(); }
    void Step(int frames = 1) { _driver->StepFrames(frames); }
    GameProperties& balance() { return *_balance; }

    // A unit alive at full health, with an animation controller whose
    // animator knows TestAnimatorController's parameters.
    TestUnit& MakeUnit(const std::string& name, UnitType type, platform::Vec3 position,
                       std::shared_ptr<const UnitPropsSO> props, float hp = 100.0f);
    // Adds a fighting controller to the unit (it finds the unit on
    // activation) and points the unit's BeginFight at it.
    template <class Fighting>
    Fighting& AddFighting(TestUnit& unit) {
        Fighting& fighting = unit.gameObject().AddComponent<Fighting>();
        unit.fighting = &fighting;
        return fighting;
    }
    platform::Animator& AnimatorOf(TestUnit& unit);

private:
    std::shared_ptr<GameProperties> _balance;
    std::unique_ptr<platform::Engine> _engine;
    std::unique_ptr<platform::HeadlessDriver> _driver;
};

}  // namespace units_test
