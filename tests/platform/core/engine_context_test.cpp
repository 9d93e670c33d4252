/*
 * Runs small services that note their names as they step, to check the order in which an engine
 * steps its own services and its scene's, and how long each kind lives. The remaining tests check
 * that the static Time and Random calls reach the engine that ran last, while each engine keeps
 * its own clock and random stream.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/random/random.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"

using namespace platform;

namespace {

// Points at the running fixture's list and is null outside ServiceOrder tests, so services test it
// before noting a step.
std::vector<std::string>* gSteps = nullptr;

// A service of the Physics phase at a chosen order, noting its name and the
// game time of the clock it was handed.
template <int Order, char Name>
class OrderedService final : public SceneService {
public:
    // With a constructor for each owner, the same template can be made through a scene or through
    // an engine.
    explicit OrderedService(Scene&) {}
    explicit OrderedService(Engine&) {}
    std::span<const ServiceStep> Steps() const override {
        // Static because the returned span only points at the array, which must outlive the call.
        static constexpr ServiceStep kSteps[] = {{FramePhase::Physics, Order}};
        return kSteps;
    }
    void Step(FramePhase, const FrameClock& clock) override {
        if (gSteps) gSteps->push_back(std::string(1, Name));
        lastTime = clock.time;
        ++steps;
    }
    double lastTime = -1.0;
    int steps = 0;
};

// The preprocessor splits macro arguments at commas inside template brackets, so the comma-free
// aliases below are what EXPECT_EQ can take.
template <int Order, char Name>
using Ordered = OrderedService<Order, Name>;
using EarlyE = Ordered<0, 'e'>;
using LateS = Ordered<1, 's'>;
using FirstA = Ordered<0, 'a'>;

// Makes a later-ordered service the first time it steps.
class Maker final : public SceneService {
public:
    explicit Maker(Scene& scene) : _scene(scene) {}
    std::span<const ServiceStep> Steps() const override {
        static constexpr ServiceStep kSteps[] = {{FramePhase::Physics, 0}};
        return kSteps;
    }
    void Step(FramePhase, const FrameClock&) override {
        if (gSteps) gSteps->push_back("maker");
        // Asked for at every step, but only the first request makes the service; later ones find
        // it, so the second frame still lists each name once.
        _scene.Service<Ordered<5, 'l'>>();
        _scene.Service<Ordered<-5, 'e'>>();
    }

private:
    Scene& _scene;
};

class ServiceOrder : public ::testing::Test {
protected:
    void SetUp() override { gSteps = &steps; }
    void TearDown() override { gSteps = nullptr; }
    std::vector<std::string> Frame(Engine& engine) {
        // Drops what earlier frames noted, so the result covers this one frame.
        steps.clear();
        engine.Frame(1.0 / 60.0);
        return steps;
    }
    std::vector<std::string> steps;
};

using Strings = std::vector<std::string>;

TEST_F(ServiceOrder, ServicesStepByTheirDeclaredOrderNotByFirstUse) {
    Engine engine([](Scene& scene) {
        scene.Service<Ordered<10, 'c'>>();
        scene.Service<Ordered<-3, 'a'>>();
        scene.Service<Ordered<10, 'd'>>();  // same order as c: after it, made later
        scene.Service<Ordered<0, 'b'>>();
    });
    EXPECT_EQ(Frame(engine), (Strings{"a", "b", "c", "d"}));
}

TEST_F(ServiceOrder, EngineServicesMergeWithTheScenesAndGoFirstOnTies) {
    Engine engine([](Scene& scene) {
        scene.Service<Ordered<0, 's'>>();
        scene.Service<Ordered<20, 'S'>>();
    });
    // Made after the scene's 'S' yet expected before it at order 20, so the tie is decided by
    // owner and not by age.
    engine.Service<Ordered<20, 'E'>>();
    engine.Service<EarlyE>();
    EXPECT_EQ(Frame(engine), (Strings{"e", "s", "E", "S"}));
}

TEST_F(ServiceOrder, EngineServicesOutliveARebuildSceneServicesAreMadeAnew) {
    int built = 0;
    Engine engine([&built](Scene& scene) {
        ++built;
        scene.Service<Ordered<1, 's'>>();
    });
    auto& kept = engine.Service<EarlyE>();
    HeadlessDriver(engine).StepFrames(2);
    engine.scene().RequestRebuild();
    HeadlessDriver(engine).StepFrames(1);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(&engine.Service<EarlyE>(), &kept);
    EXPECT_EQ(kept.steps, 3);
    // The rebuild comes after that frame's services have stepped: the engine's service counts 2 +
    // 1 = 3 steps, while the scene's new one has none yet.
    EXPECT_EQ(engine.scene().Service<LateS>().steps, 0);
    EXPECT_EQ(Frame(engine), (Strings{"e", "s"}));
}

TEST_F(ServiceOrder, AServiceMadeDuringAStepJoinsThePhaseIfItsTurnIsStillToCome) {
    Engine engine([](Scene& scene) { scene.Service<Maker>(); });
    // 'l' comes after the maker and steps at once; 'e' comes before it and
    // waits for the next frame.
    EXPECT_EQ(Frame(engine), (Strings{"maker", "l"}));
    EXPECT_EQ(Frame(engine), (Strings{"e", "maker", "l"}));
}

TEST_F(ServiceOrder, StepIsHandedTheEnginesAdvancedClock) {
    Engine engine([](Scene& scene) { scene.Service<Ordered<0, 'a'>>(); });
    HeadlessDriver(engine, 0.25).StepFrames(2);
    // The second frame must hand over 0.25 + 0.25 = 0.5; a clock passed on before it advanced
    // would leave 0.25 here.
    EXPECT_DOUBLE_EQ(engine.scene().Service<FirstA>().lastTime, 0.5);
    EXPECT_DOUBLE_EQ(engine.clock().time, 0.5);
}

TEST(EngineContext, TwoEnginesKeepTheirOwnClocksAndStreams) {
    Engine first({}, {.seed = 42});
    Engine second({}, {.seed = 42});
    RandomGenerator reference(42);

    first.Frame(0.25);
    Time::SetTimeScale(2.0f);  // the first engine's, it ran last
    const float firstDraw = Random::Value();
    second.Frame(0.1);
    EXPECT_DOUBLE_EQ(Time::time(), 0.1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::frameCount(), 1);
    // Each stream starts at the seed: the second engine's first draw is the
    // same as the first's, unmoved by it.
    EXPECT_EQ(Random::Value(), firstDraw);
    EXPECT_EQ(firstDraw, reference.Value());

    first.Frame(0.25);
    // The scale of 2 stayed with the first engine: 0.25 + 0.25 * 2 = 0.75, while the second engine
    // ran unscaled and remains at 0.1.
    EXPECT_DOUBLE_EQ(Time::time(), 0.75);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_DOUBLE_EQ(second.clock().time, 0.1);
}

TEST(EngineContext, AnEngineThatGoesHandsTimeBackToTheFallback) {
    // Read while no engine of this test exists, so it is the fallback clock's time that must show
    // again after the scope ends.
    const double before = Time::time();
    {
        Engine engine;
        engine.Frame(0.25);
        EXPECT_DOUBLE_EQ(Time::time(), 0.25);
    }
    EXPECT_DOUBLE_EQ(Time::time(), before);
}

TEST(EngineContext, DefaultSeedIsTheGeneratorsOwn) {
    Engine engine;
    RandomGenerator reference;
    // Compares whole generators before any draw, so the starting state itself has to match.
    EXPECT_EQ(Random::Shared(), reference);
}

}  // namespace
