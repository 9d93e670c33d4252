/*
 * Keeps a moving object's recent positions in a ring buffer. The live points are the _count slots
 * that start at _oldest and wrap past the end; recording, expiry and reading all rely on that
 * layout. Each late frame may append one point and then trims from the old end, which works
 * because points are stored in time order.
 */
#include "platform/render_state/trail_renderer.h"

#include <cassert>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/render_state/render_registry.h"
#include "platform/time/time.h"

namespace platform {

TrailRenderer::TrailRenderer() : _ring(kDefaultCapacity) {}

void TrailRenderer::SetTime(float seconds) {
    if (std::isnan(seconds)) {
        Log::Warning("TrailRenderer \"{}\": time NaN refused", gameObject().name());
        return;
    }
    _time = seconds > 0.0f ? seconds : 0.0f;
}

void TrailRenderer::Clear() {
    _oldest = 0;
    _count = 0;
}

const TrailPoint& TrailRenderer::Point(std::size_t index) const {
    assert(index < _count && "TrailRenderer::Point index out of range");
    // With 64 slots, _oldest 62 and _count 4, indices 0 to 3 read slots 62, 63, 0 and 1.
    return _ring[(_oldest + index) % _ring.size()];
}

void TrailRenderer::SetCapacity(std::size_t points) {
    if (points == 0) {
        Log::Warning("TrailRenderer \"{}\": capacity 0 refused", gameObject().name());
        return;
    }
    // The indices must be reset along with the storage, since _oldest could lie beyond the end of
    // a smaller ring.
    _ring.assign(points, TrailPoint{});
    Clear();
}

void TrailRenderer::OnCreated() { scene().Service<RenderRegistry>().Add(*this); }

void TrailRenderer::OnDeactivated() { Clear(); }

void TrailRenderer::OnLateFrame() {
    const double now = Time::time();
    if (_emitting) {
        const Vec3 position = transform().Position();
        bool moved = true;
        if (_count > 0) {
            const Vec3 step = position - Point(_count - 1).position;
            // Squared lengths are compared to spare a square root. The sign is tested first
            // because squaring would turn a negative minimum into a positive one.
            moved = minVertexDistance <= 0.0f ||
                    glm::dot(step, step) >= minVertexDistance * minVertexDistance;
        }
        if (moved) Record(position, now);
    }
    // Runs after recording, so with a time of 0 the point just added has age 0 and goes in the
    // same frame.
    DropExpired(now);
}

void TrailRenderer::Record(Vec3 position, double now) {
    const std::size_t capacity = _ring.size();
    if (_count == capacity) {
        // Full: the oldest point gives way.
        _oldest = (_oldest + 1) % capacity;
        --_count;
    }
    _ring[(_oldest + _count) % capacity] = TrailPoint{position, now};
    ++_count;
}

void TrailRenderer::DropExpired(double now) {
    // Ages compare as 32-bit floats, like the time they are held to, so a
    // point exactly `time` old (six 1/60 s frames against 0.1f) goes on time
    // instead of a frame late.
    while (_count > 0 && static_cast<float>(now - _ring[_oldest].time) >= _time) {
        _oldest = (_oldest + 1) % _ring.size();
        --_count;
    }
}

}  // namespace platform
