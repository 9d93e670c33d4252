#pragma once
// Tween: a small copyable handle to one tween (or sequence) of a
// TweenSystem. The system owns the tween; the handle only names it by slot
// index and generation, so a copy held after the tween ended, was killed or
// its system went away reads as not playing, and every call on it does
// nothing. Safe to keep across frames.
//
//   Tween pop = tweens.Scale(obj, Vec3{1.2f}, 0.3f).SetEase(Ease::OutBack)
//                   .SetDelay(0.1f).OnComplete([this] { Settle(); });
//   co_await Wait::Completion(pop);
//
// Setters change the tween in place and return the handle for chaining.
// Setting them on a tween placed in a sequence still works (its delay moves
// it inside the sequence), except SetRealTime: the sequence's clock rules.

#include <cstdint>
#include <functional>

#include "platform/core/life.h"
#include "platform/tween/ease.h"

namespace platform {

class TweenSystem;

namespace detail {
struct TweenSlot;
}  // namespace detail

class Tween {
public:
    using Callback = std::function<void()>;

    Tween() = default;

    // True until the tween completes, is killed or its target is destroyed
    // (a delayed tween that has not begun is playing). A sequence reads false
    // as soon as the target of a tween in it that has not ended is destroyed.
    bool IsPlaying() const;

    // Ends the tween now. complete = true first jumps to the end value and
    // calls the completion callback, as if it had finished; false leaves the
    // value where it is and calls nothing. A tween whose target is gone dies
    // quietly either way.
    void Kill(bool complete = false);

    Tween& SetEase(Ease ease);
    // Seconds before the tween begins; its start value is taken when it does.
    Tween& SetDelay(float seconds);
    // Runs on real (unscaled) time instead of game time.
    Tween& SetRealTime(bool realTime = true);
    // Replaces the completion callback; called once, when the tween ends by
    // itself or by Kill(true). Never called when its target was destroyed.
    Tween& OnComplete(Callback callback);

    // Seconds from begin to end, delay excluded (a sequence: its length so
    // far); 0 for a handle that is not playing.
    float Duration() const;

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenSystem;
    friend class Sequence;
    Tween(TweenSystem& system, LifeId systemLife, std::uint32_t index, std::uint32_t generation)
        : _system(&system), _systemLife(systemLife), _index(index), _generation(generation) {}

    // The system while it exists, else nullptr.
    TweenSystem* System() const;
    // The slot while this handle's tween is playing, else nullptr.
    detail::TweenSlot* Slot() const;

    TweenSystem* _system = nullptr;
    LifeId _systemLife{};
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace platform
