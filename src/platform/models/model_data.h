#pragma once
// What a loaded model holds, inside the models library only: the loader
// fills it, posing reads it. Everything a pose can work out ahead of time is
// worked out at load (part matrices, per-joint track lookups), so posing is
// a walk over flat arrays.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/models/model_library.h"

namespace platform {

// A pose keeps every joint's matrix on the stack, so a model has at most
// this many joints (hundreds of parts may still hang on them).
inline constexpr std::size_t kMaxModelJoints = 128;

enum class TrackProperty : std::uint8_t { Rotation = 0, Offset = 1, Scale = 2 };
inline constexpr std::size_t kTrackPropertyCount = 3;

struct ModelJoint {
    std::string name;
    int parent = -1;  // an earlier joint, or -1 for a root
    Vec3 offset{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    Mat4 restLocal{1.0f};  // offset · rotation · scale, for joints no clip moves
};

// One posed part: a capsule is stored as its three pieces.
struct ModelPart {
    PrimitiveKind kind = PrimitiveKind::Box;
    int joint = 0;
    Mat4 local{1.0f};  // unit mesh to joint space: placement · scale(size)
    Color4 color{kColorWhite};
    float glow = 0.0f;
};

struct ModelTrack {
    TrackProperty property = TrackProperty::Rotation;
    std::vector<float> times;  // rising
    // Offsets and scales as keyed; rotations as quaternions of the keyed
    // Euler angles, each on the same side as the one before it (q and -q are
    // one rotation), with the angle from each to the next, so a sample is a
    // slerp without the inverse cosine.
    std::vector<Vec3> values;
    std::vector<Quat> rotations;
    std::vector<float> angles;  // radians between rotations[i] and [i + 1]
};

struct ModelClip {
    static constexpr std::int16_t kNoTrack = -1;
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<ModelTrack> tracks;
    // For each joint, the index in tracks of its track per property, or kNoTrack.
    std::vector<std::array<std::int16_t, kTrackPropertyCount>> jointTracks;
    std::vector<bool> keyed;  // per joint: whether any track moves it
};

struct Model::Data {
    std::string name;
    Vec3 designScale{1.0f};
    std::vector<ModelJoint> joints;
    std::vector<ModelPart> parts;
    std::vector<ModelClip> clips;
};

struct ModelAccess {
    using Data = Model::Data;
    static Data& Of(Model& model) { return *model._data; }
    static const Data& Of(const Model& model) { return *model._data; }
};

using ModelData = ModelAccess::Data;

}  // namespace platform
