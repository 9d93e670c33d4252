#pragma once
// PhysicsWorld: the scene's colliders, trigger entry and ray casts. One per
// scene, reached with scene.Service<PhysicsWorld>(); colliders register
// themselves while active.
//
// Trigger entry runs once a frame in phase 8 (FramePhase::Physics). It places
// every collider where its object is at that moment, so a move made earlier in
// the frame (phases 5 to 7) is seen in the same frame. A pair of colliders is
// entered when it overlaps now but did not at the previous step, at least one
// of the two is a trigger, and each one's mask holds the other's layer. Each
// trigger of the pair then tells its object's active components
// (OnTriggerEntered). A collider that is switched off and on is new, so its
// overlaps are entered again. Entries go out in a fixed order: by the
// registration order of the earlier-registered collider of the pair, then of
// its partner; within a pair, the earlier one's object first.
//
// Listeners may create, move, deactivate or destroy objects: a pair whose
// collider is no longer active by its turn is skipped, and what changed is
// seen at the next step. A steady frame allocates nothing: the working lists
// are kept, and grow only when the scene reaches a new peak.
//
// Inside, colliders are sorted into buckets by layer and by being a trigger
// or not, each with a broad phase of its own, so a query only looks at the
// layers of its mask (a mover never wades through attack ranges). A bucket
// is placed when a query first asks for it after a step, so one nobody asks
// for costs nothing (coins that only rays look for), and one asked only a few
// times a step is scanned instead of gridded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/physics/aabb.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/spatial_grid.h"
#include "platform/physics/world_shape.h"

namespace platform {

class Collider;
class Crowd;
class CrowdRange;
class GameObject;

class PhysicsWorld final : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    std::span<const ServiceStep> Steps() const override {
        static constexpr ServiceStep kSteps[] = {{FramePhase::Physics, 0}};
        return kSteps;
    }
    // Trigger entry (see above). Called by the scene in phase 8.
    void Step(FramePhase phase, const FrameClock& clock) override;

    // The closest collider on the ray whose layer is in `mask`, within
    // maxDistance (inclusive), or nothing. The direction need not be unit
    // length; a zero one is logged and hits nothing. A ray that starts inside
    // a collider does not hit that collider. Equal distances go to the
    // earlier-registered collider. Tests every registered collider where it
    // is now: meant for a few rays a frame (taps).
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      LayerMask mask, bool includeTriggers = true) const;
    // Every such hit into `hits` (cleared first), nearest first; returns how
    // many.
    std::size_t RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                           std::vector<RaycastHit>& hits, bool includeTriggers = true) const;

    // Every active collider on a layer of `mask` whose world bounds overlap
    // `box` now, into `colliders` (cleared first) in registration order. Uses
    // the colliders of the last step, placed when their bucket is first asked
    // for after it, with `box` widened by kMovedMargin, plus the colliders
    // registered since: a collider that moved farther than that since its
    // bucket was placed, without being switched off and on, may be missed.
    void OverlapBounds(const Aabb& box, LayerMask mask, std::vector<Collider*>& colliders,
                       bool includeTriggers = true);
    // The same for the solid colliders that are not crowd members' bodies
    // (Collider::IsCrowdBody): what the crowd's movers meet besides each
    // other. Bodies of the crowd are skipped unplaced, so a step of the crowd
    // does not place them all; a bucket that held only crowd bodies at the
    // last step is not looked in, so a member's collider whose mover left
    // the crowd since blocks movers from the next step on.
    void OverlapObstacles(const Aabb& box, LayerMask mask, std::vector<Collider*>& colliders);
    // A frame's walk at 60 frames a second for anything up to 15 m/s. The
    // crowd's movers do not rely on it: the crowd finds them itself.
    static constexpr float kMovedMargin = 0.25f;

    // Game time (Time::time()) at the end of the latest step; 0 before any.
    double lastStepTime() const { return _lastStepTime; }

    // Edge of the broad phase's cubic cells, about the size of a typical
    // collider; applies from the next step. A size that is not positive is
    // logged and ignored.
    float cellSize() const { return _cellSize; }
    void SetCellSize(float size);

    std::size_t colliderCount() const { return _colliders.size() - _holes; }
    std::size_t rangeCount() const { return _ranges.size() - _rangeHoles; }

    // Stops the program with one line when the registry, the buckets, the
    // grids or a collider's kept shape disagree (see
    // platform/core/invariant.h). Checked builds run it after Step, on the
    // steps the schedule there picks; any build may call it between steps.
    void Validate() const;

