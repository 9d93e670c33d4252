// The scene's and the scheduler's invariant checks fire on the faults they
// exist for: each case breaks one piece of bookkeeping behind the public API
// (through a test-only accessor) and expects the process to stop with the
// matching line. Only where the checks are compiled in.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/invariant.h"
#include "platform/routine/frame_allocator.h"
#include "platform/time/headless_driver.h"

namespace platform {

// Reaches into the scene's lists the way a faulty change of its code would.
struct SceneTestAccess {
    // An entry erased without clearing its flag.
    static void DropFromFrameList(Scene& scene, Component& component) {
        // The component keeps its own flag, so the list holds one entry while both of the
        // fixture's components are flagged for it.
        std::erase(scene._frameSteppers.items, &component);
    }
    // Queued a second time.
    static void QueueFirstFrameAgain(Scene& scene, Component& component) {
        // Pushes without looking at the component's state, so it serves two faults: a second entry
        // for one still pending, and an entry for one whose first frame is over.
        scene._firstFramePending.push_back(&component);
    }
    // A destroy that forgot to ask for the release.
    static void ForgetRelease(Scene& scene) { scene._hasDestroyed = false; }
    static void SwapFirstComponents(Scene& scene) {
        // Needs at least two components in the scene; the fixture's SetUp makes them.
        std::swap(scene._components[0], scene._components[1]);
    }
};

struct SchedulerTestAccess {
    // A started strand handed back to the free list while it waits.
    static void FreeFirstStrand(Scheduler& scheduler) {
        // Copied to the free list before the erase, since afterwards the front would be another
        // strand or none. At least one routine must have been started.
        scheduler._free.push_back(scheduler._order.front());
        scheduler._order.erase(scheduler._order.begin());
    }
    // With two idle routines the count reads 3 while two strands are unfinished.
    static void MiscountRunning(Scheduler& scheduler) { ++scheduler._running; }
    static void ForgetFirstWait(Scheduler& scheduler) {
        // The strand stays unfinished and listed, but no condition is left that could wake it.
        scheduler._order.front()->wait = detail::WaitKind::None;
    }
};

}  // namespace platform

using namespace platform;

namespace {

// Does no work of its own. The empty overrides make it a component that the frame steps, which
// puts it in the list that the faults tamper with.
class Stepper final : public Component {
public:
    Routine Idle() {
        // Never finishes, so its strand is still waiting whenever a scheduler fault is applied. It
        // is public because the tests start it from outside.
        for (;;) co_await Wait::NextFrame();
    }

protected:
    void OnFrame() override {}
    void OnLateFrame() override {}
};

class InvariantTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves first and second null, which is harmless because the test body does
        // not run after a skip in SetUp.
        if constexpr (!kInvariantChecks) GTEST_SKIP() << "invariant checks are compiled out";
        // This style runs the test binary again for the child, which goes through SetUp and the
        // test from the start, so the child breaks an engine of its own.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        first = &engine.scene().CreateObject("first").AddComponent<Stepper>();
        second = &engine.scene().CreateObject("second").AddComponent<Stepper>();
        // Gets the first frames out of the way. The case that queues a component after its first
        // frame ran depends on this.
        driver.StepFrames(2);
    }

    Engine engine{[](Scene&) {}};
    // Declared after the engine it drives, so it is built second and destroyed first.
    HeadlessDriver driver{engine};
    Stepper* first = nullptr;
    Stepper* second = nullptr;
};

TEST_F(InvariantTest, ACleanSceneAndSchedulerPass) {
    // Gives the scheduler a waiting strand to check, so the clean pass covers more than an empty
    // list.
    first->StartRoutine(first->Idle());
    driver.StepFrames(3);
    engine.scene().Validate();
    engine.scene().routines().Validate();
    detail::FrameAllocator::Validate();
}

// One way to break the scene and the line it must produce. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores. The message is matched as a regular
// expression found anywhere in the child's error output, so a part of the line is enough.
struct SceneFault {
    const char* name;
    std::function<void(Scene&, Stepper& first, Stepper& second)> breakIt;
    const char* message;
};

// Without this a failing case would be printed as raw bytes.
void PrintTo(const SceneFault& c, std::ostream* os) { *os << c.name; }

class SceneFaults : public InvariantTest, public ::testing::WithParamInterface<SceneFault> {};

