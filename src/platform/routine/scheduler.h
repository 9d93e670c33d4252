#pragma once
// Runs the scene's routines and tasks. Owned by the Scene; game code starts
// routines through Component::StartRoutine and tasks through Spawn.
//
// Order: real-time waits resume in StepRealTime (frame phase 2), every other
// wait in StepRoutines (phase 6); within a phase, in start order. A strand
// whose host is destroyed or deactivated is stopped: its frame is destroyed at
// once, or, if it is running right now (a routine that destroys its own host),
// as soon as it next suspends.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/routine/routine.h"

namespace platform {

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    // Destroys every frame still waiting.
    ~Scheduler();

    // Runs the routine at once up to its first wait. The host must be alive.
    RoutineHandle Start(Component& host, Routine routine);
    // A task that belongs to no component; it lives until it ends or the
    // scheduler goes.
    RoutineHandle Spawn(Task task);

    void Stop(RoutineHandle handle);
    void StopAll(const Component& host);

    void StepRealTime();
    void StepRoutines();

    // Strands started and not yet ended.
    std::size_t RunningCount() const;
    // One line per unfinished strand of host: its wait and state (diagnostics).
    std::string Describe(const Component& host) const;

    // Stops the program with one line when the strands' lists, waits or
    // hosts disagree (see platform/core/invariant.h); also checks the frame
    // allocator. Checked builds run it after each step; any build may call it
    // between steps.
    void Validate() const;

private:
    friend struct SchedulerTestAccess;  // tests that break an invariant on purpose

    // After a step (scheduler_validate.cpp), on the steps the schedule in
    // invariant.h picks: no wait the step serves is left due, and Validate.
    void CheckAfterStep(bool realTimePhase);
    detail::Strand& NewStrand(Component* host, std::coroutine_handle<> root);
    RoutineHandle Launch(detail::Strand& strand);
    void Resume(detail::Strand& strand);
    void RequestStop(detail::Strand& strand);
    void Finish(detail::Strand& strand);
    bool IsDue(const detail::Strand& strand, bool realTimePhase) const;
    void Sweep();

    std::deque<detail::Strand> _storage;  // stable addresses
    std::vector<detail::Strand*> _free;
    std::vector<detail::Strand*> _order;  // start order; finished ones swept
    std::uint64_t _nextSerial = 1;
    std::size_t _running = 0;
    int _stepping = 0;
    std::uint64_t _checkedSteps = 0;
    // Validate's working list, kept for its capacity.
    mutable std::vector<const void*> _checkScratch;
};

}  // namespace platform
