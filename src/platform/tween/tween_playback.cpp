// TweenSystem, part two: stepping, rendering a tween or sequence at a local
// time, and applying values. Callbacks run from here may make, kill or
// complete any tween and destroy any object, so after each one the caller
// re-checks what it holds (slots stay in place: their chunks never move).

#include <algorithm>

#include "platform/core/invariant.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"
#include "platform/tween/tween_curves.h"
#include "platform/tween/tween_system.h"

namespace platform {

using detail::kNoTween;
using detail::TweenKind;
using detail::TweenSlot;
using detail::TweenState;

namespace {

// Exact at both ends (t = 0 gives a, t = 1 gives b), unlike a + (b - a) t.
float Mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return a * (1.0f - t) + b * t; }

// Clock comparisons allow for rounding, so a tween of exactly N frames does
// not slip to N + 1.
constexpr double kEpsilon = Time::kEpsilon;

}  // namespace

void TweenSystem::Step(FramePhase phase, const FrameClock& clock) {
    if (phase != FramePhase::Tweens) return;
    const double gameDelta = clock.deltaTime;
    // Real time advances by the 32-bit frame length game code sees.
    const double realDelta = static_cast<double>(static_cast<float>(clock.realDeltaTime));
    // Tweens made by callbacks during this loop begin next frame.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = _active[i];
        TweenSlot& slot = _slots[index];
        if (slot.state != TweenState::Playing || slot.parent != kNoTween) continue;
        Render(index, slot.elapsed + (slot.realTime ? realDelta : gameDelta));
    }
    Sweep();
    if (kInvariantChecks) CheckAfterStep();
}

void TweenSystem::Kill(std::uint32_t index, bool complete) {
    TweenSlot& slot = _slots[index];
    if (slot.state != TweenState::Playing) return;
    if (complete) {
        const std::uint32_t generation = slot.generation;
        Render(index, static_cast<double>(slot.delay) + Length(index));
        if (slot.generation != generation) return;
    }
    Retire(index);
}

TweenSystem::Outcome TweenSystem::Render(std::uint32_t index, double local) {
    TweenSlot& slot = _slots[index];
    slot.elapsed = local;
    switch (slot.kind) {
        case TweenKind::Callback:
            if (local + kEpsilon < 0.0) return Outcome::Running;
            Retire(index);
            slot.onComplete();
            return Outcome::Finished;
        case TweenKind::Sequence: return RenderSequence(index);
        default: return RenderTween(index);
    }
}

TweenSystem::Outcome TweenSystem::RenderTween(std::uint32_t index) {
    TweenSlot& slot = _slots[index];
    if (slot.bound && !LifeTable::IsAlive(slot.targetLife)) {
        Retire(index);
        return Outcome::Lost;
    }
    const double active = slot.elapsed - static_cast<double>(slot.delay);
    if (active + kEpsilon < 0.0) return Outcome::Running;
    if (!slot.started) {
        TakeStart(slot);
        slot.started = true;
    }
    const double duration = static_cast<double>(slot.duration);
    if (duration > 0.0 && active + kEpsilon < duration) {
        const std::uint32_t generation = slot.generation;
        Apply(slot, std::clamp(static_cast<float>(active / duration), 0.0f, 1.0f));
        return slot.generation == generation ? Outcome::Running : Outcome::Gone;
    }
    // Retire first: a setter or callback that kills this tween finds it done.
    Retire(index);
    Apply(slot, 1.0f);
    if (slot.onComplete) slot.onComplete();
    return Outcome::Finished;
}

