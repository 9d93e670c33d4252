/*
 * Turns one parsed JSON document into the flat arrays that posing walks, checking every field on
 * the way. ModelReader reads the joints first, each with its parts, and then the clips, whose
 * tracks find their joints by name among those already read. Joints, parts and tracks refer to
 * each other by index, so the arrays may grow while they are filled. The work that posing would
 * otherwise repeat is done here: rest matrices, capsules split into pieces, track lookups and the
 * angles between rotation keys. The first problem throws, and the half-built model is dropped with
 * it.
 */
#include "platform/models/model_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/io/enum_table.h"
#include "platform/io/json_reader.h"
#include "platform/models/model_data.h"
#include "platform/sprites/sprite_loader.h"

namespace platform {
namespace {

// Authored shapes; a capsule has no mesh of its own.
enum class PartShape : std::uint8_t { Box, Sphere, Cylinder, Capsule, Cone };
inline constexpr auto kPartShapeTable = MakeEnumTable<PartShape>({
    {"box", PartShape::Box},
    {"sphere", PartShape::Sphere},
    {"cylinder", PartShape::Cylinder},
    {"capsule", PartShape::Capsule},
    {"cone", PartShape::Cone},
});
inline constexpr auto kTrackPropertyTable = MakeEnumTable<TrackProperty>({
    {"rotation", TrackProperty::Rotation},
    {"offset", TrackProperty::Offset},
    {"scale", TrackProperty::Scale},
});

// The largest model, the ground tile, is 84 m long and a few hundred parts;
// these bounds leave it ten times the room and still catch a slipped digit.
constexpr std::size_t kMaxPartsPerJoint = 1024;
constexpr std::size_t kMaxModelParts = 4096;
constexpr std::size_t kMaxClips = 64;
constexpr std::size_t kMaxKeysPerTrack = 1024;
constexpr float kMaxMetres = 1000.0f;
constexpr float kMaxDegrees = 3600.0f;  // ten turns
constexpr float kMaxScale = 100.0f;
constexpr float kMaxClipSeconds = 3600.0f;
constexpr float kMaxDesignScale = 10000.0f;

const NumberRange<float> kOffsets = InRange(-kMaxMetres, kMaxMetres);
const NumberRange<float> kDegrees = InRange(-kMaxDegrees, kMaxDegrees);
const NumberRange<float> kSizes = NumberRange<float>(Positive()).AtMost(kMaxMetres);
const NumberRange<float> kRestScales = NumberRange<float>(Positive()).AtMost(kMaxScale);
// A clip may shrink a part to nothing (an effect fading out), never mirror it.
const NumberRange<float> kKeyScales = InRange(0.0f, kMaxScale);

std::string Quoted(std::string_view text) { return fmt::format("\"{}\"", text); }

// Needs three values; the callers have the reader enforce that count first.
Vec3 ToVec3(const std::vector<float>& values) { return {values[0], values[1], values[2]}; }

Vec3 RequiredVec3(const JsonReader& r, std::string_view key, NumberRange<float> each) {
    std::vector<float> values;
    r.RequiredNumbers(key, values, {.min = 3, .max = 3}, each);
    return ToVec3(values);
}

Vec3 OptionalVec3(const JsonReader& r, std::string_view key, NumberRange<float> each,
                  Vec3 fallback) {
    // The fallback is returned as it is, without the range check.
    return r.Has(key) ? RequiredVec3(r, key, each) : fallback;
}

std::string RequiredName(const JsonReader& r, std::string_view key) {
    std::string name;
    r.Required(key, name);
    if (name.empty()) r.Fail(key, "must not be empty");
    return name;
}

// Every joint name as written, to tell a parent listed too late from one
// that does not exist.
std::vector<std::string> AllJointNames(const JsonValue& root) {
    std::vector<std::string> names;
    // This runs before anything has been validated, so it accepts a document of any form and skips
    // what does not fit. Reading proper reports those errors later, with their field path.
    if (!root.is_object()) return names;
    const auto joints = root.find("joints");
    if (joints == root.end() || !joints->is_array()) return names;
    for (const JsonValue& joint : *joints) {
        const auto name = joint.is_object() ? joint.find("name") : joint.end();
        if (joint.is_object() && name != joint.end() && name->is_string())
            names.push_back(name->get<std::string>());
    }
    return names;
}

Mat4 Placement(Vec3 offset, Quat rotation) {
    Mat4 m = glm::mat4_cast(rotation);
    // Columns are the axes and column 3 is the translation, so the result rotates first and then
    // moves by offset.
    m[3] = Vec4(offset, 1.0f);
    return m;
}

Mat4 Scaled(Mat4 m, Vec3 size) {
    // Scaling the three axis columns equals m · scale(size): the size applies before the rotation,
    // along the part's own axes, and the translation stays as it is. With size.x = 2, a unit box
    // reaches 1 instead of 0.5 along its rotated x axis.
    m[0] *= size.x;
    m[1] *= size.y;
    m[2] *= size.z;
    return m;
}

// Fills one ModelData from one document. It keeps a reference to the data, which must outlive it.
class ModelReader {
public:
    ModelReader(ModelData& data, const JsonValue& root)
        : _data(data), _names(AllJointNames(root)) {}

