#include "platform/physics/crowd.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/ground_push.h"
#include "platform/physics/physics_world.h"
#include "platform/time/time.h"

// Sections: membership · the step (place, obstacles, moves, write-back) · queries.

namespace platform {

namespace {

// Each step of a move covers at most this share of the radius, so a wall at
// least as thick as the radius cannot be skipped.
constexpr float kStepShareOfRadius = 0.5f;
constexpr float kMinStepLength = 0.01f;
constexpr int kMaxSteps = 64;
// Pushes per step: enough for a corner of two walls and a neighbour.
constexpr int kMaxPushes = 4;
// Extra distance a push adds so that the capsule ends clear of the surface.
constexpr float kSkin = 1e-4f;
// Grid cells no narrower than this, for a crowd of points.
constexpr float kMinCellSize = 0.05f;
constexpr std::uint32_t kLeft = 0xFFFFFFFFu;
// How far a gridded member may move in a step, as a share of a cell, before
// it is listed by every search instead of widening them all.
constexpr float kMoveMarginShareOfCell = 0.25f;
// Members pushed that far in one step before the grid is sorted anew.
constexpr std::size_t kRegridAfter = 32;

bool Contains(const Aabb& outer, const Aabb& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
           inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

WorldShape Shifted(WorldShape shape, Vec3 offset) {
    shape.a += offset;
    shape.b += offset;
    return shape;
}

}  // namespace

Crowd::Crowd(Scene& scene) : _scene(&scene) {}

Crowd::~Crowd() {
    // The scene destroys its objects before its services; this only matters
    // for a crowd torn down on its own.
    for (CharacterMover* mover : _movers) {
        if (mover) mover->_crowdSlot = -1;
    }
}

// --- membership ---

void Crowd::Join(CharacterMover& mover) {
    assert(mover._crowdSlot < 0 && "mover joined twice");
    mover._crowdSlot = static_cast<std::int32_t>(_movers.size());
    _movers.push_back(&mover);
    MarkBodies(mover, true);
}

void Crowd::MarkBodies(const CharacterMover& mover, bool member) {
    for (const auto& component : mover.gameObject().components()) {
        if (auto* collider = dynamic_cast<Collider*>(component.get())) {
            collider->_crowdBody = member;
            collider->_crowdMover = member ? &mover : nullptr;
        }
    }
}

void Crowd::Leave(CharacterMover& mover) {
    if (mover._crowdSlot < 0) return;
    const auto slot = static_cast<std::size_t>(mover._crowdSlot);
    assert(_movers[slot] == &mover);
    // A hole, not an erase: recorded moves name slots. Its moves are dropped.
    _movers[slot] = nullptr;
    ++_holes;
    mover._crowdSlot = -1;
    MarkBodies(mover, false);
}

void Crowd::Record(CharacterMover& mover, Vec3 flat) {
    assert(mover._crowdSlot >= 0);
    const auto slot = static_cast<std::uint32_t>(mover._crowdSlot);
    // Asked for before this frame's step: made with the others there.
    const FramePhase phase = _scene->currentPhase();
    const bool beforeStep = phase >= FramePhase::RealTime && phase <= FramePhase::Routines &&
                            _steppedFrame != Time::frameCount();
    if (beforeStep) {
        _requests.push_back({slot, flat});
        return;
    }
    // Asked for after it (a walk started by a trigger entry) or between
    // frames: made at once, after any still recorded, as a step of its own,
    // so it is not put off to the next frame's step and made there twice over.
    _requests.push_back({slot, flat});
    MakeMoves(Time::deltaTimeExact());
}

void Crowd::Compact() {
    if (_holes == 0) return;
    // Slots close up in join order; recorded moves follow their mover, and
    // those of movers that left are dropped.
    _remap.assign(_movers.size(), kLeft);
    std::size_t kept = 0;
    for (std::size_t slot = 0; slot < _movers.size(); ++slot) {
        CharacterMover* mover = _movers[slot];
        if (!mover) continue;
        _remap[slot] = static_cast<std::uint32_t>(kept);
        mover->_crowdSlot = static_cast<std::int32_t>(kept);
        _movers[kept++] = mover;
    }
    _movers.resize(kept);
    _holes = 0;
    std::erase_if(_requests, [this](Request& request) {
        request.slot = _remap[request.slot];
        return request.slot == kLeft;
    });
}

// --- the step ---

void Crowd::Step(FramePhase phase, const FrameClock& clock) {
    if (phase != FramePhase::Routines) return;
    _steppedFrame = clock.frameCount;
    MakeMoves(clock.deltaTime);
}

void Crowd::MakeMoves(double deltaTime) {
    Compact();
    PlaceMembers();
    if (!_requests.empty()) {
        GatherObstacles();
        // In the order asked for; a later one sees where the earlier ended.
        for (const Request& request : _requests) {
            Resolve(request.slot, request.flat);
            if (_regridDue) Regrid();
        }
        WriteBack(deltaTime);
        _requests.clear();
    }
    NoteVersions();
}

void Crowd::NoteVersions() {
    // The grid stays as placed: later queries widen by what moved, and take
    // the members placed otherwise since from these.
    for (std::size_t i = 0; i < _placedCount; ++i) {
        if (_movers[i]) _versions[i] = _movers[i]->transform().PlacementVersion();
    }
}

void Crowd::NoteStrays() {
    for (const std::uint32_t slot : _strays) _listed[slot] &= ~kStray;
    _strays.clear();
    for (std::size_t i = 0; i < _placedCount; ++i) {
        const CharacterMover* mover = _movers[i];
        if (!mover || mover->transform().PlacementVersion() == _versions[i]) continue;
        _listed[i] |= kStray;
        _strays.push_back(static_cast<std::uint32_t>(i));
    }
}

void Crowd::PlaceMembers() {
    const std::size_t count = _movers.size();
    _shapes.resize(count);
    _placed.resize(count);
    _now.resize(count);
    _offsets.assign(count, Vec3{0.0f});
    _griddedAt.assign(count, Vec3{0.0f});
    _lastMoves.resize(count);
    _versions.resize(count);
    _listed.assign(count, 0);
    _strays.clear();
    _alwaysListed.clear();
    _reaches.resize(count);
    _xs.resize(count);
    _zs.resize(count);
    _moved.assign(count, 0);
    _asked.assign(count, 0.0f);
    _maxReach = 0.0f;
    _maxMoved = 0.0f;
    _moveMargin = 0.0f;
    float reaches = 0.0f;
    std::size_t placedCount = 0;
    constexpr float kNowhere = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t i = 0; i < count; ++i) {
        const CharacterMover* mover = _movers[i];
        if (!mover) {
            // Out of the grid, and never asked for.
            _xs[i] = _zs[i] = kNowhere;
            _placed[i].layerBit = 0;
            _now[i].layerBit = 0;
            continue;
        }
        const WorldShape shape = mover->Shape();
        _shapes[i] = shape;
        Placed& placed = _placed[i];
        placed.bounds = ShapeBounds(shape);
        placed.radius = shape.radius;
        placed.low = std::min(shape.a.y, shape.b.y);
        placed.high = std::max(shape.a.y, shape.b.y);
        placed.upright = shape.IsUprightRound();
        placed.x = shape.a.x;
        placed.z = shape.a.z;
        placed.layerBit = LayerBit(mover->gameObject().layer());
        _now[i] = {placed.bounds.min.x, placed.bounds.max.x, placed.bounds.min.z,
                   placed.bounds.max.z, placed.bounds.min.y, placed.bounds.max.y,
                   placed.layerBit};
        const Vec3 middle = (shape.a + shape.b) * 0.5f;
        _xs[i] = middle.x;
        _zs[i] = middle.z;
        const float halfCore =
            0.5f * std::max(std::abs(shape.b.x - shape.a.x), std::abs(shape.b.z - shape.a.z));
        // A non-finite reach would swallow every query; such a member is
        // kept out of the grid instead.
        const float reach = shape.radius + halfCore;
        _reaches[i] = reach;
        if (std::isfinite(reach)) {
            reaches += reach;
            ++placedCount;
        } else {
            _xs[i] = _zs[i] = kNowhere;
        }
    }
    _placedCount = count;
    // Cells as wide as a typical body. A body reaching farther than a cell
    // (a boss among small monsters) would widen every search to many cells:
    // such members stay out of the grid, and every search lists them.
    const float meanReach = placedCount > 0 ? reaches / static_cast<float>(placedCount) : 0.0f;
    const float cellSize = std::max(2.0f * meanReach, kMinCellSize);
    _cellSize = cellSize;
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(_xs[i])) continue;
        if (_reaches[i] > cellSize) {
            _xs[i] = _zs[i] = kNowhere;
            _listed[i] = kAlways | kBig;
            _alwaysListed.push_back(static_cast<std::uint32_t>(i));
        } else {
            _maxReach = std::max(_maxReach, _reaches[i]);
        }
    }
    _bigCount = _alwaysListed.size();
    _grid.Build(_xs, _zs, cellSize);
    _moveMargin = kMoveMarginShareOfCell * _grid.cellSize();
}

