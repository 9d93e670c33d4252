#pragma once
// Crowd: the scene's character movers, stepped together. A mover joins while
// it is active; CharacterMover::Move only records the displacement asked
// for, and the crowd makes every recorded move once a frame, at the end of
// phase 6 (FramePhase::Routines: after the routines have resumed, before the
// tweens advance), in the order the moves were asked for. The walks are
// routines and OnFrame steps (phases 5 and 6), so the tweens and trigger
// entry of the same frame see the movers where they ended, as when a mover
// moved at once. A move asked for after the step (a walk started by a
// trigger entry) or between frames is made at once, on its own.
//
// Each move is made as the mover always made it (short steps, the deepest
// contact pushed out first, the rest of the move sliding along), against
// the solid colliders in the mover's mask and against the other members
// where they stand at that moment: members that moved earlier in the step
// stand where they ended. Members are found through a uniform grid of their
// positions rebuilt every step by a counting sort, searched as far as the
// farthest member has moved so far in this step, so no top speed is assumed.
// A member reaching farther than a cell (a boss), or pushed farther than a
// quarter of one in the step, is listed by every search instead, so that a
// few do not widen them all; after a few pushed far, the grid is sorted anew
// with every member where it is.
// A member is its own capsule to the other movers; the colliders on its
// object are not tested again (they would be the same body twice).
//
// The crowd also answers where its members are for the physics world's
// range test (CrowdRange). A steady step allocates nothing: the working
// lists keep their capacity.

#include <cstdint>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/physics/aabb.h"
#include "platform/physics/crowd_grid.h"
#include "platform/physics/world_shape.h"

namespace platform {

class CharacterMover;
class Collider;
class GameObject;

class Crowd final : public SceneService {
public:
    explicit Crowd(Scene& scene);
    ~Crowd() override;
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    std::span<const ServiceStep> Steps() const override {
        // After the routines (the walks), before the tweens.
        static constexpr ServiceStep kSteps[] = {{FramePhase::Routines, 0}};
        return kSteps;
    }
    void Step(FramePhase phase, const FrameClock& clock) override;

    std::size_t memberCount() const { return _movers.size() - _holes; }
    // Moves recorded and not yet made.
    std::size_t pendingMoves() const { return _requests.size(); }

    // The slot of every member that may stand within `box` on the ground
    // (heights aside) now, appended to `slots` once each: a superset, found
    // through the grid of the latest step, widened by how far members moved
    // in it, plus the members that joined since and those placed by other
    // means since (a tween, a teleport), as the latest NoteStrays found them.
    void QueryMembers(const Aabb& box, std::vector<std::uint32_t>& slots) const;
    // Finds the members placed by other means since the step, for the
    // queries that follow (the physics world calls it before its ranges).
    void NoteStrays();
    // The member in a slot (nullptr once it left).
    CharacterMover* MemberAt(std::uint32_t slot) const { return _movers[slot]; }
    // A member's slot (-1 for a mover that is not one), and one past the
    // highest slot.
    static std::int32_t SlotOf(const CharacterMover& mover);
    std::size_t slotCount() const { return _movers.size(); }

private:
    friend class CharacterMover;

    void Join(CharacterMover& mover);
    void Leave(CharacterMover& mover);
    void Record(CharacterMover& mover, Vec3 flat);

    // Places the members and makes the recorded moves.
    void MakeMoves(double deltaTime);
    void Compact();
    void PlaceMembers();
    // Sorts the grid anew with the members where they are in the step.
    void Regrid();
    void GatherObstacles();
    struct Obstacle;
    void FindObstacles(const Aabb& box, LayerMask mask, std::vector<Obstacle>& into);
    void Resolve(std::uint32_t slot, Vec3 flat);
    // Calls visit(slot) once for every member QueryMembers lists for box:
    // the grid's (widened by reach and moves), the strays, those every
    // search lists, and the members that joined since the step.
    template <typename Visitor>
    void ForEachCandidate(const Aabb& box, Visitor&& visit) const {
        const float widen = _maxReach + _maxMoved + kSkinOfPoints;
        _grid.Visit(box.min.x - widen, box.min.z - widen, box.max.x + widen, box.max.z + widen,
                    [&](std::uint32_t slot) {
                        if (_listed[slot] == 0) visit(slot);
                    });
        for (const std::uint32_t slot : _strays) visit(slot);
        for (const std::uint32_t slot : _alwaysListed) {
            if ((_listed[slot] & kStray) == 0) visit(slot);
        }
        for (std::size_t slot = _placedCount; slot < _movers.size(); ++slot) {
            if (_movers[slot]) visit(static_cast<std::uint32_t>(slot));
        }
    }
    // The grid's points are sums of moves: searches reach this much farther.
    static constexpr float kSkinOfPoints = 1e-4f;
    void WriteBack(double deltaTime);
    void NoteVersions();
    static void MarkBodies(const CharacterMover& mover, bool member);

