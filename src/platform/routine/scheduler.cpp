/*
 * Runs coroutines as strands, each owning one root frame and recording what it waits for. Starting
 * a strand resumes it at once to its first wait; after that the two step functions scan the
 * strands in start order and resume those that are due, one pass serving real-time waits and the
 * other the rest. Stopping or completing marks a strand finished and destroys its frame, while its
 * slot stays in _order until Sweep recycles it. That delay keeps indices valid while a pass is
 * walking the list.
 */
#include "platform/routine/scheduler.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/core/component.h"
#include "platform/core/invariant.h"
#include "platform/log/log.h"
#include "platform/time/time.h"

namespace platform {

namespace detail {

void PromiseBase::unhandled_exception() noexcept {
    // Routines must not throw: an escaped exception is a programming error.
    // Straight to stderr: it must show even with the console log silenced.
    const std::string name = Log::Name();
    std::fprintf(stderr, "%s%san exception escaped a routine\n", name.c_str(),
                 name.empty() ? "" : ": ");
    std::terminate();
}

double GameNow() { return Time::time(); }
double RealNow() { return Time::realTime(); }
std::int64_t FrameNow() { return Time::frameCount(); }

}  // namespace detail

using detail::Strand;
using detail::WaitKind;

Scheduler::~Scheduler() {
    for (Strand* strand : _order) {
        if (!strand->finished) {
            strand->running = 0;
            Finish(*strand);
        }
    }
}

// Takes a recycled slot when there is one and resets it fully. The fresh serial is what makes
// handles to the slot's earlier occupant read as not running.
Strand& Scheduler::NewStrand(Component* host, std::coroutine_handle<> root) {
    Strand* strand = nullptr;
    if (!_free.empty()) {
        strand = _free.back();
        _free.pop_back();
    } else {
        strand = &_storage.emplace_back();
    }
    *strand = Strand{};
    strand->root = root;
    strand->resumePoint = root;
    strand->host = host;
    strand->hostLife = host ? host->lifeId() : LifeId{};
    strand->serial = _nextSerial++;
    _order.push_back(strand);
    ++_running;
    if (host) ++host->_routineCount;
    return *strand;
}

RoutineHandle Scheduler::Start(Component& host, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    Strand& strand = NewStrand(&host, handle);
    // Must be set before launch: awaiters reach the strand through the promise as soon as the
    // coroutine suspends.
    handle.promise().strand = &strand;
    return Launch(strand);
}

RoutineHandle Scheduler::Spawn(Task task) {
    auto handle = task.Release();
    if (!handle) return {};
    Strand& strand = NewStrand(nullptr, handle);
    handle.promise().strand = &strand;
    return Launch(strand);
}

RoutineHandle Scheduler::Launch(Strand& strand) {
    // Built before resuming, because the routine may run to its end inside Resume; the handle then
    // simply reads as not running.
    const RoutineHandle result(&strand, strand.serial);
    Resume(strand);
    return result;
}

void Scheduler::Resume(Strand& strand) {
    // The old wait is cleared first, as the coroutine records its next one during the resume.
    strand.wait = WaitKind::None;
    strand.check = nullptr;
    strand.checkContext = nullptr;
    ++strand.running;
    strand.resumePoint.resume();
    --strand.running;
    // The frame is destroyed only when no resume of it is left on the stack. A routine that stops
    // itself has running at 1, so RequestStop just sets the flag; back here the count falls to 0
    // and Finish does the work.
    if (strand.running == 0 && (strand.stopRequested || strand.root.done())) Finish(strand);
}

void Scheduler::RequestStop(Strand& strand) {
    if (strand.finished || strand.stopRequested) return;
    strand.stopRequested = true;
    if (strand.running == 0) Finish(strand);
}

void Scheduler::Finish(Strand& strand) {
    if (strand.finished) return;
    // Marked before the frame is destroyed, since destructors of the routine's locals may call
    // back into the scheduler and must find this strand already finished.
    strand.finished = true;
    strand.stopRequested = true;
    --_running;
    // The host may have been destroyed by now, so its life id is checked before its counter is
    // touched.
    if (strand.host && LifeTable::IsAlive(strand.hostLife)) --strand.host->_routineCount;
    // Destroying the root frame destroys whatever it awaits with it.
    std::coroutine_handle<> root = std::exchange(strand.root, {});
    if (root) root.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
    if (handle.IsRunning()) RequestStop(*handle._strand);
}

void Scheduler::StopAll(const Component& host) {
    if (host._routineCount == 0) return;
    // Indexes and rereads the size each time, because destroying a frame can run code that starts
    // routines and grows _order.
    for (std::size_t i = 0; i < _order.size(); ++i) {
        Strand& strand = *_order[i];
        // The life id is compared as well as the address, so a strand left from an earlier
        // component at the same address does not match.
        if (strand.host == &host && strand.hostLife == host.lifeId()) RequestStop(strand);
    }
}

// A strand already on the stack is never due, as resuming a running coroutine is undefined.
// Game-side waits also need a later frame: a wait of 0 seconds made in frame 10 resumes in frame
// 11 at the earliest. The epsilon absorbs rounding in summed times, and an Until predicate is
// called last, after the cheaper tests pass.
bool Scheduler::IsDue(const Strand& strand, bool realTimePhase) const {
    if (strand.finished || strand.running > 0) return false;
    switch (strand.wait) {
        case WaitKind::RealTime:
            return realTimePhase && Time::realTime() + Time::kEpsilon >= strand.until;
        case WaitKind::Seconds:
            return !realTimePhase && Time::frameCount() > strand.waitFrame &&
                   Time::time() + Time::kEpsilon >= strand.until;
        case WaitKind::NextFrame: return !realTimePhase && Time::frameCount() > strand.waitFrame;
        case WaitKind::Until:
            return !realTimePhase && Time::frameCount() > strand.waitFrame &&
                   strand.check(strand.checkContext);
        case WaitKind::None: return false;
    }
    return false;
}

void Scheduler::StepRealTime() {
    // A depth count rather than a flag, so a step nested inside another leaves sweeping to the
    // outermost one.
    ++_stepping;
    // Strands started during this pass wait for the next one.
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        Strand& strand = *_order[i];
        if (IsDue(strand, true)) Resume(strand);
    }
    --_stepping;
    Sweep();
    if (kInvariantChecks && _stepping == 0) CheckAfterStep(true);
}