TEST_P(SceneFaults, StopTheCheckWithTheBrokenRule) {
    // Broken inside the child process only: this one tears down intact.
    EXPECT_DEATH(
        {
            GetParam().breakIt(engine.scene(), *first, *second);
            engine.scene().Validate();
        },
        GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFaults,
    ::testing::Values(SceneFault{"FrameListEntryErased",
                                 [](Scene& scene, Stepper& a, Stepper&) {
                                     SceneTestAccess::DropFromFrameList(scene, a);
                                 },
                                 "frame list's members and the components flagged in it disagree"},
                      SceneFault{
                          "FirstFrameQueuedTwice",
                          [](Scene& scene, Stepper&, Stepper&) {
                              // Made after the fixture's frames and never stepped, so its first
                              // frame is still pending: two entries then stand for one waiting
                              // component.
                              auto& made = scene.CreateObject("made").AddComponent<Stepper>();
                              SceneTestAccess::QueueFirstFrameAgain(scene, made);
                          },
                          "pending first frames and the components flagged awaiting disagree"},
                      SceneFault{"FirstFrameQueuedAfterItRan",
                                 [](Scene& scene, Stepper& a, Stepper&) {
                                     SceneTestAccess::QueueFirstFrameAgain(scene, a);
                                 },
                                 "pending first frame is not flagged awaiting, or was had"},
                      SceneFault{"DestroyedComponentKeptPastTheRelease",
                                 [](Scene& scene, Stepper& a, Stepper&) {
                                     // The destroy has to come first: clearing the flag afterwards
                                     // leaves a destroyed component in the list with no release
                                     // due.
                                     scene.Destroy(a);
                                     SceneTestAccess::ForgetRelease(scene);
                                 },
                                 "destroyed component is listed though no release is due"},
                      SceneFault{"ComponentsOutOfCreationOrder",
                                 [](Scene& scene, Stepper&, Stepper&) {
                                     SceneTestAccess::SwapFirstComponents(scene);
                                 },
                                 "components are not in strictly increasing creation order"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Run by the frame itself: a scene this small is walked every other phase.
TEST_F(InvariantTest, TheFrameChecksTheScene) {
    EXPECT_DEATH(
        {
            SceneTestAccess::DropFromFrameList(engine.scene(), *first);
            driver.StepFrames(1);
        },
        "frame list's members and the components flagged in it disagree");
}

struct SchedulerFault {
    const char* name;
    std::function<void(Scheduler&)> breakIt;
    const char* message;
};

void PrintTo(const SchedulerFault& c, std::ostream* os) { *os << c.name; }

class SchedulerFaults : public InvariantTest,
                        public ::testing::WithParamInterface<SchedulerFault> {};

TEST_P(SchedulerFaults, StopTheCheckWithTheBrokenRule) {
    // Started outside the death statement, so both strands are waiting before the fault is
    // applied. The helpers that take the front strand get this one.
    first->StartRoutine(first->Idle());
    second->StartRoutine(second->Idle());
    Scheduler& routines = engine.scene().routines();
    EXPECT_DEATH(
        {
            GetParam().breakIt(routines);
            routines.Validate();
        },
        GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerFaults,
    ::testing::Values(SchedulerFault{"WaitingStrandFreed", &SchedulerTestAccess::FreeFirstStrand,
                                     "free strand is unfinished or holds a frame"},
                      SchedulerFault{"RunningMiscounted", &SchedulerTestAccess::MiscountRunning,
                                     "running count disagrees with the unfinished strands"},
                      SchedulerFault{"WaitLost", &SchedulerTestAccess::ForgetFirstWait,
                                     "waits for nothing, so it would never resume"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Run by the routine step itself.
TEST_F(InvariantTest, TheRoutineStepChecksTheScheduler) {
    first->StartRoutine(first->Idle());
    EXPECT_DEATH(
        {
            SchedulerTestAccess::MiscountRunning(engine.scene().routines());
            driver.StepFrames(1);
        },
        "running count disagrees");
}

TEST_F(InvariantTest, AFrameFreedTwiceStopsTheAllocatorCheck) {
    // Two allocations and two frees would balance if merely counted. The fault shows in the free
    // list, which was given the same frame twice. The last Free is not reached when the check
    // stops the process.
    EXPECT_DEATH(
        {
            void* kept = detail::FrameAllocator::Allocate(100);
            void* frame = detail::FrameAllocator::Allocate(100);
            detail::FrameAllocator::Free(frame, 100);
            detail::FrameAllocator::Free(frame, 100);
            detail::FrameAllocator::Validate();
            detail::FrameAllocator::Free(kept, 100);
        },
        "free list's length disagrees with the frames returned to it");
}

}  // namespace