    struct Request {
        std::uint32_t slot = 0;
        Vec3 flat{0.0f};
    };
    // A solid collider that is not a member, as placed for this step.
    struct Obstacle {
        WorldShape shape;
        Aabb bounds;
        const GameObject* object = nullptr;
        int layer = 0;
    };
    // A member as placed at the step's start: what a move tests first.
    // What a move reads first of every member it might meet: its bounds
    // where it is in the step (heights never change), in half a cache line.
    struct alignas(32) Now {
        float minX = 0.0f;
        float maxX = 0.0f;
        float minZ = 0.0f;
        float maxZ = 0.0f;
        float minY = 0.0f;
        float maxY = 0.0f;
        LayerMask layerBit = 0;  // its layer's bit; 0 while its slot is empty
    };
    // The rest a move reads of a member it meets.
    struct Placed {
        Aabb bounds;     // before its moves in this step
        float x = 0.0f;  // where its core's foot stands on the ground
        float z = 0.0f;
        float radius = 0.0f;
        float low = 0.0f;  // heights of its core
        float high = 0.0f;
        LayerMask layerBit = 0;  // its layer's bit; 0 while its slot is empty
        bool upright = false;
    };
    // One shape a move may meet: a member (its placed shape moved by
    // `offset`) or an obstacle. A standing one is met as a circle at (x, z).
    struct Near {
        const WorldShape* shape = nullptr;
        Vec3 offset{0.0f};
        float x = 0.0f;
        float z = 0.0f;
        float reach = 0.0f;  // the mover's radius and its together
        bool standing = false;
        // Standing too, one core wholly above the other: `rise` from its
        // nearest core end to the mover's.
        bool apart = false;
        float rise = 0.0f;
    };

    Scene* _scene;
    std::vector<CharacterMover*> _movers;  // join order; nullptr where one left
    std::size_t _holes = 0;
    std::vector<Request> _requests;
    std::int64_t _steppedFrame = -1;  // frame count of the latest step

    // Per member, filled at the start of a step.
    std::vector<WorldShape> _shapes;  // where it stood, then moved by _offsets
    std::vector<Placed> _placed;
    std::vector<Now> _now;
    std::vector<Vec3> _offsets;            // made so far in this step
    std::vector<Vec3> _lastMoves;          // its latest move in this step
    std::vector<std::uint64_t> _versions;  // placement as the step left it
    // Members every search lists besides the grid's: strays (kStray), and
    // kAlways for those too big for the cells or pushed beyond _moveMargin.
    static constexpr std::uint8_t kStray = 1;
    static constexpr std::uint8_t kAlways = 2;
    static constexpr std::uint8_t kBig = 4;  // with kAlways: out of the grid for good
    std::vector<std::uint8_t> _listed;
    std::vector<std::uint32_t> _alwaysListed;  // the big ones first
    std::size_t _bigCount = 0;
    std::vector<Vec3> _griddedAt;  // its offset when the grid was last sorted
    float _cellSize = 0.0f;
    bool _regridDue = false;
    std::vector<float> _reaches;  // farthest its body reaches from its grid point
    std::vector<std::uint32_t> _strays;
    std::vector<float> _xs;  // grid points: the middle of its core
    std::vector<float> _zs;
    std::vector<std::uint8_t> _moved;
    std::vector<float> _asked;     // the lengths of its moves in this step
    std::size_t _placedCount = 0;  // members placed at the latest step
    float _maxReach = 0.0f;        // farthest a gridded member's body reaches from its point
    float _maxMoved = 0.0f;        // farthest a gridded member has moved in this step (per axis)
    float _moveMargin = 0.0f;      // how far that may grow
    CrowdGrid _grid;

    std::vector<Obstacle> _obstacles;
    std::vector<Obstacle> _ownObstacles;
    Aabb _gathered{};  // where _obstacles were looked for
    bool _gatheredAny = false;
    std::vector<std::uint32_t> _remap;
    std::vector<Collider*> _colliders;
    std::vector<Near> _near;
};

}  // namespace platform