void Scheduler::StepRoutines() {
    ++_stepping;
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        Strand& strand = *_order[i];
        if (IsDue(strand, false)) Resume(strand);
    }
    --_stepping;
    Sweep();
    if (kInvariantChecks && _stepping == 0) CheckAfterStep(false);
}

void Scheduler::Sweep() {
    // Compacting during a pass would shift the entries under its index.
    if (_stepping > 0) return;
    // Every strand in the order still runs: nothing to take out.
    if (_order.size() == _running) return;
    auto finished = [](const Strand* s) { return s->finished; };
    // Slots are collected before the erase, because remove_if leaves unspecified values in the
    // tail. With 5 listed and 3 running, 2 slots go to _free and the other 3 keep their order.
    for (Strand* strand : _order) {
        if (strand->finished) _free.push_back(strand);
    }
    _order.erase(std::remove_if(_order.begin(), _order.end(), finished), _order.end());
}

std::size_t Scheduler::RunningCount() const { return _running; }

}  // namespace platform

namespace platform {

std::string Scheduler::Describe(const Component& host) const {
    // Indexed by the numeric value of WaitKind, so the names must stay in the enumerators' order.
    static constexpr const char* kWaits[] = {"none", "seconds", "next frame", "until", "real time"};
    std::string out;
    for (const Strand* strand : _order) {
        if (strand->finished || strand->host != &host) continue;
        out += std::string("wait ") + kWaits[static_cast<int>(strand->wait)] + " until " +
               std::to_string(strand->until) + " frame " + std::to_string(strand->waitFrame) +
               " running " + std::to_string(strand->running) +
               (strand->stopRequested ? " stop requested" : "") + "; ";
    }
    return out;
}

}  // namespace platform