    void Read(const JsonReader& root) {
        ExpectFields(root, {"designScale", "joints", "clips"});
        _data.designScale =
            OptionalVec3(root, "designScale",
                         NumberRange<float>(Positive()).AtMost(kMaxDesignScale), Vec3{1.0f});
        // Joints come before clips wherever they stand in the file: a clip sizes its per-joint
        // tables by the final joint count and looks its joints up by name.
        root.RequiredArray("joints", {.min = 1, .max = kMaxModelJoints},
                           [&](const JsonReader& r) { ReadJoint(r); });
        root.OptionalArray("clips", {.max = kMaxClips}, [&](const JsonReader& r) { ReadClip(r); });
    }

private:
    // Sees only the joints read so far. While joints are being read, that means the earlier ones;
    // by the time clips are read, it means all of them.
    int FindJoint(std::string_view name) const {
        for (std::size_t i = 0; i < _data.joints.size(); ++i) {
            if (_data.joints[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    void ReadJoint(const JsonReader& r) {
        ExpectFields(r, {"name", "parent", "offset", "rotation", "scale", "parts"});
        ModelJoint joint;
        joint.name = RequiredName(r, "name");
        if (FindJoint(joint.name) >= 0)
            r.Fail("name", "joint name " + Quoted(joint.name) + " is used twice");
        // Resolved before this joint is added, so a parent's index is always lower than its
        // child's. Pose relies on that when it builds the matrices in one pass.
        if (r.Has("parent")) joint.parent = Parent(r, joint.name);
        joint.offset = OptionalVec3(r, "offset", kOffsets, Vec3{0.0f});
        joint.rotation = EulerDegrees(OptionalVec3(r, "rotation", kDegrees, Vec3{0.0f}));
        // A scale may be one number for all three axes or a list of three.
        if (r.Has("scale") && r.Node().at("scale").is_number()) {
            float uniform = 1.0f;
            r.Required("scale", uniform, kRestScales);
            joint.scale = Vec3{uniform};
        } else {
            joint.scale = OptionalVec3(r, "scale", kRestScales, Vec3{1.0f});
        }
        // The same order as Pose uses for moving joints, so a joint looks the same at rest whether
        // or not a clip keys it.
        joint.restLocal = Scaled(Placement(joint.offset, joint.rotation), joint.scale);
        // Taken before the push, so the first joint gets 0; the parts keep this index.
        const int index = static_cast<int>(_data.joints.size());
        _data.joints.push_back(std::move(joint));
        r.OptionalArray("parts", {.max = kMaxPartsPerJoint},
                        [&](const JsonReader& p) { ReadPart(p, index); });
    }

    int Parent(const JsonReader& r, const std::string& self) const {
        std::string parent;
        r.Required("parent", parent);
        const int index = FindJoint(parent);
        if (index >= 0) return index;
        // Tested before the search below: the joint's own name is in _names too and would be
        // reported as listed too late.
        if (parent == self) r.Fail("parent", "a joint cannot be its own parent");
        if (std::find(_names.begin(), _names.end(), parent) != _names.end())
            r.Fail("parent", "joint " + Quoted(parent) +
                                 " is listed after this one; a parent comes before its children");
        // Fail throws, so the function needs no return here.
        r.Fail("parent", "unknown joint " + Quoted(parent));
    }

    void ReadPart(const JsonReader& r, int joint) {
        ExpectFields(r, {"shape", "size", "offset", "rotation", "color", "glow"});
        PartShape shape = PartShape::Box;
        r.RequiredByName("shape", shape, kPartShapeTable);
        const Vec3 size = RequiredVec3(r, "size", kSizes);
        const Mat4 placement =
            Placement(OptionalVec3(r, "offset", kOffsets, Vec3{0.0f}),
                      EulerDegrees(OptionalVec3(r, "rotation", kDegrees, Vec3{0.0f})));
        ModelPart part;
        part.joint = joint;
        if (r.Has("color")) {
            std::string text;
            r.Required("color", text);
            // Without a colour the part keeps the white that ModelPart starts with.
            const std::optional<Vec4> color = ParseSpriteColor(text);
            if (!color)
                r.Fail("color",
                       "bad colour " + Quoted(text) + ", expected \"#rrggbb\" or \"#rrggbbaa\"");
            part.color = *color;
        }
        r.Optional("glow", part.glow, InRange(0.0f, 1.0f));

        const std::size_t adds = shape == PartShape::Capsule ? 3 : 1;
        // Checked before anything is added, with the capsule's pieces counted: at 4093 parts a
        // capsule still fits (4096), at 4094 it does not (4097).
        if (_data.parts.size() + adds > kMaxModelParts)
            r.Fail("", fmt::format("a model has at most {} parts (a capsule counts three)",
                                   kMaxModelParts));
        switch (shape) {
            case PartShape::Box: Add(part, PrimitiveKind::Box, Scaled(placement, size)); break;
            case PartShape::Sphere:
                Add(part, PrimitiveKind::Sphere, Scaled(placement, size));
                break;
            case PartShape::Cylinder:
                Add(part, PrimitiveKind::Cylinder, Scaled(placement, size));
                break;
            case PartShape::Cone: Add(part, PrimitiveKind::Cone, Scaled(placement, size)); break;
            // The capsule gets the placement unscaled, because its caps are moved along y in
            // metres and each piece has a size of its own.
            case PartShape::Capsule: AddCapsule(part, placement, size); break;
        }
    }

    // A cylinder between two half-buried spheres. The caps are as tall as the
    // capsule is thick (the mean of its width and depth), or the whole
    // height for a capsule shorter than that; the cylinder keeps a sliver of
    // height even then, so its matrix stays invertible for lighting.
    void AddCapsule(const ModelPart& part, const Mat4& placement, Vec3 size) {
        // Size (0.4, 2, 0.4) gives cap 0.4, body 1.6 and centre 0.8: the spheres' outer ends lie
        // at 0.8 + 0.2 = 1 and at -1, which is the full height of 2. Size (1, 0.5, 1) gives cap
        // 0.5, centre 0 and body 0.005, so both spheres coincide and hide the sliver.
        const float cap = std::min(size.y, 0.5f * (size.x + size.z));
        const float body = std::max(size.y - cap, 0.01f * size.y);
        const float centre = 0.5f * (size.y - cap);
        Add(part, PrimitiveKind::Cylinder, Scaled(placement, {size.x, body, size.z}));
        for (const float side : {1.0f, -1.0f}) {
            // Translating on the right of placement moves the cap along the capsule's own, rotated
            // y axis.
            const Mat4 at = glm::translate(placement, Vec3{0.0f, side * centre, 0.0f});
            Add(part, PrimitiveKind::Sphere, Scaled(at, {size.x, cap, size.z}));
        }
    }

    // Takes the part by value, so the three pieces of a capsule can share one template with its
    // joint, colour and glow.
    void Add(ModelPart part, PrimitiveKind kind, const Mat4& local) {
        part.kind = kind;
        part.local = local;
        _data.parts.push_back(part);
    }

    void ReadClip(const JsonReader& r) {
        ExpectFields(r, {"name", "length", "loop", "tracks"});
        ModelClip clip;
        clip.name = RequiredName(r, "name");
        for (const ModelClip& other : _data.clips) {
            // ClipIndex returns the first match, so a second clip of the same name could never be
            // found.
            if (other.name == clip.name)
                r.Fail("name", "clip name " + Quoted(clip.name) + " is used twice");
        }
        // Read before the tracks, since key times are checked against it. It must be positive
        // because looping takes the time modulo the length.
        r.Required("length", clip.length, NumberRange<float>(Positive()).AtMost(kMaxClipSeconds));
        r.Optional("loop", clip.loop);
        // One entry per joint, even for joints without a track, because Pose indexes these tables
        // by joint without a bounds check.
        clip.jointTracks.assign(_data.joints.size(),
                                {ModelClip::kNoTrack, ModelClip::kNoTrack, ModelClip::kNoTrack});
        clip.keyed.assign(_data.joints.size(), false);
        // One track per joint and property at most: 10 joints allow 30 tracks. The largest model
        // allows 128 · 3 = 384, well within the int16_t that holds a track's index.
        r.OptionalArray("tracks", {.max = _data.joints.size() * kTrackPropertyCount},
                        [&](const JsonReader& t) { ReadTrack(t, clip); });
        _data.clips.push_back(std::move(clip));
    }

    void ReadTrack(const JsonReader& r, ModelClip& clip) {
        ExpectFields(r, {"joint", "property", "keys"});
        std::string jointName;
        r.Required("joint", jointName);
        const int joint = FindJoint(jointName);
        if (joint < 0) r.Fail("joint", "unknown joint " + Quoted(jointName));
        ModelTrack track;
        r.RequiredByName("property", track.property, kTrackPropertyTable);
        // The reference stays valid while the keys are read, as jointTracks is not resized after
        // ReadClip has sized it.
        std::int16_t& slot = clip.jointTracks[static_cast<std::size_t>(joint)]
                                             [static_cast<std::size_t>(track.property)];
        if (slot != ModelClip::kNoTrack)
            r.Fail("property", fmt::format("{} of joint {} is already keyed by tracks[{}]",
                                           kTrackPropertyTable.ToString(track.property),
                                           Quoted(jointName), slot));
        const NumberRange<float> values = track.property == TrackProperty::Rotation ? kDegrees
                                          : track.property == TrackProperty::Offset ? kOffsets
                                                                                    : kKeyScales;
        // At least one key, because sampling reads the first and last times without testing for an
        // empty track.
        r.RequiredArray("keys", {.min = 1, .max = kMaxKeysPerTrack}, [&](const JsonReader& k) {
            std::size_t element = 0;
            // A key is a pair, [time, [x, y, z]]. Demanding exactly two elements keeps times and
            // values equally long, so one index serves both.
            k.ForEachElement({.min = 2, .max = 2}, [&](const JsonReader& e) {
                if (element++ == 0) {
                    ReadKeyTime(e, clip.length, track.times);
                    return;
                }
                std::vector<float> value;
                e.ReadNumbers(value, {.min = 3, .max = 3}, values);
                track.values.push_back(ToVec3(value));
                // Rotation tracks keep the degrees in values too, but sampling reads the
                // quaternions.
                if (track.property == TrackProperty::Rotation) AddRotation(track, ToVec3(value));
            });
        });
        // The index the track gets from the push below; the first track of a clip is 0.
        slot = static_cast<std::int16_t>(clip.tracks.size());
        clip.keyed[static_cast<std::size_t>(joint)] = true;
        clip.tracks.push_back(std::move(track));
    }

    // Appends one quaternion and, from the second key on, the angle from the previous one, so n
    // keys give n rotations and n - 1 angles.
    static void AddRotation(ModelTrack& track, Vec3 degrees) {
        Quat rotation = EulerDegrees(degrees);
        if (!track.rotations.empty()) {
            const Quat& previous = track.rotations.back();
            float cosine = glm::dot(previous, rotation);
            // Flipping the sign makes the blend take the shorter way round. Keys of 0 and 350
            // degrees about one axis have a cosine of cos(175°), about -0.996; flipped, the angle
            // is 5 degrees, half of a 10 degree turn backwards. A longer turn needs keys in
            // between.
            if (cosine < 0.0f) {
                rotation = -rotation;
                cosine = -cosine;
            }
            // Rounding can lift the dot product of two equal rotations just above 1, where acos
            // would give NaN.
            track.angles.push_back(std::acos(std::min(cosine, 1.0f)));
        }
        track.rotations.push_back(rotation);
    }

    static void ReadKeyTime(const JsonReader& e, float length, std::vector<float>& times) {
        float time = 0.0f;
        e.ReadNumber(time, InRange(0.0f, length));
        // Written as a negation so that equal times fail as well. Sampling finds its keys by
        // binary search, which needs them in rising order.
        if (!times.empty() && !(time > times.back()))
            e.Fail("", fmt::format("key times must rise: {} does not come after {}",
                                   NumberText(time), NumberText(times.back())));
        times.push_back(time);
    }

    ModelData& _data;
    // Every name in the document, including joints not yet read; used only to choose the error
    // message for a bad parent.
    std::vector<std::string> _names;
};

}  // namespace

Model ReadModel(const JsonValue& root, const std::string& sourceName, std::string name) {
    Model model;
    ModelData& data = ModelAccess::Of(model);
    data.name = std::move(name);
    // The reader writes straight into the model's own data, so once Read returns the model is
    // complete.
    ModelReader(data, root).Read(JsonReader(root, sourceName));
    return model;
}

}  // namespace platform
