/*
 * Checks when routines start, resume and stop. A routine runs at once up to its first wait, and
 * the driver then steps frames of a sixtieth of a second so that a test can name the exact frame
 * of each resume. Routines report through pointers passed as parameters, which the tests read
 * between steps. Later tests cover what ends a routine, such as its host going away or a rebuild,
 * and tasks awaited inside a routine or spawned without a host.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "common/case_name.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"

using namespace platform;

namespace {

// A host whose routines tests write as lambdas returning Routine; the
// lambdas capture nothing by reference into the frame, only pointers to the
// fixture's counters (which outlive the routines).
class Host final : public Component {
public:
    std::int64_t frameSeen = -1;
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : engine([](Scene&) {}), driver(engine) {
        // Made after the engine is built with an empty scene, so a rebuild does not bring the host
        // back.
        host = &engine.scene().CreateObject("host").AddComponent<Host>();
    }
    Engine engine;
    HeadlessDriver driver;
    Host* host = nullptr;
};

Routine CountFrames(int* counter) {
    for (;;) {
        // Counts before waiting, so the start itself counts as one and every resume adds another.
        ++*counter;
        co_await Wait::NextFrame();
    }
}

TEST_F(RoutineTest, StartRunsAtOnceToTheFirstWait) {
    int counter = 0;
    RoutineHandle handle = host->StartRoutine(CountFrames(&counter));
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(handle.IsRunning());
    driver.StepFrames(3);
    // One from the start and three from the frames.
    EXPECT_EQ(counter, 4);
    host->StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    driver.StepFrames(2);
    EXPECT_EQ(counter, 4);
}

Routine RecordResumeFrame(std::int64_t* frame, FramePhase* phase, Scene* scene) {
    co_await Wait::NextFrame();
    *frame = Time::frameCount();
    *phase = scene->currentPhase();
}

TEST_F(RoutineTest, NextFrameResumesInTheNextFramesRoutinePhase) {
    driver.StepFrames(2);
    // Start values that the routine would not write, so a routine that never resumed fails both
    // checks.
    std::int64_t frame = -1;
    FramePhase phase = FramePhase::Release;
    host->StartRoutine(RecordResumeFrame(&frame, &phase, &engine.scene()));
    driver.StepFrames(1);
    // Two frames ran before the start, so the next one is number 3.
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(phase, FramePhase::Routines);
}

Routine WaitGameSeconds(double seconds, std::int64_t* doneFrame) {
    co_await Wait::Seconds(seconds);
    *doneFrame = Time::frameCount();
}

Routine WaitRealMs(int ms, std::int64_t* doneFrame) {
    co_await Wait::RealMilliseconds(ms);
    *doneFrame = Time::frameCount();
}

// The expected count is gameSeconds / timeScale * 60, and at least 1. For example, 1.0 s at scale
// 3 takes 20 frames, and 0.5 s at scale 0.5 takes 60.
struct ScaledWaitCase {
    float timeScale;
    double gameSeconds;
    std::int64_t expectedFrames;  // at 60 real frames per second
};

void PrintTo(const ScaledWaitCase& c, std::ostream* os) {
    *os << "scale " << c.timeScale << " wait " << c.gameSeconds;
}

class ScaledWait : public RoutineTest, public ::testing::WithParamInterface<ScaledWaitCase> {};

TEST_P(ScaledWait, GameSecondsFollowTheTimeScale) {
    const ScaledWaitCase c = GetParam();
    Time::SetTimeScale(c.timeScale);
    std::int64_t done = -1;
    host->StartRoutine(WaitGameSeconds(c.gameSeconds, &done));
    // Stops one frame short, so the test fails on a wait that ends early as well as on one that
    // ends late. For an expected count of 1 this steps no frame.
    driver.StepFrames(c.expectedFrames - 1);
    EXPECT_EQ(done, -1);
    driver.StepFrames(1);
    EXPECT_EQ(done, c.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledWait,
                         ::testing::Values(ScaledWaitCase{1.0f, 1.0, 60},
                                           // a third of the real time
                                           ScaledWaitCase{3.0f, 1.0, 20},
                                           ScaledWaitCase{0.5f, 0.5, 60},
                                           // a wait of 0 still waits for the next frame
                                           ScaledWaitCase{1.0f, 0.0, 1},
                                           ScaledWaitCase{1.0f, -1.0, 1}),
                         PrintedName{});

TEST_F(RoutineTest, RealTimeWaitIgnoresTheTimeScale) {
    Time::SetTimeScale(3.0f);
    std::int64_t done = -1;
    host->StartRoutine(WaitRealMs(1000, &done));
    // 1000 ms of real time are 60 frames. Had the scale of 3 counted, the wait would have ended
    // after 20.
    driver.StepFrames(59);
    EXPECT_EQ(done, -1);
    driver.StepFrames(1);
    EXPECT_EQ(done, 60);

    Time::SetTimeScale(0.0f);
    done = -1;
    host->StartRoutine(WaitRealMs(20, &done));
    // With game time stopped the real wait still ends: one frame gives 16.7 ms, which is short of
    // 20, and two give 33.3.
    driver.StepFrames(2);
    EXPECT_EQ(done, Time::frameCount());
}

TEST_F(RoutineTest, ZeroMillisecondRealWaitCompletesBeforeTheCallReturns) {
    std::int64_t done = -1;
    host->StartRoutine(WaitRealMs(0, &done));
    // Frame 0 means that no frame was needed. A game-time wait of 0 differs, as it still takes one
    // frame.
    EXPECT_EQ(done, 0);
}

TEST_F(RoutineTest, RealTimeWaitResumesBeforeTheFramesOtherWork) {
    std::int64_t done = -1;
    FramePhase phase = FramePhase::Release;
    struct Probe {
        // A plain function with parameters, because those are copied into the coroutine's frame,
        // whereas a lambda's captures stay in the lambda object and can be gone by the time it
        // resumes.
        static Routine Run(std::int64_t* frame, FramePhase* phase, Scene* scene) {
            co_await Wait::RealMilliseconds(5);
            *frame = Time::frameCount();
            *phase = scene->currentPhase();
        }
    };
    host->StartRoutine(Probe::Run(&done, &phase, &engine.scene()));
    driver.StepFrames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(phase, FramePhase::RealTime);
}

Routine WaitUntilFlag(const bool* flag, int* checksSeen, bool* done) {
    // Captures the pointers by value. Counting inside the condition shows how often the scheduler
    // asks, apart from whether the wait ends.
    co_await Wait::Until([flag, checksSeen] {
        ++*checksSeen;
        return *flag;
    });
    *done = true;
}

TEST_F(RoutineTest, UntilChecksAtOnceThenOncePerFrame) {
    bool flag = true;
    int checks = 0;
    bool done = false;
    host->StartRoutine(WaitUntilFlag(&flag, &checks, &done));
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 1);

    flag = false;
    checks = 0;
    done = false;
    host->StartRoutine(WaitUntilFlag(&flag, &checks, &done));
    driver.StepFrames(3);
    // One check at the start and one in each of the three frames.
    EXPECT_EQ(checks, 4);
    EXPECT_FALSE(done);
    flag = true;
    driver.StepFrames(1);
    EXPECT_TRUE(done);
}

struct HostCase {
    const char* name;
    bool destroy;  // else deactivate
};

void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class RoutineHostEnd : public RoutineTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(RoutineHostEnd, RoutineStopsWithItsHost) {
    int counter = 0;
    RoutineHandle handle = host->StartRoutine(CountFrames(&counter));
    driver.StepFrames(1);
    ASSERT_EQ(counter, 2);
    if (GetParam().destroy) {
        engine.scene().Destroy(host->gameObject());
    } else {
        host->gameObject().SetActive(false);
    }
    // Checked before any frame runs: the routine has to end inside the destroy or the switch-off
    // itself.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(engine.scene().routines().RunningCount(), 0u);
    driver.StepFrames(3);
    EXPECT_EQ(counter, 2);
    if (!GetParam().destroy) {
        // Switching back on does not revive it.
        host->gameObject().SetActive(true);
        driver.StepFrames(2);
        EXPECT_EQ(counter, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RoutineHostEnd,
                         ::testing::Values(HostCase{"destroyed", true},
                                           HostCase{"deactivated", false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

Routine DestroyOwnHost(Scene* scene, Host* self, int* stepsAfter) {
    co_await Wait::NextFrame();
    // The host must not be touched from here on. The code after this line uses just the counter,
    // which belongs to the test.
    scene->Destroy(self->gameObject());
    // Still runs to the next wait.
    ++*stepsAfter;
    co_await Wait::NextFrame();
    ++*stepsAfter;
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnHost) {
    int stepsAfter = 0;
    host->StartRoutine(DestroyOwnHost(&engine.scene(), host, &stepsAfter));
    driver.StepFrames(3);
    // The step up to the second wait is counted; the one behind that wait is never reached.
    EXPECT_EQ(stepsAfter, 1);
    EXPECT_EQ(engine.scene().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveHostStartsNoRoutine) {
    // Must exist before the routine is started, so that it catches the warning.
    LogCapture log;
    host->gameObject().SetActive(false);
    int counter = 0;
    RoutineHandle handle = host->StartRoutine(CountFrames(&counter));
    EXPECT_FALSE(handle.IsRunning());
    // A started routine would have counted to 1 at once, so 0 shows that the body was never
    // entered.
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Routine not started: \"host\" is inactive"));
}

// Waits once on game time and once on real time, so each number in the trace marks a resume from a
// different kind of wait.
Task Inner(std::vector<int>* trace) {
    trace->push_back(1);
    co_await Wait::Seconds(0.1);
    trace->push_back(2);
    co_await Wait::RealMilliseconds(20);
    trace->push_back(3);
}

Routine Outer(std::vector<int>* trace) {
    trace->push_back(0);
    // The task runs as part of this routine: it begins without a wait of its own, and when it ends
    // the routine goes on in the same frame, so 3 and 4 appear together.
    co_await Inner(trace);
    trace->push_back(4);
    co_await Wait::NextFrame();
    trace->push_back(5);
}

TEST_F(RoutineTest, AwaitedTaskRunsInsideTheRoutine) {
    std::vector<int> trace;
    host->StartRoutine(Outer(&trace));
    EXPECT_EQ(trace, (std::vector<int>{0, 1}));
    driver.StepFrames(6);  // 0.1 s
    EXPECT_EQ(trace, (std::vector<int>{0, 1, 2}));
    driver.StepFrames(2);  // 20 ms of real time
    EXPECT_EQ(trace, (std::vector<int>{0, 1, 2, 3, 4}));
    driver.StepFrames(1);
    EXPECT_EQ(trace, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(RoutineTest, DestroyingTheHostDestroysAnAwaitedTaskToo) {
    std::vector<int> trace;
    host->StartRoutine(Outer(&trace));
    engine.scene().Destroy(host->gameObject());
    // Far more than the nine frames the full trace takes, so a task left alive would have shown
    // itself.
    driver.StepFrames(20);
    EXPECT_EQ(trace, (std::vector<int>{0, 1}));
}

TEST_F(RoutineTest, SpawnedTaskBelongsToNoComponent) {
    std::vector<int> trace;
    // Started without a host, so destroying the object below does not end it. It needs eight
    // frames, six for 0.1 s and two for 20 ms.
    engine.scene().routines().Spawn(Inner(&trace));
    engine.scene().Destroy(host->gameObject());
    driver.StepFrames(10);
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, TaskStillWaitingWhenTheSceneIsRebuiltDoesNothing) {
    std::vector<int> trace;
    engine.scene().routines().Spawn(Inner(&trace));
    engine.scene().RequestRebuild();
    driver.StepFrames(20);
    // The first entry came from the start; the rebuild drops the waiting task, and the rest never
    // runs.
    EXPECT_EQ(trace, (std::vector<int>{1}));
}

Routine ThrowAfterAFrame() {
    // Waits first, so the exception comes out while the scheduler resumes the routine and not out
    // of StartRoutine.
    co_await Wait::NextFrame();
    throw std::runtime_error("a bug in a routine");
}

// An exception out of a routine is a bug: the program stops at once, and
// the line says which program it was.
TEST_F(RoutineTest, AnEscapedExceptionStopsTheProgramUnderItsName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The name is set inside the statement, so it changes in the child process and leaves the
    // other tests' log name alone.
    EXPECT_DEATH(
        {
            Log::SetName("testapp");
            (void)host->StartRoutine(ThrowAfterAFrame());
            driver.StepFrames(1);
        },
        "testapp: an exception escaped a routine");
}

}  // namespace