TweenSystem::Outcome TweenSystem::RenderSequence(std::uint32_t index) {
    TweenSlot& seq = _slots[index];
    seq.started = true;
    const std::uint32_t generation = seq.generation;
    // A held target that is gone ends the sequence before any callback runs.
    if (LostTarget(index)) {
        Retire(index);
        return Outcome::Lost;
    }
    const double inner = seq.elapsed - static_cast<double>(seq.delay);
    if (inner + kEpsilon < 0.0) return Outcome::Running;
    // Placement order; the list is fixed once the sequence has begun.
    for (std::uint32_t c = seq.firstChild; c != kNoTween; c = _slots[c].nextSibling) {
        if (_slots[c].state != TweenState::Playing) continue;
        const double local = inner - _slots[c].placedAt;
        if (local + kEpsilon < 0.0) continue;
        const Outcome outcome = Render(c, local);
        if (seq.generation != generation) return Outcome::Gone;
        if (outcome == Outcome::Lost) {
            Retire(index);
            return Outcome::Lost;
        }
    }
    if (inner + kEpsilon < Length(index)) return Outcome::Running;
    Retire(index);
    if (seq.onComplete) seq.onComplete();
    return Outcome::Finished;
}

bool TweenSystem::LostTarget(std::uint32_t index) const {
    const TweenSlot& slot = _slots[index];
    if (slot.state != TweenState::Playing) return false;
    if (slot.bound && !LifeTable::IsAlive(slot.targetLife)) return true;
    for (std::uint32_t c = slot.firstChild; c != kNoTween; c = _slots[c].nextSibling) {
        if (LostTarget(c)) return true;
    }
    return false;
}

double TweenSystem::Length(std::uint32_t index) const {
    const TweenSlot& slot = _slots[index];
    if (slot.kind != TweenKind::Sequence) return static_cast<double>(slot.duration);
    // Killed items keep their place, so killing one never shortens the rest.
    double end = slot.intervalEnd;
    for (std::uint32_t c = slot.firstChild; c != kNoTween; c = _slots[c].nextSibling) {
        const TweenSlot& child = _slots[c];
        end = std::max(end, child.placedAt + static_cast<double>(child.delay) + Length(c));
    }
    return end;
}

void TweenSystem::TakeStart(TweenSlot& slot) {
    switch (slot.kind) {
        case TweenKind::Position:
        case TweenKind::Jump: slot.from = slot.transform->Position(); break;
        case TweenKind::LocalPosition: slot.from = slot.transform->LocalPosition(); break;
        case TweenKind::Height: slot.from.y = slot.transform->Position().y; break;
        case TweenKind::Scale:
        case TweenKind::PunchScale: slot.from = slot.transform->LocalScale(); break;
        case TweenKind::Float:
        case TweenKind::PunchFloat:
        case TweenKind::Callback:
        case TweenKind::Sequence: break;  // given when made, or no value
    }
}

void TweenSystem::Apply(TweenSlot& slot, float t) {
    const float eased = Evaluate(slot.ease, t);
    // Jumps and punches have fixed shapes; an overshooting ease must not
    // run them past their ends.
    const float shaped = Clamp01(eased);
    switch (slot.kind) {
        case TweenKind::Position:
            slot.transform->SetPosition(Mix(slot.from, slot.to, eased));
            break;
        case TweenKind::LocalPosition:
            slot.transform->SetLocalPosition(Mix(slot.from, slot.to, eased));
            break;
        case TweenKind::Height: {
            Vec3 position = slot.transform->Position();
            position.y = Mix(slot.from.y, slot.to.y, eased);
            slot.transform->SetPosition(position);
            break;
        }
        case TweenKind::Jump: {
            Vec3 position = Mix(slot.from, slot.to, shaped);
            position.y += slot.height * JumpHopFactor(shaped, slot.count);
            slot.transform->SetPosition(position);
            break;
        }
        case TweenKind::Scale: slot.transform->SetLocalScale(Mix(slot.from, slot.to, eased)); break;
        case TweenKind::PunchScale:
            slot.transform->SetLocalScale(
                slot.from + slot.to * PunchFactor(shaped, slot.count, slot.elasticity));
            break;
        case TweenKind::Float: slot.setter(Mix(slot.from.x, slot.to.x, eased)); break;
        case TweenKind::PunchFloat:
            slot.setter(slot.from.x + slot.to.x * PunchFactor(shaped, slot.count, slot.elasticity));
            break;
        case TweenKind::Callback:
        case TweenKind::Sequence: break;
    }
}

}  // namespace platform
