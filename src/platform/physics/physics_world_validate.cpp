// PhysicsWorld::Validate: the registry, the buckets and the kept shapes
// checked against each other.
//
// What holds between steps:
// - registry: colliders by rising serial, each knowing its slot, each
//   active (a collider is registered only while active); the hole count is
//   the number of holes;
// - bodies (as placed at the last step): by rising serial, the newest one
//   the placed serial; every registered collider placed then has its body,
//   and its layer and trigger kind are still the body's, so it sits in the
//   one bucket they say (a query for its layer looks there);
// - buckets: each body on a layer is in exactly its bucket, once, and in no
//   other; the in-use bits are the buckets holding bodies; a bucket gridded
//   this step has a box per body and a grid of those boxes, consistent with
//   itself;
// - pairs: this step's overlapping pairs sorted by key without repeats (a
//   repeat would be entered twice), each key naming its two bodies, and
//   kept as the previous step's for the next;
// - kept shapes: a collider whose placement version is the one its shape
//   was worked out for holds the shape a fresh computation gives (a size
//   setter that forgets to drop the kept shape shows here).

#include <algorithm>
#include <bit>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/invariant.h"
#include "platform/physics/collider.h"
#include "platform/physics/crowd_range.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {

constexpr std::string_view kPhysics = "PhysicsWorld";

bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(Vec3 a, Vec3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

// Bit for bit: the same inputs give the same floats.
bool SameShape(const WorldShape& x, const WorldShape& y) {
    if (x.kind != y.kind) return false;
    if (x.IsRound()) return Same(x.a, y.a) && Same(x.b, y.b) && Same(x.radius, y.radius);
    return Same(x.box.center, y.box.center) && Same(x.box.axes[0], y.box.axes[0]) &&
           Same(x.box.axes[1], y.box.axes[1]) && Same(x.box.axes[2], y.box.axes[2]) &&
           Same(x.box.halfExtents, y.box.halfExtents);
}

}  // namespace

std::string_view PhysicsWorld::BodyName(const Body& body) {
    const Collider* collider = body.collider.Get();
    return collider ? std::string_view(collider->gameObject().name()) : "a collider gone since";
}

