// TweenSystem::Validate: the pool checked against itself.
//
// What holds between steps:
// - free list: each free slot once, each entry a free slot reset to nothing
//   (no links, no callbacks, no target);
// - states: a slot plays exactly while its generation is odd (a tween's end
//   and a slot's reuse both move it on, so an old handle never matches);
// - ownership: every slot in use is reached exactly once, either as a tween
//   of its own in the playing list or from its sequence's list of children;
//   the playing list holds no slot twice and none that is free;
// - sequences: a child names its sequence, the last child is the end of the
//   list, only sequences have children, and an ended one has no child still
//   playing; a callback lives only inside a sequence;
// - targets: a transform tween has its target's transform (read while the
//   target lives), a float tween its setter; sizes are within their ranges.
// Right after Step, the playing list holds only playing tweens of their own.

#include <cmath>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/invariant.h"
#include "platform/tween/tween_system.h"

namespace platform {

using detail::kNoTween;
using detail::TweenKind;
using detail::TweenSlot;
using detail::TweenState;

namespace {

constexpr std::string_view kTweens = "TweenSystem";

bool MovesTransform(TweenKind kind) {
    switch (kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::Height:
        case TweenKind::Jump:
        case TweenKind::Scale:
        case TweenKind::PunchScale: return true;
        default: return false;
    }
}

// Marks per slot.
constexpr std::uint8_t kFree = 1;
constexpr std::uint8_t kPlayingList = 2;
constexpr std::uint8_t kReached = 4;

}  // namespace

void TweenSystem::Validate() const {
    PLATFORM_INVARIANT(LifeTable::IsAlive(_life), kTweens, "the system's own life has ended");
    const std::size_t slots = _slots.size();
    _checkMarks.assign(slots, 0);

    // --- free list ---
    for (const std::uint32_t index : _free) {
        PLATFORM_INVARIANT(index < slots, kTweens,
                           "the free list names a slot that does not exist");
        PLATFORM_INVARIANT((_checkMarks[index] & kFree) == 0, kTweens,
                           "a slot is in the free list twice");
        _checkMarks[index] |= kFree;
        const TweenSlot& slot = _slots[index];
        PLATFORM_INVARIANT(slot.state == TweenState::Free, kTweens,
                           "the free list holds a slot in use");
        PLATFORM_INVARIANT(slot.parent == kNoTween && slot.firstChild == kNoTween &&
                               slot.lastChild == kNoTween && slot.nextSibling == kNoTween &&
                               !slot.setter && !slot.onComplete && !slot.bound &&
                               slot.transform == nullptr,
                           kTweens, "a free slot was not reset");
    }

    // --- the playing list, and what it reaches ---
    std::size_t reached = 0;
    const auto reach = [&](std::uint32_t index, auto& self) -> void {
        PLATFORM_INVARIANT((_checkMarks[index] & kReached) == 0, kTweens,
                           "a slot is reached twice (in two sequences, or a loop of children)");
        _checkMarks[index] |= kReached;
        ++reached;
        const TweenSlot& slot = _slots[index];
        std::uint32_t last = kNoTween;
        for (std::uint32_t c = slot.firstChild; c != kNoTween; c = _slots[c].nextSibling) {
            PLATFORM_INVARIANT(c < slots && _slots[c].parent == index, kTweens,
                               "a sequence's child does not name it as its parent");
            PLATFORM_INVARIANT(_slots[c].state != TweenState::Free, kTweens,
                               "a sequence holds a free slot");
            PLATFORM_INVARIANT(
                slot.state == TweenState::Playing || _slots[c].state == TweenState::Dead, kTweens,
                "an ended sequence has a child still playing");
            self(c, self);
            last = c;
        }
        PLATFORM_INVARIANT(slot.lastChild == last, kTweens,
                           "a sequence's last child is not its list's end");
    };
    for (const std::uint32_t index : _active) {
        PLATFORM_INVARIANT(index < slots, kTweens,
                           "the playing list names a slot that does not exist");
        PLATFORM_INVARIANT((_checkMarks[index] & kPlayingList) == 0, kTweens,
                           "a slot is in the playing list twice (it would step twice a frame)");
        _checkMarks[index] |= kPlayingList;
        PLATFORM_INVARIANT(_slots[index].state != TweenState::Free, kTweens,
                           "the playing list holds a free slot");
        // One placed in a sequence is reached from it; it leaves this list at
        // the next sweep.
        if (_slots[index].parent == kNoTween) reach(index, reach);
    }

    // --- every slot ---
    std::size_t inUse = 0;
    for (std::size_t index = 0; index < slots; ++index) {
        const TweenSlot& slot = _slots[index];
        const bool odd = (slot.generation & 1u) != 0;
        PLATFORM_INVARIANT(odd == (slot.state == TweenState::Playing), kTweens,
                           "a slot's generation does not tell whether it plays");
        if (slot.state == TweenState::Free) {
            PLATFORM_INVARIANT((_checkMarks[index] & kFree) != 0, kTweens,
                               "a free slot is missing from the free list");
            continue;
        }
        ++inUse;
        PLATFORM_INVARIANT(slot.kind == TweenKind::Sequence || slot.firstChild == kNoTween, kTweens,
                           "a tween that is not a sequence has children");
        PLATFORM_INVARIANT(
            slot.kind != TweenKind::Callback || (slot.parent != kNoTween && slot.onComplete),
            kTweens, "a sequence callback stands outside a sequence or has no function");
        PLATFORM_INVARIANT(slot.duration >= 0.0f && slot.delay >= 0.0f && slot.count >= 1 &&
                               slot.elasticity >= 0.0f && slot.elasticity <= 1.0f,
                           kTweens,
                           "a tween's duration, delay, count or elasticity is out of range");
        if (MovesTransform(slot.kind)) {
            PLATFORM_INVARIANT(slot.bound && slot.transform != nullptr, kTweens,
                               "a transform tween has no target");
            if (LifeTable::IsAlive(slot.targetLife)) {
                PLATFORM_INVARIANT(slot.transform->gameObject().lifeId() == slot.targetLife,
                                   kTweens,
                                   "a transform tween moves another object than its target",
                                   slot.transform->gameObject().name());
            }
        }
        if (slot.kind == TweenKind::Float || slot.kind == TweenKind::PunchFloat) {
            PLATFORM_INVARIANT(static_cast<bool>(slot.setter), kTweens,
                               "a float tween has no setter");
        }
        if (slot.parent != kNoTween && slot.parent < slots) {
            const TweenSlot& sequence = _slots[slot.parent];
            PLATFORM_INVARIANT(sequence.kind == TweenKind::Sequence, kTweens,
                               "a tween's parent is not a sequence");
        }
        if (slot.kind == TweenKind::Sequence && slot.lastChild != kNoTween) {
            PLATFORM_INVARIANT(slot.lastPlacedAt == _slots[slot.lastChild].placedAt, kTweens,
                               "a sequence's join point is not where its last item was placed");
        }
    }
    PLATFORM_INVARIANT(_free.size() + inUse == slots, kTweens, "slots are neither free nor in use");
    PLATFORM_INVARIANT(
        reached == inUse, kTweens,
        "a slot in use is reached from neither the playing list nor a sequence (lost)");
}

void TweenSystem::CheckAfterStep() {
    for (const std::uint32_t index : _active) {
        const TweenSlot& slot = _slots[index];
        PLATFORM_INVARIANT(slot.state == TweenState::Playing && slot.parent == kNoTween, kTweens,
                           "the sweep left an ended or placed tween in the playing list");
    }
    if (detail::FullCheckDue(_checkedSteps++)) Validate();
}

}  // namespace platform