void Crowd::Regrid() {
    // Every gridded member to where it is now; those pushed far are no
    // longer listed apart.
    for (std::size_t i = 0; i < _placedCount; ++i) {
        if ((_listed[i] & kBig) != 0 || !std::isfinite(_xs[i])) continue;
        _xs[i] += _offsets[i].x - _griddedAt[i].x;
        _zs[i] += _offsets[i].z - _griddedAt[i].z;
        _griddedAt[i] = _offsets[i];
        _listed[i] &= static_cast<std::uint8_t>(~kAlways);
    }
    _alwaysListed.resize(_bigCount);
    _regridDue = false;
    _maxMoved = 0.0f;
    _grid.Build(_xs, _zs, _cellSize);
    _moveMargin = kMoveMarginShareOfCell * _grid.cellSize();
}

void Crowd::GatherObstacles() {
    // One look for the whole step: every solid collider that any move could
    // meet, less the members' own bodies (the physics world knows them).
    _obstacles.clear();
    _gatheredAny = false;
    LayerMask masks = 0;
    Aabb reach{};
    bool any = false;
    // A mover asked to move twice starts its second move where the first
    // ended: each box grows by all that its mover was asked.
    for (const Request& request : _requests) {
        _asked[request.slot] += std::abs(request.flat.x) + std::abs(request.flat.z);
    }
    for (const Request& request : _requests) {
        const CharacterMover* mover = _movers[request.slot];
        if (!mover) continue;
        masks |= mover->layerMask;
        const Aabb around = _placed[request.slot].bounds.Expanded(_asked[request.slot]);
        reach = any ? Aabb::Union(reach, around) : around;
        any = true;
    }
    if (!any || masks == 0) return;
    _gathered = reach.Expanded(kSkin);
    _gatheredAny = true;
    FindObstacles(_gathered, masks, _obstacles);
}