void PhysicsWorld::Validate() const {
    // --- registry, against the bodies ---
    std::size_t holes = 0;
    std::uint32_t previousSerial = 0;
    std::size_t body = 0;
    for (std::size_t slot = 0; slot < _colliders.size(); ++slot) {
        const Collider* collider = _colliders[slot];
        if (!collider) {
            ++holes;
            continue;
        }
        const std::string_view name = collider->gameObject().name();
        PLATFORM_INVARIANT(collider->_serial > previousSerial, kPhysics,
                           "registered colliders are not by rising serial (one registered twice?)",
                           name);
        previousSerial = collider->_serial;
        PLATFORM_INVARIANT(collider->_slot == static_cast<std::int32_t>(slot), kPhysics,
                           "a collider does not know its slot", name);
        PLATFORM_INVARIANT(collider->IsActive(), kPhysics,
                           "an inactive collider is still registered", name);
        if (collider->_serial > _placedSerial) continue;  // registered since the step
        // Both lists rise by serial: walk the bodies along.
        while (body < _bodies.size() && _bodies[body].serial < collider->_serial) ++body;
        PLATFORM_INVARIANT(body < _bodies.size() && _bodies[body].serial == collider->_serial &&
                               _bodies[body].collider.Get() == collider,
                           kPhysics, "a collider registered at the step has no body", name);
        const Body& placed = _bodies[body];
        PLATFORM_INVARIANT(placed.object == &collider->gameObject(), kPhysics,
                           "a body names another object than its collider's", name);
        PLATFORM_INVARIANT(
            placed.layer == collider->layer() && placed.isTrigger == collider->_isTrigger, kPhysics,
            "a registered collider changed layer or trigger kind since it was placed, so it "
            "sits in another bucket than queries for it look in",
            name);
        PLATFORM_INVARIANT(placed.shape == nullptr || placed.shape == &collider->_shape, kPhysics,
                           "a body's shape is not its collider's kept shape", name);
    }
    PLATFORM_INVARIANT(holes == _holes, kPhysics, "the hole count disagrees with the registry");

    // --- bodies ---
    std::uint32_t previousBody = 0;
    std::size_t onLayers = 0;
    for (const Body& placed : _bodies) {
        PLATFORM_INVARIANT(placed.serial > previousBody, kPhysics,
                           "bodies are not by rising serial");
        previousBody = placed.serial;
        if (placed.layer >= 0 && placed.layer < kLayerCount) ++onLayers;
    }
    PLATFORM_INVARIANT(_placedSerial == (_bodies.empty() ? 0 : _bodies.back().serial), kPhysics,
                       "the placed serial is not the newest body's");

    // --- buckets ---
    std::size_t inBuckets = 0;
    for (int index = 0; index < kBucketCount; ++index) {
        const Bucket& bucket = _buckets[static_cast<std::size_t>(index)];
        const std::uint64_t bit = std::uint64_t{1} << index;
        PLATFORM_INVARIANT(((_usedBuckets & bit) != 0) == !bucket.bodies.empty(), kPhysics,
                           "a bucket's in-use bit disagrees with its bodies");
        std::uint32_t previous = 0;
        for (std::size_t k = 0; k < bucket.bodies.size(); ++k) {
            const std::uint32_t b = bucket.bodies[k];
            PLATFORM_INVARIANT(b < _bodies.size() && (k == 0 || previous < b), kPhysics,
                               "a bucket's bodies are not rising body indices (one listed twice?)");
            previous = b;
            const Body& placed = _bodies[b];
            PLATFORM_INVARIANT(BucketOf(placed.layer, placed.isTrigger) == index, kPhysics,
                               "a body is in a bucket its layer and trigger kind do not say",
                               BodyName(placed));
        }
        inBuckets += bucket.bodies.size();
        if ((_builtBuckets & bit) == 0) continue;
        PLATFORM_INVARIANT((_usedBuckets & bit) != 0, kPhysics, "a bucket not in use was gridded");
        PLATFORM_INVARIANT(bucket.bounds.size() == bucket.bodies.size() &&
                               bucket.grid.itemCount() == bucket.bodies.size(),
                           kPhysics, "a gridded bucket's boxes or grid do not match its bodies");
        bucket.grid.Validate();
    }
    // With each listing in its own bucket and none twice, the counts agree
    // exactly when every body on a layer is listed.
    PLATFORM_INVARIANT(inBuckets == onLayers, kPhysics,
                       "a body on a layer is missing from its bucket");

    // --- pairs ---
    // Entry is what is in this step's sorted pairs and not in the previous
    // step's; a pair listed twice would be entered twice.
    for (std::size_t i = 1; i < _overlaps.size(); ++i) {
        PLATFORM_INVARIANT(_overlaps[i - 1].key < _overlaps[i].key, kPhysics,
                           "the step's overlapping pairs are not sorted, or one is listed twice");
    }
    PLATFORM_INVARIANT(_previous.size() == _overlaps.size(), kPhysics,
                       "the pairs kept for the next step are not this step's");
    for (std::size_t i = 0; i < _previous.size(); ++i) {
        PLATFORM_INVARIANT(_previous[i] == _overlaps[i].key, kPhysics,
                           "the pairs kept for the next step are not this step's");
    }
    for (const Pair& pair : _overlaps) {
        if (pair.range) {
            PLATFORM_INVARIANT(pair.first < _ranges.size() && pair.second < _bodies.size(),
                               kPhysics, "a range's pair names no range or no body");
            // A range switched off by a listener has left its slot empty.
            const CrowdRange* range = _ranges[pair.first];
            if (!range) continue;
            const std::uint64_t low = std::min(range->_serial, _bodies[pair.second].serial);
            const std::uint64_t high = std::max(range->_serial, _bodies[pair.second].serial);
            PLATFORM_INVARIANT(range->_serial == 0 || pair.key == ((low << 32) | high), kPhysics,
                               "a range's pair key does not name its range and its body");
            continue;
        }
        PLATFORM_INVARIANT(pair.first < pair.second && pair.second < _bodies.size() &&
                               pair.key == ((std::uint64_t{_bodies[pair.first].serial} << 32) |
                                            _bodies[pair.second].serial),
                           kPhysics,
                           "a pair's key does not name its two bodies, earlier one first");
    }

    // --- kept shapes ---
    for (const Collider* collider : _colliders) {
        if (!collider || !collider->_shapeKnown) continue;
        if (collider->_shapeVersion != collider->transform().PlacementVersion()) continue;
        PLATFORM_INVARIANT(
            SameShape(collider->_shape, collider->PlaceShape()), kPhysics,
            "a kept shape is out of date though the placement is unchanged (a size set "
            "without dropping it?)",
            collider->gameObject().name());
    }
}

}  // namespace platform
