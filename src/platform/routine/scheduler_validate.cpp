// Scheduler::Validate: the strands' bookkeeping checked against itself.
//
// What holds between steps:
// - the start-order list holds each strand once, by rising serial; the
//   running count is the number of unfinished ones in it;
// - an unfinished strand is at rest (not running, not asked to stop: a stop
//   finishes a strand at rest at once), holds a live frame that has not
//   ended, waits on something (a wait of none would never resume) with what
//   that wait needs, and its host, if any, is alive and active (routines end
//   with their host's activity);
// - each host's routine count is its number of unfinished strands;
// - every stored strand is in the start-order list or the free list, never
//   both, never twice; a free one is finished and holds no frame;
// - the frame allocator's lists hold what was returned to them, and at least
//   one frame is out per unfinished strand.
// Right after a step, no wait that step serves is still due.
//
// All of it runs on the steps the schedule in invariant.h picks (the tally
// of hosts and the sweep over stored strands sort a working list, the
// allocator's lists are walked in full).

#include <algorithm>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/invariant.h"
#include "platform/routine/scheduler.h"

namespace platform {

using detail::Strand;
using detail::WaitKind;

namespace {

constexpr std::string_view kScheduler = "Scheduler";

std::string_view HostName(const Strand& strand) {
    if (!strand.host || !LifeTable::IsAlive(strand.hostLife)) return "no host";
    return strand.host->gameObject().name();
}

}  // namespace

void Scheduler::Validate() const {
    PLATFORM_INVARIANT(_stepping == 0, kScheduler, "validated in the middle of a step");
    std::uint64_t previousSerial = 0;
    std::size_t unfinished = 0;
    for (const Strand* strand : _order) {
        PLATFORM_INVARIANT(strand != nullptr, kScheduler, "an empty entry in the start-order list");
        const Strand& s = *strand;
        PLATFORM_INVARIANT(s.serial > previousSerial && s.serial < _nextSerial, kScheduler,
                           "the start-order list is not by rising serial (a strand listed twice?)",
                           HostName(s));
        previousSerial = s.serial;
        if (s.finished) {
            PLATFORM_INVARIANT(!s.root, kScheduler, "a finished strand still holds its frame");
            continue;
        }
        ++unfinished;
        PLATFORM_INVARIANT(s.running == 0, kScheduler, "a strand is marked running between steps",
                           HostName(s));
        PLATFORM_INVARIANT(!s.stopRequested, kScheduler,
                           "a strand at rest was asked to stop but not ended", HostName(s));
        PLATFORM_INVARIANT(s.root && !s.root.done() && s.resumePoint, kScheduler,
                           "a waiting strand has no frame, or its routine has ended", HostName(s));
        PLATFORM_INVARIANT(s.wait != WaitKind::None, kScheduler,
                           "a suspended strand waits for nothing, so it would never resume",
                           HostName(s));
        PLATFORM_INVARIANT(s.wait != WaitKind::Until || (s.check && s.checkContext), kScheduler,
                           "a wait until a condition has no condition", HostName(s));
        if (s.host) {
            PLATFORM_INVARIANT(LifeTable::IsAlive(s.hostLife) && s.host->lifeId() == s.hostLife,
                               kScheduler, "a routine outlives its host");
            PLATFORM_INVARIANT(s.host->IsActive(), kScheduler,
                               "a routine runs on while its host is inactive", HostName(s));
            PLATFORM_INVARIANT(s.host->_routineCount > 0, kScheduler,
                               "a host with a routine counts none", HostName(s));
        }
    }
    for (const Strand* strand : _free) {
        PLATFORM_INVARIANT(strand != nullptr && strand->finished && !strand->root, kScheduler,
                           "a free strand is unfinished or holds a frame");
    }
    PLATFORM_INVARIANT(unfinished == _running, kScheduler,
                       "the running count disagrees with the unfinished strands");
    PLATFORM_INVARIANT(_order.size() + _free.size() == _storage.size(), kScheduler,
                       "stored strands are not each in the start-order list or the free list");

    // Each host's count against its strands: sorted by host, a host's strands
    // stand together.
    _checkScratch.clear();
    for (const Strand* strand : _order) {
        if (!strand->finished && strand->host) _checkScratch.push_back(strand->host);
    }
    std::sort(_checkScratch.begin(), _checkScratch.end());
    for (std::size_t i = 0; i < _checkScratch.size();) {
        std::size_t end = i + 1;
        while (end < _checkScratch.size() && _checkScratch[end] == _checkScratch[i]) ++end;
        const auto* host = static_cast<const Component*>(_checkScratch[i]);
        PLATFORM_INVARIANT(host->_routineCount == end - i, kScheduler,
                           "a host's routine count disagrees with its unfinished strands",
                           host->gameObject().name());
        i = end;
    }

    // No strand twice among the stored ones (with the count above, each is in
    // exactly one list).
    _checkScratch.clear();
    for (const Strand* strand : _order) _checkScratch.push_back(strand);
    for (const Strand* strand : _free) _checkScratch.push_back(strand);
    std::sort(_checkScratch.begin(), _checkScratch.end());
    PLATFORM_INVARIANT(
        std::adjacent_find(_checkScratch.begin(), _checkScratch.end()) == _checkScratch.end(),
        kScheduler, "a strand is both free and started, or free twice");

    detail::FrameAllocator::Validate();
    if constexpr (kInvariantChecks) {
        PLATFORM_INVARIANT(detail::FrameAllocator::LiveFrames() >= _running, kScheduler,
                           "fewer coroutine frames are out than strands wait");
    }
}

void Scheduler::CheckAfterStep(bool realTimePhase) {
    if (!detail::FullCheckDue(_checkedSteps++)) return;
    // A condition is not asked again here: that would run game code.
    for (const Strand* strand : _order) {
        if (strand->wait == WaitKind::Until) continue;
        PLATFORM_INVARIANT(!IsDue(*strand, realTimePhase), kScheduler,
                           realTimePhase ? "a real-time wait is still due after its step"
                                         : "a wait is still due after the routine step",
                           HostName(*strand));
    }
    Validate();
}

}  // namespace platform
