#pragma once
// TrailRenderer: the streak an object leaves behind. Each late frame
// (phase 9), while emitting, it records its object's world position when the
// object has moved at least minVertexDistance since the newest point (or
// there is none); then, emitting or not, it drops every point whose age has
// reached `time` (so time 0 shows nothing). The renderer draws from the
// object's current position back through the points, newest to oldest.
//
// Points are stamped with game time and kept in a fixed ring made when the
// trail is made: a full ring overwrites its oldest point, and no frame
// allocates. Deactivation clears the trail, so an object taken from a pool
// does not streak from where it was last seen.

#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render_state/color4.h"

namespace platform {

struct TrailPoint {
    Vec3 position{0.0f};
    double time = 0.0;  // game time when recorded
};

class TrailRenderer final : public Component {
public:
    static constexpr std::size_t kDefaultCapacity = 64;

    TrailRenderer();

    float width = 0.1f;
    Color4 color{kColorWhite};
    // Smaller moves record nothing; <= 0 records every emitting frame.
    float minVertexDistance = 0.1f;

    // How long a point lives, in game seconds; negative reads as 0, NaN is
    // refused with a warning.
    float time() const { return _time; }
    void SetTime(float seconds);

    bool emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }

    void Clear();

    std::size_t PointCount() const { return _count; }
    // 0 is the oldest; index must be < PointCount().
    const TrailPoint& Point(std::size_t index) const;

    std::size_t capacity() const { return _ring.size(); }
    // Makes a new ring (clearing the trail); 0 is refused with a warning.
    // Meant for set-up, not for every frame.
    void SetCapacity(std::size_t points);

protected:
    // Joins the scene's RenderRegistry.
    void OnCreated() override;
    void OnDeactivated() override;
    void OnLateFrame() override;

private:
    void Record(Vec3 position, double now);
    void DropExpired(double now);

    std::vector<TrailPoint> _ring;
    std::size_t _oldest = 0;
    std::size_t _count = 0;
    float _time = 5.0f;
    bool _emitting = true;
};

}  // namespace platform
