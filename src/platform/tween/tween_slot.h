#pragma once
// Internal: one pooled entry of the TweenSystem. A slot holds a tween, a
// sequence or a sequence's callback. The TweenSystem owns every slot; game
// code only sees Tween and Sequence handles. Fields are reset as a whole
// when a slot is reused, except the generation, which only moves on.

#include <cstdint>
#include <functional>

#include "platform/core/life.h"
#include "platform/core/math.h"
#include "platform/tween/ease.h"

namespace platform {

class Transform;

namespace detail {

enum class TweenKind : std::uint8_t {
    Position,  // world position
    LocalPosition,
    Height,  // world y only
    Jump,
    Scale,  // local scale
    PunchScale,
    Float,  // any float through a setter
    PunchFloat,
    Callback,  // a sequence's callback
    Sequence,
};

enum class TweenState : std::uint8_t { Free, Playing, Dead };

inline constexpr std::uint32_t kNoTween = 0xffffffffu;

struct TweenSlot {
    // Moves on when the slot's tween ends and when the slot is reused, so
    // handles to an ended tween read as not playing.
    std::uint32_t generation = 0;
    TweenKind kind = TweenKind::Float;
    TweenState state = TweenState::Free;
    Ease ease = kDefaultEase;
    bool realTime = false;
    bool started = false;  // start values taken (a sequence: locked)

    // Bound tweens end quietly when this life ends. The transform is only
    // read while the life holds.
    bool bound = false;
    LifeId targetLife{};
    Transform* transform = nullptr;

    // Start and end values; punches keep the amount in `to`; floats use x.
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    double elapsed = 0.0;  // local time, delay included
    float delay = 0.0f;
    float duration = 0.0f;
    float height = 0.0f;      // jump hop height
    int count = 1;            // jump hops, punch vibrations
    float elasticity = 1.0f;  // punch

    std::function<void(float)> setter;
    std::function<void()> onComplete;

    // Sequence tree: a child is driven by its parent, never on its own.
    std::uint32_t parent = kNoTween;
    std::uint32_t firstChild = kNoTween;
    std::uint32_t lastChild = kNoTween;
    std::uint32_t nextSibling = kNoTween;
    double placedAt = 0.0;      // a child's start time in its parent
    double lastPlacedAt = 0.0;  // a sequence's: where Join places
    double intervalEnd = 0.0;   // a sequence's: end of its appended intervals
};

}  // namespace detail
}  // namespace platform
