// TweenSystem, part one: the pool, making tweens, building sequences and
// killing by target. Stepping and applying values: tween_playback.cpp.
//
// Sections: life · making tweens · sequences · kill by target · pool.

#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/log/log.h"

namespace platform {

using detail::kNoTween;
using detail::TweenKind;
using detail::TweenSlot;
using detail::TweenState;

namespace {

// Negative or NaN durations from data fail softly to 0 (done on first step).
float CheckedDuration(float duration) {
    if (duration >= 0.0f) return duration;
    Log::Warning("Tween: duration {} is negative, using 0", duration);
    return 0.0f;
}

int CheckedCount(int count, const char* what) {
    if (count >= 1) return count;
    Log::Warning("Tween: {} {} is below 1, using 1", what, count);
    return 1;
}

}  // namespace

// --- life ---

TweenSystem::TweenSystem(Scene& /*scene*/) : _life(LifeTable::Acquire()) {}

TweenSystem::~TweenSystem() { LifeTable::Release(_life); }

// --- making tweens ---

Tween TweenSystem::Move(GameObject& target, Vec3 to, float duration) {
    const std::uint32_t index = NewTransformTween(TweenKind::Position, target, duration);
    _slots[index].to = to;
    return MakeHandle(index);
}

Tween TweenSystem::MoveLocal(GameObject& target, Vec3 to, float duration) {
    const std::uint32_t index = NewTransformTween(TweenKind::LocalPosition, target, duration);
    _slots[index].to = to;
    return MakeHandle(index);
}

Tween TweenSystem::MoveHeight(GameObject& target, float toY, float duration) {
    const std::uint32_t index = NewTransformTween(TweenKind::Height, target, duration);
    _slots[index].to.y = toY;
    return MakeHandle(index);
}

Tween TweenSystem::Jump(GameObject& target, Vec3 to, float height, int hops, float duration) {
    const std::uint32_t index = NewTransformTween(TweenKind::Jump, target, duration);
    TweenSlot& slot = _slots[index];
    slot.to = to;
    slot.height = height;
    slot.count = CheckedCount(hops, "jump hops");
    slot.ease = Ease::Linear;
    return MakeHandle(index);
}

Tween TweenSystem::Scale(GameObject& target, Vec3 to, float duration) {
    const std::uint32_t index = NewTransformTween(TweenKind::Scale, target, duration);
    _slots[index].to = to;
    return MakeHandle(index);
}

Tween TweenSystem::PunchScale(GameObject& target, Vec3 punch, float duration, int vibrations,
                              float elasticity) {
    const std::uint32_t index = NewTransformTween(TweenKind::PunchScale, target, duration);
    TweenSlot& slot = _slots[index];
    slot.to = punch;
    slot.count = CheckedCount(vibrations, "punch vibrations");
    slot.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    slot.ease = Ease::Linear;
    return MakeHandle(index);
}

Tween TweenSystem::Float(const Object& target, float from, float to, float duration,
                         Setter setter) {
    const std::uint32_t index =
        NewFloatTween(TweenKind::Float, &target, duration, std::move(setter));
    _slots[index].from.x = from;
    _slots[index].to.x = to;
    return MakeHandle(index);
}

Tween TweenSystem::Float(float from, float to, float duration, Setter setter) {
    const std::uint32_t index =
        NewFloatTween(TweenKind::Float, nullptr, duration, std::move(setter));
    _slots[index].from.x = from;
    _slots[index].to.x = to;
    return MakeHandle(index);
}

Tween TweenSystem::PunchFloat(const Object& target, float start, float punch, float duration,
                              Setter setter, int vibrations, float elasticity) {
    const std::uint32_t index =
        NewFloatTween(TweenKind::PunchFloat, &target, duration, std::move(setter));
    TweenSlot& slot = _slots[index];
    slot.from.x = start;
    slot.to.x = punch;
    slot.count = CheckedCount(vibrations, "punch vibrations");
    slot.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    slot.ease = Ease::Linear;
    return MakeHandle(index);
}

std::uint32_t TweenSystem::NewTransformTween(TweenKind kind, GameObject& target, float duration) {
    const std::uint32_t index = Acquire(kind, duration);
    TweenSlot& slot = _slots[index];
    slot.bound = true;
    slot.targetLife = target.lifeId();
    slot.transform = &target.transform();
    _active.push_back(index);
    return index;
}

std::uint32_t TweenSystem::NewFloatTween(TweenKind kind, const Object* target, float duration,
                                         Setter setter) {
    assert(setter && "a float tween needs a setter");
    const std::uint32_t index = Acquire(kind, duration);
    TweenSlot& slot = _slots[index];
    slot.bound = target != nullptr;
    if (target) slot.targetLife = target->lifeId();
    slot.setter = std::move(setter);
    _active.push_back(index);
    return index;
}

// --- sequences ---

Sequence TweenSystem::CreateSequence() {
    const std::uint32_t index = Acquire(TweenKind::Sequence, 0.0f);
    _active.push_back(index);
    return Sequence(MakeHandle(index));
}

TweenSlot* TweenSystem::PlayingSequence(const Tween& sequence) {
    TweenSlot* slot = Find(sequence._index, sequence._generation);
    if (!slot || slot->kind != TweenKind::Sequence) {
        Log::Warning("Sequence: nothing placed, the sequence is not playing");
        return nullptr;
    }
    if (slot->started) {
        Log::Warning("Sequence: nothing placed, the sequence has already begun");
        return nullptr;
    }
    return slot;
}

void TweenSystem::Place(const Tween& sequence, const Tween& item, Placement placement, double at) {
    if (!PlayingSequence(sequence)) return;
    TweenSlot* child = item.System() == this ? Find(item._index, item._generation) : nullptr;
    if (!child) {
        Log::Warning("Sequence: the tween to place is not playing");
        return;
    }
    assert(child->parent == kNoTween && "a tween can be placed in one sequence only");
    for (std::uint32_t up = sequence._index; up != kNoTween; up = _slots[up].parent) {
        assert(up != item._index && "a sequence cannot hold itself");
    }
    if (child->kind == TweenKind::Sequence && child->started) {
        Log::Warning("Sequence: a sequence that has begun cannot be placed in another");
        return;
    }
    // Whatever it did on its own so far is dropped: the sequence drives it now.
    child->elapsed = 0.0;
    child->started = false;
    Link(sequence._index, item._index, placement, at);
}

void TweenSystem::PlaceCallback(const Tween& sequence, Callback callback, Placement placement,
                                double at) {
    if (!PlayingSequence(sequence)) return;
    assert(callback && "a sequence callback needs a function");
    const std::uint32_t index = Acquire(TweenKind::Callback, 0.0f);
    _slots[index].onComplete = std::move(callback);
    Link(sequence._index, index, placement, at);
}

void TweenSystem::Link(std::uint32_t sequence, std::uint32_t child, Placement placement,
                       double at) {
    TweenSlot& seq = _slots[sequence];
    TweenSlot& item = _slots[child];
    double start = 0.0;
    switch (placement) {
        case Placement::Append: start = Length(sequence); break;
        case Placement::Join: start = seq.lastPlacedAt; break;
        case Placement::Insert: start = std::max(at, 0.0); break;
    }
    item.parent = sequence;
    item.placedAt = start;
    item.nextSibling = kNoTween;
    if (seq.lastChild == kNoTween) {
        seq.firstChild = child;
    } else {
        _slots[seq.lastChild].nextSibling = child;
    }
    seq.lastChild = child;
    seq.lastPlacedAt = start;
}

void TweenSystem::AddInterval(const Tween& sequence, double seconds) {
    if (!PlayingSequence(sequence)) return;
    _slots[sequence._index].intervalEnd = Length(sequence._index) + std::max(seconds, 0.0);
}

// --- kill by target ---

bool TweenSystem::Holds(std::uint32_t index, LifeId target) const {
    const TweenSlot& slot = _slots[index];
    if (slot.state != TweenState::Playing) return false;
    if (slot.bound && slot.targetLife == target) return true;
    for (std::uint32_t c = slot.firstChild; c != kNoTween; c = _slots[c].nextSibling) {
        if (Holds(c, target)) return true;
    }
    return false;
}

void TweenSystem::KillTweensOf(const Object& target, bool complete) {
    const LifeId life = target.lifeId();
    // Completing may run callbacks that make tweens; those are not looked at.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = _active[i];
        const TweenSlot& slot = _slots[index];
        if (slot.parent != kNoTween || !Holds(index, life)) continue;
        Kill(index, complete);
    }
}

