#pragma once
// Sequence: a handle to a timeline of tweens made by
// TweenSystem::CreateSequence(). Tweens placed in it are driven by the
// sequence, not on their own: each begins when the sequence's clock reaches
// its place (its own delay counts from there). The sequence lasts until its
// last placed item ends and then calls its own completion callback.
//
//   Sequence s = tweens.CreateSequence();
//   s.Append(tweens.Move(obj, a, 1.0f))      // 0.00 .. 1.00
//    .Join(tweens.Scale(obj, big, 0.5f))     // 0.00 .. 0.50
//    .AppendInterval(0.25f)                  // to 1.25
//    .Insert(1.75f, fade);                   // 1.75 .. 2.75, lasts 2.75 s
//
// Build it before it first steps (the frame's tween phase): placing into a
// sequence that has begun logs a warning and does nothing. A placed tween
// must be playing and not yet in a sequence. If the target of a tween in the
// sequence is destroyed before that tween ends, the whole sequence dies
// quietly (no callbacks), as a tween does.

#include <functional>

#include "platform/tween/tween.h"

namespace platform {

class Sequence {
public:
    using Callback = std::function<void()>;

    Sequence() = default;

    // After the current end.
    Sequence& Append(Tween tween);
    Sequence& Append(const Sequence& inner) { return Append(inner._tween); }
    // At the start of the item placed last (0 when none).
    Sequence& Join(Tween tween);
    Sequence& Join(const Sequence& inner) { return Join(inner._tween); }
    // At an absolute time in the sequence.
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& Insert(float atSeconds, const Sequence& inner) {
        return Insert(atSeconds, inner._tween);
    }
    // Moves the current end on by an empty stretch.
    Sequence& AppendInterval(float seconds);
    // Called once when the sequence's clock reaches the place.
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float atSeconds, Callback callback);

    Sequence& SetDelay(float seconds);
    Sequence& SetRealTime(bool realTime = true);
    Sequence& OnComplete(Callback callback);

    bool IsPlaying() const { return _tween.IsPlaying(); }
    // Kill(true) completes every item not yet ended, in placement order,
    // with their callbacks, then the sequence's own.
    void Kill(bool complete = false) { _tween.Kill(complete); }
    // Length so far, delay excluded.
    float Duration() const { return _tween.Duration(); }
    Tween AsTween() const { return _tween; }

private:
    friend class TweenSystem;
    explicit Sequence(Tween tween) : _tween(tween) {}
    // The owning system, or nullptr (logged) for an empty or orphaned handle.
    TweenSystem* System() const;

    Tween _tween;
};

}  // namespace platform
