/*
 * Finds which trigger colliders and crowd ranges have begun to overlap a collider since the
 * previous step and tells them, and answers ray and box queries. A step copies the colliders into
 * bodies, sorts these into buckets by layer and by solid or trigger, gathers overlaps as keyed
 * pairs, compares the keys with those of the step before and delivers what is new. Serials from
 * one counter order the pairs and also show whether a stored body is still the same registration.
 * Ray casts walk the live collider list; box queries search the placed buckets, then whatever
 * registered since.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/invariant.h"
#include "platform/log/log.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/crowd.h"
#include "platform/physics/crowd_range.h"
#include "platform/physics/shape_raycast.h"
#include "platform/time/time.h"

// Sections: registry · step (place, overlaps, ranges, entries, delivery) · queries.

namespace platform {

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(&scene) {}

PhysicsWorld::~PhysicsWorld() {
    // The scene destroys every object before its services, so this only
    // matters for a world torn down on its own.
    for (Collider* collider : _colliders) {
        if (!collider) continue;
        // A collider that outlives the world must not look registered: with serial 0 it can enlist
        // again without tripping the assertion in Enlist.
        collider->_serial = 0;
        collider->_slot = -1;
    }
    for (CrowdRange* range : _ranges) {
        if (!range) continue;
        range->_serial = 0;
        range->_slot = -1;
    }
}

void PhysicsWorld::SetCellSize(float size) {
    // The negated comparison catches NaN as well as zero and negative sizes; infinity needs its
    // own test.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::Warning("Physics cell size {} is not a positive size; keeping {}", size, _cellSize);
        return;
    }
    // Read when EnsureBucket next builds a grid, so grids already built for this step stay as they
    // are.
    _cellSize = size;
}

// --- registry ---

std::uint32_t PhysicsWorld::TakeSerial() {
    const std::uint32_t serial = _nextSerial++;
    // After four billion registrations the count starts over; 0 stays
    // reserved for "not registered".
    if (_nextSerial == 0) _nextSerial = 1;
    return serial;
}

template <class T>
void PhysicsWorld::Enlist(T& item, std::vector<T*>& list) {
    assert(item._serial == 0 && "registered twice");
    // One count for colliders and ranges: they share one order of entry.
    item._serial = TakeSerial();
    // The slot is the item's index, which lets Delist find it without a search. Appending keeps
    // the list in order of registration, and the steps below count on that.
    item._slot = static_cast<std::int32_t>(list.size());
    list.push_back(&item);
}

template <class T>
void PhysicsWorld::Delist(T& item, std::vector<T*>& list, std::size_t& holes) {
    // Makes a second Unregister, or one without a Register, do nothing.
    if (item._serial == 0) return;
    assert(list[static_cast<std::size_t>(item._slot)] == &item);
    // Leave a hole: a step or a query may be walking the list right now.
    list[static_cast<std::size_t>(item._slot)] = nullptr;
    ++holes;
    item._serial = 0;
    item._slot = -1;
}

// Closes the gaps in place without changing the order: [A, null, C] becomes [A, C] with slots 0
// and 1. Writing never overtakes reading, as kept is at most the index being read. Indices taken
// before this are stale afterwards, so nothing may be walking the list.
template <class T>
void PhysicsWorld::CloseHoles(std::vector<T*>& list, std::size_t& holes) {
    if (holes == 0) return;
    std::size_t kept = 0;
    for (T* item : list) {
        if (!item) continue;
        item->_slot = static_cast<std::int32_t>(kept);
        list[kept++] = item;
    }
    list.resize(kept);
    holes = 0;
}

void PhysicsWorld::Register(Collider& collider) { Enlist(collider, _colliders); }
void PhysicsWorld::Unregister(Collider& collider) { Delist(collider, _colliders, _holes); }
void PhysicsWorld::Register(CrowdRange& range) { Enlist(range, _ranges); }
void PhysicsWorld::Unregister(CrowdRange& range) { Delist(range, _ranges, _rangeHoles); }

void PhysicsWorld::Compact() {
    CloseHoles(_ranges, _rangeHoles);
    CloseHoles(_colliders, _holes);
}

// --- step ---

void PhysicsWorld::Step(FramePhase phase, const FrameClock& clock) {
    if (phase != FramePhase::Physics) return;
    // Has to come first: PlaceBodies and FindRangeOverlaps use the list entries without testing
    // for null.
    Compact();
    PlaceBodies();
    FindOverlaps();
    FindEntries();
    // Handlers run only here, once the pairs are settled. They may register or unregister objects,
    // which appends to the lists or leaves holes but moves no entry, so the indices held in the
    // pairs stay good.
    Deliver();
    _lastStepTime = clock.time;
    if (kInvariantChecks && detail::FullCheckDue(_checkedSteps++)) Validate();
}

namespace {

// How much a transform may stretch distances at most: its chain's largest
// scales multiplied, which bounds any rotation and scale mixed between.
float MaxStretch(const Transform& transform) {
    float stretch = 1.0f;
    for (const Transform* at = &transform; at; at = at->parent()) {
        const Vec3 scale = glm::abs(at->LocalScale());
        // An upper bound, not the exact stretch: a child scaled (1,2,1) under a parent scaled
        // (3,1,1) gives 6, though its largest axes do not line up. Too large only widens the crowd
        // search; too small would miss bodies.
        stretch *= std::max({scale.x, scale.y, scale.z});
    }
    return stretch;
}

// Rounding between a member's point and its body's placing.
constexpr float kCrowdReachSkin = 1e-3f;

}  // namespace

void PhysicsWorld::PlaceBodies() {
    _bodies.clear();
    // Queries reach only buckets in use, so these are all that were asked.
    for (std::uint64_t rest = _usedBuckets; rest != 0; rest &= rest - 1) {
        // The lowest set bit names the bucket and rest &= rest - 1 drops it, so 0b10100 visits
        // buckets 2 and 4.
        Bucket& entry = _buckets[static_cast<std::size_t>(std::countr_zero(rest))];
        // The count of the step just past is kept as the forecast EnsureBucket uses to decide
        // whether cells are worth building.
        entry.queriesBefore = entry.queries;
        entry.queries = 0;
        entry.bodies.clear();
        entry.obstacles = 0;
        entry.crowdFound = 0;
    }
    _usedBuckets = 0;
    // No grid is built here; clearing the bits makes EnsureBucket build each one when it is first
    // asked.
    _builtBuckets = 0;
    _crowdReach = 0.0f;
    std::size_t crowdFound = 0;
    for (Collider* collider : _colliders) {
        // Layer, mask and trigger flag are copied, so the whole overlap search judges a collider
        // by its state at this point. The shape is left to EnsurePlaced, so a body that nothing
        // looks at costs none.
        Body body;
        body.collider = Ref<Collider>(collider);
        body.object = &collider->gameObject();
        body.serial = collider->_serial;
        body.mask = collider->_layerMask;
        body.layer = collider->layer();
        body.isTrigger = collider->_isTrigger;
        body.crowdBody = collider->_crowdBody;
        // A body off every layer matches no mask, so no query needs it.
        if (body.layer >= 0 && body.layer < kLayerCount) {
            const int index = BucketOf(body.layer, body.isTrigger);
            Bucket& bucket = _buckets[static_cast<std::size_t>(index)];
            bucket.bodies.push_back(static_cast<std::uint32_t>(_bodies.size()));
            if (!body.crowdBody) ++bucket.obstacles;
            _usedBuckets |= std::uint64_t{1} << index;
            const CharacterMover* mover = collider->_crowdMover;
            if (body.crowdBody && !body.isTrigger && mover) {
                // Its reach from the member's point, from sizes alone.
                const float reach =
                    MaxStretch(collider->transform()) * collider->LocalReach(mover->center);
                const std::int32_t slot = Crowd::SlotOf(*mover);
                // A body that fails this test is not counted in crowdFound. Its bucket then holds
                // more bodies than crowd bodies and is searched through its grid, so the body is
                // still found.
                if (slot >= 0 && std::isfinite(reach)) {
                    body.crowdSlot = slot;
                    _crowdReach = std::max(_crowdReach, reach);
                    ++bucket.crowdFound;
                    ++crowdFound;
                }
            }
        }
        _bodies.push_back(body);
    }
    // The newest serial placed. The box queries treat higher ones as registered since the step;
    // with no colliders it is 0, so every later one counts as new.
    _placedSerial = _colliders.empty() ? 0 : _colliders.back()->_serial;

    // Buckets of crowd bodies alone are searched through the crowd.
    _crowdBuckets = 0;
    const Crowd* crowd = crowdFound > 0 ? _scene->FindService<Crowd>() : nullptr;
    if (!crowd) return;
    for (std::uint64_t rest = _usedBuckets; rest != 0; rest &= rest - 1) {
        const int index = std::countr_zero(rest);
        const Bucket& bucket = _buckets[static_cast<std::size_t>(index)];
        // Only solid buckets, at even indices, can qualify. One body outside the crowd rules a
        // bucket out, because a search by member would never return it.
        if (index % 2 == 0 && bucket.crowdFound == bucket.bodies.size())
            _crowdBuckets |= std::uint64_t{1} << index;
    }
    const std::size_t slots = crowd->slotCount();
    // Groups bodies by crowd slot with a counting sort. Counts are stored one place ahead so that
    // running sums become starts: bodies in slots 0, 2 and 2 of three give [0,1,0,2], then
    // [0,1,1,3]. Slot s owns the entries from its start up to the start of s + 1. Each slot must
    // be below slotCount.
    _crowdBodyStarts.assign(slots + 1, 0u);
    for (const Body& body : _bodies) {
        if (body.crowdSlot >= 0) ++_crowdBodyStarts[static_cast<std::size_t>(body.crowdSlot) + 1];
    }
    for (std::size_t s = 0; s < slots; ++s) _crowdBodyStarts[s + 1] += _crowdBodyStarts[s];
    _crowdBodies.resize(crowdFound);
    for (std::uint32_t b = 0; b < _bodies.size(); ++b) {
        const std::int32_t slot = _bodies[b].crowdSlot;
        if (slot >= 0) _crowdBodies[_crowdBodyStarts[static_cast<std::size_t>(slot)]++] = b;
    }
    // Filling moved every start to the end of its group, here [1,1,3,3]. Shifting by one restores
    // [0,1,1,3]; going downward copies each value before it is overwritten.
    for (std::size_t s = slots; s > 0; --s) _crowdBodyStarts[s] = _crowdBodyStarts[s - 1];
    _crowdBodyStarts[0] = 0;
}

// Looks up the shape on first need and keeps its address. On false the body must be skipped, since
// its shape may be unset or belong to a collider that is gone.
bool PhysicsWorld::EnsurePlaced(Body& body) {
    // A collider switched off and on again still exists but has a new serial, so the reference
    // alone does not prove that it is this body.
    const Collider* collider = body.collider.Get();
    // Gone since the step began: no longer this body.
    if (!collider || collider->_serial != body.serial) return false;
    if (!body.shape) body.shape = &collider->Shape();
    return true;
}

void PhysicsWorld::EnsureBucket(int index) {
    const std::uint64_t bit = std::uint64_t{1} << index;
    if ((_builtBuckets & bit) != 0) return;
    _builtBuckets |= bit;
    Bucket& bucket = _buckets[static_cast<std::size_t>(index)];
    // One box per body, including those that are gone, so that an item number from the grid is
    // also an index into bucket.bodies, as QueryBuckets needs.
    bucket.bounds.clear();
    constexpr float kNowhere = std::numeric_limits<float>::quiet_NaN();
    for (const std::uint32_t b : bucket.bodies) {
        Body& body = _bodies[b];
        // A non-finite box keeps a gone body out of the grid.
        bucket.bounds.push_back(EnsurePlaced(body) ? ShapeBounds(*body.shape)
                                                   : Aabb{Vec3{kNowhere}, Vec3{kNowhere}});
    }
    // Cells take time to fill and pay off only over many queries, so a bucket that was asked
    // little in the previous step does without.
    if (bucket.queriesBefore >= kQueriesWorthCells) {
        bucket.grid.Build(bucket.bounds, _cellSize, kCellHeightShare * _cellSize);
    } else {
        bucket.grid.BuildWithoutCells(bucket.bounds);
    }
}

// Both masks must agree: a trigger that looks for layer 3 does not meet a body there whose own
// mask lacks the trigger's layer. Colliders of one object never meet each other.
bool PhysicsWorld::Interacts(const Body& a, const Body& b) {
    return (a.isTrigger || b.isTrigger) && a.object != b.object && MaskHas(a.mask, b.layer) &&
           MaskHas(b.mask, a.layer);
}

std::uint64_t PhysicsWorld::BucketsOf(LayerMask mask, bool includeTriggers) const {
    // Layer n's solid bucket is bit 2n, its trigger bucket bit 2n + 1: spread
    // the mask's bits onto the even ones.
    std::uint64_t solid = mask;
    // Each line halves the size of the groups and moves the halves apart, until there is a gap
    // after every bit. Layers 0 and 2, 0b101, become 0b010001; with triggers that is 0b110011,
    // bits 0, 1, 4 and 5.
    solid = (solid | solid << 16) & 0x0000FFFF0000FFFFull;
    solid = (solid | solid << 8) & 0x00FF00FF00FF00FFull;
    solid = (solid | solid << 4) & 0x0F0F0F0F0F0F0F0Full;
    solid = (solid | solid << 2) & 0x3333333333333333ull;
    solid = (solid | solid << 1) & 0x5555555555555555ull;
    const std::uint64_t buckets = includeTriggers ? solid | solid << 1 : solid;
    // Leaving out unused buckets saves building empty grids, and it is why PlaceBodies needs to
    // reset only the used ones.
    return buckets & _usedBuckets;
}

void PhysicsWorld::QueryBuckets(std::uint64_t buckets, const Aabb& box,
                                std::vector<std::uint32_t>& bodies) {
    for (std::uint64_t rest = buckets; rest != 0; rest &= rest - 1) {
        const int index = std::countr_zero(rest);
        EnsureBucket(index);
        Bucket& bucket = _buckets[static_cast<std::size_t>(index)];
        ++bucket.queries;
        _gridItems.clear();
        bucket.grid.Query(box, _gridItems);
        // Adds to what the caller already has, turning positions within the bucket into indices in
        // _bodies. These are candidates found by box; the exact test is left to the caller.
        for (const std::uint32_t item : _gridItems) bodies.push_back(bucket.bodies[item]);
    }
}

void PhysicsWorld::QueryCrowdBodies(const Crowd& crowd, std::uint64_t buckets, const Aabb& box,
                                    std::vector<std::uint32_t>& bodies) {
    _members.clear();
    // Members are found by their point, while a body may reach out from it, so the box grows by
    // the largest reach placed. With a reach of 0.8 and a box ending at x = 5, a member at 5.7 is
    // still found, and the bounds test below decides.
    crowd.QueryMembers(box.Expanded(_crowdReach + kCrowdReachSkin), _members);
    // The table has one entry more than there are slots. It is built in PlaceBodies before any
    // crowd bucket is marked, so call this only with buckets from _crowdBuckets.
    const std::size_t slots = _crowdBodyStarts.size() - 1;
    for (const std::uint32_t member : _members) {
        // A slot beyond the table had no body placed in this step.
        if (member >= slots) continue;
        for (std::uint32_t k = _crowdBodyStarts[member]; k < _crowdBodyStarts[member + 1]; ++k) {
            const std::uint32_t b = _crowdBodies[k];
            Body& body = _bodies[b];
            // The table also holds crowd bodies from mixed buckets. Those come through
            // QueryBuckets, and without this test they would be reported twice.
            if ((buckets >> BucketOf(body.layer, false) & 1u) == 0) continue;
            if (!EnsurePlaced(body) || !ShapeBounds(*body.shape).Overlaps(box)) continue;
            bodies.push_back(b);
        }
    }
}

void PhysicsWorld::FindOverlaps() {
    _overlaps.clear();
    Crowd* crowd = _crowdBuckets != 0 || !_ranges.empty() ? _scene->FindService<Crowd>() : nullptr;
    // Members placed by other means since the crowd step are searched apart.
    if (crowd) crowd->NoteStrays();
    // Only pairs with a trigger can enter, so only triggers look around:
    // a crowd of solid bodies costs nothing among itself.
    for (std::uint32_t i = 0; i < _bodies.size(); ++i) {
        if (!_bodies[i].isTrigger) continue;
        const std::uint64_t buckets = BucketsOf(_bodies[i].mask, true);
        if (buckets == 0 || !EnsurePlaced(_bodies[i])) continue;
        const Body& trigger = _bodies[i];
        _nearby.clear();
        const Aabb box = ShapeBounds(*trigger.shape);
        // Each bucket is searched one way only, by grid or through the crowd, so no body appears
        // twice in _nearby.
        QueryBuckets(buckets & ~_crowdBuckets, box, _nearby);
        if ((buckets & _crowdBuckets) != 0)
            QueryCrowdBodies(*crowd, buckets & _crowdBuckets, box, _nearby);
        for (const std::uint32_t j : _nearby) {
            if (j == i) continue;
            const Body& other = _bodies[j];
            // Two triggers meet once: when the earlier one looks.
            if (other.isTrigger && j < i) continue;
            // Both shapes are set by now: candidates come from a built grid, which leaves out
            // bodies that are gone, or have passed EnsurePlaced. The cheap mask test comes before
            // the exact one.
            if (!Interacts(trigger, other) || !ShapesOverlap(*trigger.shape, *other.shape))
                continue;
            // Ordering the two makes the key the same whichever of them did the looking: serials 3
            // and 7 always give 0x0000000300000007. FindEntries could not match pairs between
            // steps otherwise.
            const std::uint32_t first = std::min(i, j);
            const std::uint32_t second = std::max(i, j);
            // Bodies are in registration order, so first's serial is the smaller.
            const std::uint64_t key =
                (static_cast<std::uint64_t>(_bodies[first].serial) << 32) | _bodies[second].serial;
            _overlaps.push_back({key, first, second, false});
        }
    }
    // Range pairs join the list before the sort, so ranges and trigger colliders are told in one
    // common order of registration.
    if (crowd) FindRangeOverlaps(*crowd);
    std::sort(_overlaps.begin(), _overlaps.end(),
              [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void PhysicsWorld::FindRangeOverlaps(const Crowd& crowd) {
    if (_ranges.empty()) return;
    // Where each range is: its mover's slot and its radius at the crowd step.
    _placedRanges.clear();
    LayerMask masks = 0;
    float reach = 0.0f;
    for (std::uint32_t r = 0; r < _ranges.size(); ++r) {
        const CrowdRange* range = _ranges[r];
        const CharacterMover* mover = range->_mover.Get();
        // A range whose mover is missing or inactive takes no part in this step, so its pairs drop
        // out and count as new entries when the mover is back.
        if (!mover || !mover->IsActive()) continue;
        const std::int32_t slot = Crowd::SlotOf(*mover);
        if (slot < 0) continue;
        const auto member = static_cast<std::uint32_t>(slot);
        // The scale now, not at the crowd step: a tween may grow it between.
        const Vec3 scale = glm::abs(mover->transform().LossyScale());
        const float radius = range->WorldRadius(std::max({scale.x, scale.y, scale.z}));
        // One infinite or NaN radius would spoil the shared reach that all the searches below use.
        if (!std::isfinite(radius)) continue;
        masks |= range->_layerMask;
        // The joined masks and the largest radius are bounds for a single search; each range's own
        // mask and radius are tested further down.
        reach = std::max(reach, radius);
        _placedRanges.push_back({r, member, radius});
    }
    if (_placedRanges.empty()) return;
    // The ranges of each crowd slot, grouped by a counting sort.
    const std::size_t slots = crowd.slotCount();
    // The same counting sort as in PlaceBodies, here so that a member found by the grid leads
    // straight to its ranges, of which it may have several.
    _rangeStarts.assign(slots + 1, 0u);
    for (const PlacedRange& placed : _placedRanges) ++_rangeStarts[placed.member + 1];
    for (std::size_t s = 0; s < slots; ++s) _rangeStarts[s + 1] += _rangeStarts[s];
    _rangesByMember.resize(_placedRanges.size());
    for (std::uint32_t p = 0; p < _placedRanges.size(); ++p) {
        _rangesByMember[_rangeStarts[_placedRanges[p].member]++] = p;
    }
    for (std::size_t s = slots; s > 0; --s) _rangeStarts[s] = _rangeStarts[s - 1];
    _rangeStarts[0] = 0;

    // Few bodies are what ranges look for (the hero and his cart): each asks
    // the crowd's grid for the members whose range could reach it.
    for (std::uint64_t rest = BucketsOf(masks, false); rest != 0; rest &= rest - 1) {
        const Bucket& bucket = _buckets[static_cast<std::size_t>(std::countr_zero(rest))];
        for (const std::uint32_t b : bucket.bodies) {
            Body& body = _bodies[b];
            if (!EnsurePlaced(body)) continue;
            _members.clear();
            const Aabb bounds = ShapeBounds(*body.shape);
            // Grown by the largest radius because members are found by their point: a body from x
            // = 0 to 1 and a reach of 2 takes members from -2 to 3.
            crowd.QueryMembers(bounds.Expanded(reach), _members);
            for (const std::uint32_t member : _members) {
                for (std::uint32_t k = _rangeStarts[member]; k < _rangeStarts[member + 1]; ++k) {
                    const PlacedRange& placed = _placedRanges[_rangesByMember[k]];
                    const CrowdRange& range = *_ranges[placed.range];
                    // The range passes over colliders on its own object, and as between colliders
                    // both masks must hold the other's layer.
                    if (&range.gameObject() == body.object ||
                        !MaskHas(range._layerMask, body.layer) ||
                        !MaskHas(body.mask, range.layer()))
                        continue;
                    const Vec3 centre = crowd.MemberAt(member)->transform().Position();
                    const Vec3 extent{placed.radius};
                    // The box test is a cheap way out before the exact sphere test.
                    if (!Aabb{centre - extent, centre + extent}.Overlaps(bounds) ||
                        !ShapesOverlap(WorldShape::Sphere(centre, placed.radius), *body.shape))
                        continue;
                    // Ranges and colliders draw serials from the same counter, so this key cannot
                    // be mistaken for that of two colliders.
                    const std::uint32_t low = std::min(range._serial, body.serial);
                    const std::uint32_t high = std::max(range._serial, body.serial);
                    // Here first is an index into _ranges and second one into _bodies, whichever
                    // registered earlier; the flag at the end tells Deliver how to read them.
                    _overlaps.push_back(
                        {(static_cast<std::uint64_t>(low) << 32) | high, placed.range, b, true});
                }
            }
        }
    }
}

void PhysicsWorld::FindEntries() {
    // Both lists are sorted by key: one walk finds what is new.
    _entries.clear();
    // With previous keys {5, 9} and current keys {5, 7, 9} only 7 is an entry. The position never
    // moves back, which is right only while both lists are sorted.
    std::size_t at = 0;
    for (const Pair& pair : _overlaps) {
        while (at < _previous.size() && _previous[at] < pair.key) ++at;
        if (at < _previous.size() && _previous[at] == pair.key) continue;
        _entries.push_back(pair);
    }
    // Remembers all current pairs, not just the new ones; otherwise a lasting overlap would be
    // announced again every second step. A pair that parts drops out and is an entry when it meets
    // again, as is one whose collider has registered anew, since its key has changed.
    _previous.clear();
    for (const Pair& pair : _overlaps) _previous.push_back(pair.key);
}

void PhysicsWorld::Deliver() {
    const auto deliver = [](const Body& trigger, const Body& other) {
        Collider* self = trigger.collider.Get();
        Collider* partner = other.collider.Get();
        // Checked again for every call, because a handler that ran earlier in this loop may have
        // destroyed or switched off either side.
        if (!self || !partner || !self->IsActive() || !partner->IsActive()) return;
        self->DeliverTriggerEntered(*partner);
    };
    for (const Pair& pair : _entries) {
        if (pair.range) {
            // Only the range hears: it is no collider the other could be told of.
            CrowdRange* range = _ranges[pair.first];
            // A range that a handler has unregistered left null in its slot. New ranges are
            // appended, so no other can have taken that place.
            Collider* partner = _bodies[pair.second].collider.Get();
            if (!range || !partner || !range->IsActive() || !partner->IsActive()) continue;
            Collider::DeliverEntry(*range, *partner);
            continue;
        }
        const Body& a = _bodies[pair.first];
        const Body& b = _bodies[pair.second];
        // Two triggers are both told, the earlier registered one first.
        if (a.isTrigger) deliver(a, b);
        if (b.isTrigger) deliver(b, a);
    }
}

// --- queries ---

bool PhysicsWorld::Accepts(const Collider& collider, LayerMask mask, bool includeTriggers) const {
    // Reads the collider as it is now, not the copy taken at the step, so a query sees changes of
    // layer or activity at once.
    return collider.IsActive() && MaskHas(mask, collider.layer()) &&
           (includeTriggers || !collider._isTrigger);
}

bool PhysicsWorld::RaycastOne(Collider& collider, Vec3 origin, Vec3 unitDirection,
                              float maxDistance, RaycastHit& hit) const {
    const std::optional<float> distance = RaycastShape(collider.Shape(), origin, unitDirection);
    // A surface exactly at maxDistance counts as hit. The direction must have unit length for the
    // result to be a world distance, and hit is left untouched on a miss.
    if (!distance || *distance > maxDistance) return false;
    hit.collider = &collider;
    hit.point = origin + unitDirection * *distance;
    hit.distance = *distance;
    return true;
}

namespace {

bool RayIsUsable(Vec3 origin, Vec3 direction, float maxDistance, Vec3& unitDirection) {
    const float length = glm::length(direction);
    const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) &&
                        std::isfinite(origin.z) && std::isfinite(length);
    // Dividing by a length this close to zero would give no dependable direction.
    if (!finite || !(length > 1e-6f)) {
        Log::Warning("Ray cast from ({}, {}, {}) along ({}, {}, {}) has no direction; no hit",
                     origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
        return false;
    }
    unitDirection = direction / length;
    // NaN and negative reaches see nothing.
    return maxDistance >= 0.0f;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask, bool includeTriggers) const {
    Vec3 unit{0.0f};
    if (!RayIsUsable(origin, direction, maxDistance, unit)) return std::nullopt;
    std::optional<RaycastHit> best;
    // Goes through the live list instead of the buckets, so colliders moved or added since the
    // step are seen as they stand, at the price of testing every one that is accepted.
    for (Collider* collider : _colliders) {
        if (!collider || !Accepts(*collider, mask, includeTriggers)) continue;
        RaycastHit hit;
        if (!RaycastOne(*collider, origin, unit, maxDistance, hit)) continue;
        // Strictly nearer, so of two hits at the same distance the one registered first is kept,
        // matching the order RaycastAll gives.
        if (!best || hit.distance < best->distance) best = hit;
    }
    return best;
}

std::size_t PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                     std::vector<RaycastHit>& hits, bool includeTriggers) const {
    // Emptied before the ray is checked, so an unusable ray leaves no old hits behind.
    hits.clear();
    Vec3 unit{0.0f};
    if (!RayIsUsable(origin, direction, maxDistance, unit)) return 0;
    for (Collider* collider : _colliders) {
        if (!collider || !Accepts(*collider, mask, includeTriggers)) continue;
        RaycastHit hit;
        if (RaycastOne(*collider, origin, unit, maxDistance, hit)) hits.push_back(hit);
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->_serial < b.collider->_serial;
    });
    return hits.size();
}

void PhysicsWorld::OverlapObstacles(const Aabb& box, LayerMask mask,
                                    std::vector<Collider*>& colliders) {
    colliders.clear();
    // Judges by the collider's present state and bounds, as the stored boxes only suggest
    // candidates.
    const auto consider = [&](Collider* collider) {
        if (!collider->_crowdBody && Accepts(*collider, mask, false) &&
            collider->Bounds().Overlaps(box)) {
            colliders.push_back(collider);
        }
    };
    // Only buckets that held an obstacle at the step: a crowd's own layer
    // is not placed for its movers.
    std::uint64_t buckets = BucketsOf(mask, false);
    // Walks a copy of the bits while clearing them in buckets. Without this, a mover that asks for
    // a layer holding only crowd bodies would have that layer's shapes computed for nothing.
    for (std::uint64_t rest = buckets; rest != 0; rest &= rest - 1) {
        const int index = std::countr_zero(rest);
        if (_buckets[static_cast<std::size_t>(index)].obstacles == 0)
            buckets &= ~(std::uint64_t{1} << index);
    }
    _nearby.clear();
    // The grid holds boxes from when it was built. The margin allows for colliders that have moved
    // up to that far since, and the bounds test in consider then decides.
    QueryBuckets(buckets, box.Expanded(kMovedMargin), _nearby);
    for (const std::uint32_t index : _nearby) {
        const Body& body = _bodies[index];
        Collider* collider = body.collider.Get();
        // A collider that registered again has a serial above _placedSerial and is picked up by
        // the loop below; taking it here too would list it twice.
        if (!collider || collider->_serial != body.serial) continue;
        consider(collider);
    }
    // Registered since the step.
    for (std::size_t slot = _colliders.size(); slot-- > 0;) {
        // New colliders stand at the end, so the walk goes backwards and stops at the first placed
        // one. With _placedSerial 12 and serials 3, 12, 15, 18 it considers 18 and 15 only.
        Collider* collider = _colliders[slot];
        if (!collider) continue;
        if (collider->_serial <= _placedSerial) break;
        consider(collider);
    }
    // Candidates arrive in the order of buckets and grids; sorting by serial gives callers one
    // that does not depend on cell size or on how a bucket was searched.
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider* a, const Collider* b) { return a->_serial < b->_serial; });
}

void PhysicsWorld::OverlapBounds(const Aabb& box, LayerMask mask, std::vector<Collider*>& colliders,
                                 bool includeTriggers) {
    colliders.clear();
    const auto consider = [&](Collider* collider) {
        if (Accepts(*collider, mask, includeTriggers) && collider->Bounds().Overlaps(box)) {
            colliders.push_back(collider);
        }
    };
    // Scratch shared with FindOverlaps, which is done with it before Deliver runs a handler that
    // might query.
    _nearby.clear();
    // Crowd bodies count here, and their buckets are searched by grid like the rest, so the first
    // such query in a step may have to build them.
    QueryBuckets(BucketsOf(mask, includeTriggers), box.Expanded(kMovedMargin), _nearby);
    for (const std::uint32_t index : _nearby) {
        const Body& body = _bodies[index];
        Collider* collider = body.collider.Get();
        // One switched off and on since is no longer this body; it is among
        // the newly registered below.
        if (!collider || collider->_serial != body.serial) continue;
        consider(collider);
    }
    for (std::size_t slot = _colliders.size(); slot-- > 0;) {
        Collider* collider = _colliders[slot];
        if (!collider) continue;
        if (collider->_serial <= _placedSerial) break;
        consider(collider);
    }
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider* a, const Collider* b) { return a->_serial < b->_serial; });
}

}  // namespace platform
