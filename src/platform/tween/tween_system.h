#pragma once
// TweenSystem: the scene's tweens. A SceneService stepped in the tween phase
// (FramePhase::Tweens, 7); reach it with scene.Service<TweenSystem>().
//
// Every tween animates one value of one target over a duration: each frame
// its value is set from the eased progress (never accumulated), and on the
// last step exactly to its end value. It advances by game time
// (the frame clock's exact delta) unless set to real time. Its start value is taken
// when it begins (after its delay, or when its sequence reaches it). A tween
// of duration 0 completes on its first step. Easing defaults to
// Ease::OutQuad (jumps and punches: linear, see ease.h).
//
// A tween dies quietly with its target: once the target object is destroyed
// the tween stops at its next step without a callback. Tweens made during
// the tween phase (in a callback) begin stepping next frame.
//
// Storage is pooled: slots are reused through a free list and a steady frame
// allocates nothing. A slot freed in a frame's step is reused from the next
// frame on, so the pool grows to the most tweens alive in one frame plus
// those renewed in it (Reserve sizes it up front). Callbacks are
// std::function; keep the lambdas small (two pointers, trivially copyable)
// so they fit its inline buffer.
//
// The system owns its tweens and their callbacks; handles (Tween, Sequence)
// stay safe after it is gone. Single-threaded, like the frame loop.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/life.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/tween/ease.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_slot.h"

namespace platform {

class Object;
class GameObject;

class TweenSystem final : public SceneService {
public:
    using Setter = std::function<void(float)>;
    using Callback = std::function<void()>;

    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    std::span<const ServiceStep> Steps() const override {
        static constexpr ServiceStep kSteps[] = {{FramePhase::Tweens, 0}};
        return kSteps;
    }
    void Step(FramePhase phase, const FrameClock& clock) override;

    // --- transform tweens (the target's world or local values) ---
    Tween Move(GameObject& target, Vec3 to, float duration);
    Tween MoveLocal(GameObject& target, Vec3 to, float duration);
    // World height only; the ground-plane position stays free for others.
    Tween MoveHeight(GameObject& target, float toY, float duration);
    // To `to` in `hops` hops of `height` (world position); see tween_curves.h.
    Tween Jump(GameObject& target, Vec3 to, float height, int hops, float duration);
    Tween Scale(GameObject& target, Vec3 to, float duration);
    // Local scale leaves toward start + punch and settles back exactly on it.
    Tween PunchScale(GameObject& target, Vec3 punch, float duration, int vibrations = 10,
                     float elasticity = 1.0f);

    // --- float tweens through a setter (fill amount, opacity, alpha...) ---
    // Bound to target (a GameObject or a Component): dies with it.
    Tween Float(const Object& target, float from, float to, float duration, Setter setter);
    // Unbound: lives until it ends or is killed, so its setter must not
    // outlive what it touches.
    Tween Float(float from, float to, float duration, Setter setter);
    // Sets start + punch * PunchFactor(progress); ends exactly on start.
    Tween PunchFloat(const Object& target, float start, float punch, float duration, Setter setter,
                     int vibrations = 10, float elasticity = 1.0f);

    Sequence CreateSequence();

    // Kills every tween bound to target, and every sequence holding one that
    // has not ended; complete as in Tween::Kill.
    void KillTweensOf(const Object& target, bool complete = false);
    void KillAll(bool complete = false);

    // Tweens and sequences playing on their own (not inside a sequence).
    std::size_t PlayingCount() const;
    // Makes room for this many tweens up front.
    void Reserve(std::size_t count);

    // Stops the program with one line when the slots, the free list, the
    // playing list or a sequence's links disagree (see
    // platform/core/invariant.h). Checked builds run it after Step, on the
    // steps the schedule there picks; any build may call it between steps.
    void Validate() const;

private:
    friend class Tween;
    friend class Sequence;
    friend struct TweenSystemTestAccess;  // tests that break an invariant on purpose

    enum class Outcome : std::uint8_t { Running, Finished, Lost, Gone };
    enum class Placement : std::uint8_t { Append, Join, Insert };

    // --- pool (tween_system.cpp) ---
    std::uint32_t Acquire(detail::TweenKind kind, float duration);
    Tween MakeHandle(std::uint32_t index);
    std::uint32_t NewTransformTween(detail::TweenKind kind, GameObject& target, float duration);
    std::uint32_t NewFloatTween(detail::TweenKind kind, const Object* target, float duration,
                                Setter setter);
    detail::TweenSlot* Find(std::uint32_t index, std::uint32_t generation);
    detail::TweenSlot* PlayingSequence(const Tween& sequence);
    void Place(const Tween& sequence, const Tween& item, Placement placement, double at);
    void PlaceCallback(const Tween& sequence, Callback callback, Placement placement, double at);
    void Link(std::uint32_t sequence, std::uint32_t child, Placement placement, double at);
    void AddInterval(const Tween& sequence, double seconds);
    bool Holds(std::uint32_t index, LifeId target) const;
    // Ends the tween (and everything inside it) for its handles.
    void Retire(std::uint32_t index);
    void FreeTree(std::uint32_t index);
    void Sweep();
    // After Step (tween_system_validate.cpp): only playing tweens of their
    // own are left in the playing list, and Validate on schedule.
    void CheckAfterStep();

    // --- playback (tween_playback.cpp) ---
    void Kill(std::uint32_t index, bool complete);
    // Sets the local time of a tween and applies it; may run callbacks.
    Outcome Render(std::uint32_t index, double local);
    Outcome RenderTween(std::uint32_t index);
    Outcome RenderSequence(std::uint32_t index);
    double Length(std::uint32_t index) const;
    // A tween not yet ended (here or inside) whose target is gone.
    bool LostTarget(std::uint32_t index) const;
    void TakeStart(detail::TweenSlot& slot);
    void Apply(detail::TweenSlot& slot, float t);

    // Slots in chunks that never move, so that callbacks making new tweens
    // leave references in place; an index reaches its slot in two loads (a
    // deque's look-up cost more than the playing did).
    class Slots {
    public:
        detail::TweenSlot& operator[](std::size_t index) {
            return _chunks[index >> kShift][index & kMask];
        }
        const detail::TweenSlot& operator[](std::size_t index) const {
            return _chunks[index >> kShift][index & kMask];
        }
        std::size_t size() const { return _size; }
        // A new slot, as made.
        void emplace_back() {
            if ((_size >> kShift) == _chunks.size())
                _chunks.push_back(std::make_unique<detail::TweenSlot[]>(std::size_t{1} << kShift));
            ++_size;
        }

    private:
        static constexpr std::size_t kShift = 7;
        static constexpr std::size_t kMask = (std::size_t{1} << kShift) - 1;
        std::vector<std::unique_ptr<detail::TweenSlot[]>> _chunks;
        std::size_t _size = 0;
    };

    LifeId _life;
    Slots _slots;
    std::vector<std::uint32_t> _free;
    // Tweens playing on their own, in creation order; ended ones and ones
    // placed in sequences are swept after each step.
    std::vector<std::uint32_t> _active;
    std::uint64_t _checkedSteps = 0;
    // Validate's marks per slot, kept for their capacity.
    mutable std::vector<std::uint8_t> _checkMarks;
};

}  // namespace platform
