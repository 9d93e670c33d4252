/*
 * Pins the order of work inside one frame and how the engine's clocks advance. Services, a
 * component and its routines each write a line to a shared log, which is then compared whole with
 * the expected sequence. The log is reached through a global pointer that the fixture sets, so
 * Note may be called only while a fixture test is running. The clock tests use no log and read the
 * static Time calls instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"

using namespace platform;

namespace {

std::vector<std::string>* gLog = nullptr;

void Note(std::string entry) { gLog->push_back(std::move(entry)); }

class PhaseService final : public SceneService {
public:
    explicit PhaseService(Scene&) {}
    std::span<const ServiceStep> Steps() const override {
        // Static because the returned span only points at the array, which must outlive the call.
        // The phases are listed out of running order, so the expected log shows that the phase
        // decides and not the place in this list.
        static constexpr ServiceStep kSteps[] = {{FramePhase::Tweens, 0},
                                                 {FramePhase::Physics, 0},
                                                 {FramePhase::Input, 0},
                                                 {FramePhase::RealTime, 0}};
        return kSteps;
    }
    void Step(FramePhase phase, const FrameClock&) override {
        switch (phase) {
            case FramePhase::RealTime: Note("service:realtime"); break;
            case FramePhase::Input: Note("service:input"); break;
            case FramePhase::Tweens: Note("tweens"); break;
            case FramePhase::Physics: Note("physics"); break;
            default: break;
        }
    }
};

class RenderNote final : public SceneService {
public:
    explicit RenderNote(Scene&) {}
    std::span<const ServiceStep> Steps() const override {
        static constexpr ServiceStep kSteps[] = {{FramePhase::Render, 0}};
        return kSteps;
    }
    void Step(FramePhase, const FrameClock&) override { Note("render"); }
};

class Recorder final : public Component {
protected:
    void OnCreated() override { Note("created"); }
    void OnActivated() override { Note("activated"); }
    void OnFirstFrame() override {
        // Noted before the routines start, so a routine that ran past its first wait at once would
        // show up after this entry.
        Note("first");
        StartRoutine(Loop());
        StartRoutine(RealLoop());
    }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }

private:
    Routine Loop() {
        for (;;) {
            co_await Wait::NextFrame();
            Note("routine");
        }
    }
    Routine RealLoop() {
        for (;;) {
            co_await Wait::RealMilliseconds(1);
            Note("real-wait");
        }
    }
};

class FrameOrderTest : public ::testing::Test {
protected:
    // Set before the test body builds its engine and cleared after the body's locals are gone, so
    // notes made while building or tearing down still find the log.
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
};

TEST_F(FrameOrderTest, PhasesRunInTheDocumentedOrder) {
    Engine engine([](Scene& scene) {
        // Registered first although it must be the last entry of each frame; the order of
        // registration should not matter.
        scene.Service<RenderNote>();
        scene.Service<PhaseService>();
        scene.CreateObject("recorder").AddComponent<Recorder>();
    });
    // Building the scene already creates and activates the component, before any frame has run.
    EXPECT_EQ(log, (std::vector<std::string>{"created", "activated"}));

    HeadlessDriver driver(engine);
    driver.StepFrames(1);
    // The routines start in OnFirstFrame and wait, so the first frame has no resume.
    const std::vector<std::string> first{
        "created", "activated", "service:realtime", "service:input", "first",
        "frame",   "tweens",    "physics",          "late",          "render"};
    EXPECT_EQ(log, first);

    log.clear();
    driver.StepFrames(1);
    // A frame lasts about 16.7 ms, so the 1 ms real wait is over by the second frame and resumes
    // ahead of the real-time service. The plain routine resumes after the component's own frame
    // call.
    EXPECT_EQ(log,
              (std::vector<std::string>{"real-wait", "service:realtime", "service:input", "frame",
                                        "routine", "tweens", "physics", "late", "render"}));
}

TEST(FrameClock, GameFrameTimeIsCappedAndScaled) {
    Engine engine;
    Time::SetTimeScale(2.0f);
    engine.Frame(1.0);  // a stall of one real second
    EXPECT_DOUBLE_EQ(Time::realTime(), 1.0);
    // The stall counts as a third of a second of game time, doubled by the scale: 1/3 * 2 = 2/3.
    // Real time takes the full second.
    EXPECT_DOUBLE_EQ(Time::time(), 2.0 / 3.0);
    EXPECT_EQ(Time::frameCount(), 1);

    Time::SetTimeScale(0.0f);
    engine.Frame(0.5);
    // With a scale of 0 game time stands still, while real time goes on from 1.0 to 1.5.
    EXPECT_DOUBLE_EQ(Time::time(), 2.0 / 3.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(Time::realTime(), 1.5);

    // A new engine starts the clocks afresh.
    Engine fresh;
    // The first engine is still alive and has run two frames, yet the static clock now answers for
    // the newer one.
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(FrameClock, RebuildKeepsTheClockAndMakesFreshComponents) {
    int built = 0;
    Engine engine([&built](Scene& scene) {
        ++built;
        scene.CreateObject("root");
    });
    HeadlessDriver driver(engine);
    driver.StepFrames(3);
    engine.scene().RequestRebuild();
    driver.StepFrames(1);
    // Once in the constructor and once for the rebuild. The frame count goes on to 3 + 1 = 4
    // because the engine stays the same.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_FALSE(engine.scene().rebuildRequested());
    EXPECT_NE(engine.scene().FindObject("root"), nullptr);
}

}  // namespace