void TweenSystem::KillAll(bool complete) {
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = _active[i];
        const TweenSlot& slot = _slots[index];
        if (slot.parent != kNoTween || slot.state != TweenState::Playing) continue;
        Kill(index, complete);
    }
}

std::size_t TweenSystem::PlayingCount() const {
    std::size_t playing = 0;
    for (const std::uint32_t index : _active) {
        const TweenSlot& slot = _slots[index];
        if (slot.parent == kNoTween && slot.state == TweenState::Playing && !LostTarget(index))
            ++playing;
    }
    return playing;
}

// --- pool ---

void TweenSystem::Reserve(std::size_t count) {
    _free.reserve(std::max(count, _free.capacity()));
    _active.reserve(count);
    for (std::size_t i = _slots.size(); i < count; ++i) {
        _slots.emplace_back();
        _free.push_back(static_cast<std::uint32_t>(i));
    }
}

std::uint32_t TweenSystem::Acquire(TweenKind kind, float duration) {
    std::uint32_t index = kNoTween;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
        // Room for every slot, so freeing never allocates.
        if (_free.capacity() < _slots.size()) _free.reserve(2 * _slots.size());
    }
    // A freed slot was reset by FreeTree; only the generation carries over.
    TweenSlot& slot = _slots[index];
    ++slot.generation;
    slot.state = TweenState::Playing;
    slot.kind = kind;
    slot.duration = CheckedDuration(duration);
    return index;
}