void Crowd::FindObstacles(const Aabb& box, LayerMask mask, std::vector<Obstacle>& into) {
    _scene->Service<PhysicsWorld>().OverlapObstacles(box, mask, _colliders);
    for (Collider* collider : _colliders) {
        Obstacle obstacle;
        obstacle.shape = collider->Shape();
        obstacle.bounds = ShapeBounds(obstacle.shape);
        obstacle.object = &collider->gameObject();
        obstacle.layer = collider->layer();
        into.push_back(obstacle);
    }
}

void Crowd::Resolve(std::uint32_t slot, Vec3 flat) {
    const CharacterMover& mover = *_movers[slot];
    const GameObject* own = &mover.gameObject();
    const LayerMask mask = mover.layerMask;
    const WorldShape capsule = Shifted(_shapes[slot], _offsets[slot]);

    // Everything the whole move could touch, found once.
    const Aabb from = ShapeBounds(capsule);
    const Aabb swept = Aabb::Union(from, Aabb{from.min + flat, from.max + flat}).Expanded(kSkin);
    // Heights never change during a move, so an upright neighbour whose
    // height overlaps the mover's stays a plain circle on the ground.
    const bool upright = capsule.IsUprightRound();
    const float low = std::min(capsule.a.y, capsule.b.y);
    const float high = std::max(capsule.a.y, capsule.b.y);
    _near.clear();
    // A move that starts where the step's one look did not reach (a second
    // move of a mover pushed far by its first) looks again for itself.
    const bool inside = _gatheredAny && Contains(_gathered, swept);
    if (!inside) {
        _ownObstacles.clear();
        FindObstacles(swept, mask, _ownObstacles);
    }
    for (const Obstacle& obstacle : inside ? _obstacles : _ownObstacles) {
        if (obstacle.object == own || !MaskHas(mask, obstacle.layer)) continue;
        if (!obstacle.bounds.Overlaps(swept)) continue;
        Near near;
        near.shape = &obstacle.shape;
        near.x = obstacle.shape.a.x;
        near.z = obstacle.shape.a.z;
        near.reach = capsule.radius + obstacle.shape.radius;
        near.standing = upright && obstacle.shape.IsUprightRound() &&
                        capsule.CoreHeightsOverlap(obstacle.shape);
        _near.push_back(near);
    }
    // The other members: those the grid has near, and those every search
    // lists (all placed at this step's start: a move is made after placing).
    const auto meet = [&](std::uint32_t other) {
        const Now& now = _now[other];
        if (other == slot || (mask & now.layerBit) == 0) return;
        const bool overlaps = now.minX <= swept.max.x && swept.min.x <= now.maxX &&
                              now.minZ <= swept.max.z && swept.min.z <= now.maxZ &&
                              now.minY <= swept.max.y && swept.min.y <= now.maxY;
        if (!overlaps) return;
        const Placed& placed = _placed[other];
        const Vec3 moved = _offsets[other];
        Near near;
        near.shape = &_shapes[other];
        near.offset = moved;
        near.x = placed.x + moved.x;
        near.z = placed.z + moved.z;
        near.reach = capsule.radius + placed.radius;
        if (upright && placed.upright) {
            near.standing = std::max(low, placed.low) <= std::min(high, placed.high);
            near.apart = !near.standing;
            near.rise = high < placed.low ? high - placed.low : low - placed.high;
        }
        _near.push_back(near);
    };
    assert(_placedCount == _movers.size() && _strays.empty() &&
           "moves are made right after placing");
    ForEachCandidate(swept, meet);

    const float length = glm::length(flat);
    const float stepLength = std::max(kStepShareOfRadius * capsule.radius, kMinStepLength);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / stepLength)), 1, kMaxSteps);
    Vec3 step = flat / static_cast<float>(steps);
    Vec3 offset{0.0f};
    bool touched = false;
    for (int s = 0; s < steps; ++s) {
        offset += step;
        for (int push = 0; push < kMaxPushes; ++push) {
            // The deepest contact first; the others may be gone after it.
            // Where the core's foot is now (the whole shape only for the
            // general rule).
            const float hereX = capsule.a.x + offset.x;
            const float hereZ = capsule.a.z + offset.z;
            Vec3 deepest{0.0f};
            float deepestLength = 0.0f;
            for (const Near& near : _near) {
                if (near.standing) {
                    // Two circles on the ground, pushed straight apart.
                    const StandingContact contact =
                        StandingPushApart(hereX - near.x, hereZ - near.z, near.reach);
                    if (contact.depth <= 0.0f) continue;
                    if (contact.distance > kAxesMeet) {
                        if (contact.depth > deepestLength) {
                            deepestLength = contact.depth;
                            deepest = contact.push;
                        }
                        continue;
                    }
                } else if (near.apart) {
                    // Where their caps meet, as the general rule finds it.
                    const UprightApartContact contact = UprightApartPush(
                        Vec3{hereX - near.x, near.rise, hereZ - near.z}, near.reach);
                    if (contact.decided) {
                        if (!contact.push) continue;
                        const float pushLength = glm::length(*contact.push);
                        if (pushLength > deepestLength) {
                            deepestLength = pushLength;
                            deepest = *contact.push;
                        }
                        continue;
                    }
                }
                const std::optional<Vec3> out =
                    GroundPushOut(Shifted(capsule, offset), Shifted(*near.shape, near.offset));
                if (!out) continue;
                const float outLength = glm::length(*out);
                if (outLength > deepestLength) {
                    deepestLength = outLength;
                    deepest = *out;
                }
            }
            if (deepestLength <= 0.0f) break;
            touched = true;
            const Vec3 normal = deepest / deepestLength;
            offset += deepest + normal * kSkin;
            // Slide: what is left of the move no longer heads into the wall.
            const float into = glm::dot(step, normal);
            if (into < 0.0f) step -= normal * into;
        }
    }
    // A free move is exact rather than a sum of rounded steps.
    if (!touched) offset = flat;
    offset.y = 0.0f;

    Vec3& made = _offsets[slot];
    made += offset;
    const Placed& placed = _placed[slot];
    Now& now = _now[slot];
    now.minX = placed.bounds.min.x + made.x;
    now.maxX = placed.bounds.max.x + made.x;
    now.minZ = placed.bounds.min.z + made.z;
    now.maxZ = placed.bounds.max.z + made.z;
    _lastMoves[slot] = offset;
    _moved[slot] = 1;
    // Searches widen by how far the gridded members have moved, up to a
    // margin; one pushed farther is listed by every search from now on.
    const Vec3 sinceGrid = made - _griddedAt[slot];
    const float movedAlong = std::max(std::abs(sinceGrid.x), std::abs(sinceGrid.z));
    if (movedAlong <= _moveMargin) {
        _maxMoved = std::max(_maxMoved, movedAlong);
    } else if ((_listed[slot] & kAlways) == 0) {
        _listed[slot] |= kAlways;
        _alwaysListed.push_back(slot);
        // A long list would cost every later move more than sorting anew.
        _regridDue = _alwaysListed.size() - _bigCount > kRegridAfter;
    }
}

void Crowd::WriteBack(double deltaTime) {
    const float frame = static_cast<float>(deltaTime);
    for (std::size_t i = 0; i < _placedCount; ++i) {
        CharacterMover* mover = _movers[i];
        if (!_moved[i] || !mover) continue;
        Transform& placement = mover->transform();
        const Vec3 start = placement.Position();
        const Vec3 made = _offsets[i];
        placement.SetPosition(Vec3{start.x + made.x, start.y, start.z + made.z});
        mover->_velocity = frame > 0.0f ? _lastMoves[i] / frame : Vec3{0.0f};
    }
}

// --- queries ---

void Crowd::QueryMembers(const Aabb& box, std::vector<std::uint32_t>& slots) const {
    ForEachCandidate(box, [&slots](std::uint32_t slot) { slots.push_back(slot); });
}

std::int32_t Crowd::SlotOf(const CharacterMover& mover) { return mover._crowdSlot; }

}  // namespace platform