private:
    friend class Collider;
    friend class CrowdRange;
    friend struct PhysicsWorldTestAccess;  // tests that break an invariant on purpose

    // A collider as placed at the current step.
    struct Body {
        Ref<Collider> collider;
        const GameObject* object = nullptr;
        // The collider's own kept shape, once some query needs it (nullptr
        // before). Read only right after it is taken, while nothing moves.
        const WorldShape* shape = nullptr;
        std::uint32_t serial = 0;
        LayerMask mask = 0;
        int layer = 0;
        bool isTrigger = false;
        bool crowdBody = false;
        // A solid crowd body's member slot, when the crowd can find it.
        std::int32_t crowdSlot = -1;
    };
    struct Pair {
        std::uint64_t key = 0;    // serials, earlier one high
        std::uint32_t first = 0;  // body indices; for a range's pair, its slot
        std::uint32_t second = 0;
        bool range = false;  // a crowd range (first) and a body (second)
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(CrowdRange& range);
    void Unregister(CrowdRange& range);
    void Compact();
    // The registry's bookkeeping, alike for colliders and crowd ranges:
    // a serial and a slot each, a hole where one left, closed by Compact.
    template <class T>
    void Enlist(T& item, std::vector<T*>& list);
    template <class T>
    static void Delist(T& item, std::vector<T*>& list, std::size_t& holes);
    template <class T>
    static void CloseHoles(std::vector<T*>& list, std::size_t& holes);
    // Each range against the solid bodies on its mask's layers, through the
    // crowd's grid; appends to _overlaps.
    void FindRangeOverlaps(const Crowd& crowd);
    void PlaceBodies();
    void FindOverlaps();
    void FindEntries();
    void Deliver();
    static bool Interacts(const Body& a, const Body& b);
    // For Validate's messages.
    static std::string_view BodyName(const Body& body);
    bool Accepts(const Collider& collider, LayerMask mask, bool includeTriggers) const;
    bool RaycastOne(Collider& collider, Vec3 origin, Vec3 unitDirection, float maxDistance,
                    RaycastHit& hit) const;
    // The next registration's serial, shared by colliders and crowd ranges.
    std::uint32_t TakeSerial();

    Scene* _scene;
    std::vector<Collider*> _colliders;  // registration order; nullptr where one left
    std::size_t _holes = 0;
    std::vector<CrowdRange*> _ranges;  // the same, for crowd ranges
    std::size_t _rangeHoles = 0;
    std::uint32_t _nextSerial = 1;

    // The bodies of one layer that are all triggers or all solid, with a
    // grid of their own: a query looks only where its mask and its wish for
    // triggers lead, so a crowd's attack ranges never slow its movers down.
    struct Bucket {
        std::vector<Aabb> bounds;
        std::vector<std::uint32_t> bodies;  // body index of each grid item
        SpatialGrid grid;
        // Queries since the step began, and in the step before: a bucket
        // asked only once or twice a step is scanned rather than gridded.
        std::uint32_t queries = 0;
        std::uint32_t queriesBefore = 0;
        // Bodies that are not crowd members' bodies, at the step.
        std::uint32_t obstacles = 0;
        // Bodies the crowd can find (crowdSlot set).
        std::uint32_t crowdFound = 0;
    };
    static constexpr std::uint32_t kQueriesWorthCells = 8;
    // Cells are this many times as tall as wide: the scene is flat ground,
    // where things stand side by side far more than on top of each other.
    static constexpr float kCellHeightShare = 4.0f;
    static constexpr int kBucketCount = 2 * kLayerCount;
    static int BucketOf(int layer, bool isTrigger) { return 2 * layer + (isTrigger ? 1 : 0); }
    // Appends the index of every body whose bounds overlap `box`, from each
    // bucket whose bit is set in `buckets`; a bucket not yet gridded this step
    // is gridded first.
    void QueryBuckets(std::uint64_t buckets, const Aabb& box, std::vector<std::uint32_t>& bodies);
    void EnsureBucket(int index);
    // QueryBuckets for buckets of crowd bodies only: the members near `box`
    // come from the crowd's grid, and only their bodies are placed.
    void QueryCrowdBodies(const Crowd& crowd, std::uint64_t buckets, const Aabb& box,
                          std::vector<std::uint32_t>& bodies);
    // Works out the body's shape; false when its collider is gone.
    bool EnsurePlaced(Body& body);
    // The buckets a mask reaches.
    std::uint64_t BucketsOf(LayerMask mask, bool includeTriggers) const;

    // Working lists of a step, kept for their capacity.
    std::vector<Body> _bodies;
    std::uint32_t _placedSerial = 0;  // newest serial among _bodies
    std::array<Bucket, kBucketCount> _buckets;
    std::uint64_t _usedBuckets = 0;   // bit per bucket holding a body
    std::uint64_t _builtBuckets = 0;  // gridded since the step began
    std::vector<std::uint32_t> _gridItems;
    std::vector<Pair> _overlaps;           // this step, sorted by key
    std::vector<std::uint64_t> _previous;  // keys of the previous step, sorted
    std::vector<Pair> _entries;
    std::vector<std::uint32_t> _nearby;
    // Per range of a step: its crowd slot, centre and world radius; and the
    // ranges grouped by crowd slot.
    struct PlacedRange {
        std::uint32_t range = 0;
        std::uint32_t member = 0;
        float radius = 0.0f;
    };
    std::vector<PlacedRange> _placedRanges;
    std::vector<std::uint32_t> _rangeStarts;
    std::vector<std::uint32_t> _rangesByMember;
    std::vector<std::uint32_t> _members;
    // Solid buckets whose every body the crowd can find; those bodies by
    // member slot (a counting sort); how far one reaches from its member's point.
    std::uint64_t _crowdBuckets = 0;
    std::vector<std::uint32_t> _crowdBodyStarts;
    std::vector<std::uint32_t> _crowdBodies;
    float _crowdReach = 0.0f;

    float _cellSize = SpatialGrid::kDefaultCellSize;
    double _lastStepTime = 0.0;
    std::uint64_t _checkedSteps = 0;
};

}  // namespace platform