Tween TweenSystem::MakeHandle(std::uint32_t index) {
    return Tween(*this, _life, index, _slots[index].generation);
}

TweenSlot* TweenSystem::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= _slots.size()) return nullptr;
    TweenSlot& slot = _slots[index];
    if (slot.generation != generation || slot.state != TweenState::Playing) return nullptr;
    // Dead with its target at once, though the slot ends at the next step.
    if (LostTarget(index)) return nullptr;
    return &slot;
}

void TweenSystem::Retire(std::uint32_t index) {
    TweenSlot& slot = _slots[index];
    if (slot.state != TweenState::Playing) return;
    slot.state = TweenState::Dead;
    ++slot.generation;
    for (std::uint32_t c = slot.firstChild; c != kNoTween; c = _slots[c].nextSibling) Retire(c);
}

void TweenSystem::FreeTree(std::uint32_t index) {
    TweenSlot& slot = _slots[index];
    for (std::uint32_t c = slot.firstChild; c != kNoTween;) {
        const std::uint32_t next = _slots[c].nextSibling;
        FreeTree(c);
        c = next;
    }
    const std::uint32_t generation = slot.generation;
    slot = TweenSlot{};
    slot.generation = generation;
    _free.push_back(index);
}

void TweenSystem::Sweep() {
    std::size_t kept = 0;
    for (const std::uint32_t index : _active) {
        const TweenSlot& slot = _slots[index];
        // Placed in a sequence (its root frees it), or freed with one just now.
        if (slot.parent != kNoTween || slot.state == TweenState::Free) continue;
        if (slot.state == TweenState::Dead) {
            FreeTree(index);
            continue;
        }
        _active[kept++] = index;
    }
    _active.resize(kept);
}

}  // namespace platform
