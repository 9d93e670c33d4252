// Posing: each joint's clip values are sampled (and blended), the joint
// matrices built parents first, and every part placed by its joint. Called
// for hundreds of models a frame, so it works on the stack and the caller's
// vector only.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "platform/models/model_data.h"

namespace platform {
namespace {

// What a clip adds to a joint's rest placement.
struct JointDelta {
    Vec3 offset{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

const ModelClip* ClipAt(const ModelData& data, int clip) {
    if (clip < 0 || static_cast<std::size_t>(clip) >= data.clips.size()) return nullptr;
    return &data.clips[static_cast<std::size_t>(clip)];
}

// Seconds into the clip: a looping clip wraps, any other holds its ends.
float ClipTime(const ModelClip& clip, float time) {
    if (!std::isfinite(time)) return 0.0f;
    if (!clip.loop) return std::clamp(time, 0.0f, clip.length);
    float wrapped = std::fmod(time, clip.length);
    if (wrapped < 0.0f) wrapped += clip.length;
    return wrapped;
}

// The key before time and how far it is toward the next; before the first
// key the first holds, after the last the last.
struct KeySpan {
    std::size_t from = 0;
    std::size_t to = 0;
    float t = 0.0f;
};

KeySpan Span(const std::vector<float>& times, float time) {
    if (time <= times.front()) return {};
    if (time >= times.back()) return {times.size() - 1, times.size() - 1, 0.0f};
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    const auto to = static_cast<std::size_t>(next - times.begin());
    const std::size_t from = to - 1;
    return {from, to, (time - times[from]) / (times[to] - times[from])};
}

Vec3 SampleVec3(const ModelTrack& track, float time) {
    const KeySpan span = Span(track.times, time);
    return glm::mix(track.values[span.from], track.values[span.to], span.t);
}

Quat SampleRotation(const ModelTrack& track, float time) {
    const KeySpan span = Span(track.times, time);
    const Quat& a = track.rotations[span.from];
    if (span.from == span.to || span.t <= 0.0f) return a;
    const Quat& b = track.rotations[span.to];
    const float angle = track.angles[span.from];
    // Nearly equal keys: the slerp weights tend to the linear ones.
    if (angle < 1e-3f) return glm::normalize(a * (1.0f - span.t) + b * span.t);
    const float inverseSine = 1.0f / std::sin(angle);
    return a * (std::sin((1.0f - span.t) * angle) * inverseSine) +
           b * (std::sin(span.t * angle) * inverseSine);
}

JointDelta Sample(const ModelClip& clip, float time, std::size_t joint) {
    JointDelta delta;
    const auto& slots = clip.jointTracks[joint];
    const auto track = [&clip, &slots](TrackProperty property) -> const ModelTrack* {
        const std::int16_t slot = slots[static_cast<std::size_t>(property)];
        return slot == ModelClip::kNoTrack ? nullptr : &clip.tracks[static_cast<std::size_t>(slot)];
    };
    if (const ModelTrack* rotation = track(TrackProperty::Rotation))
        delta.rotation = SampleRotation(*rotation, time);
    if (const ModelTrack* offset = track(TrackProperty::Offset))
        delta.offset = SampleVec3(*offset, time);
    if (const ModelTrack* scale = track(TrackProperty::Scale))
        delta.scale = SampleVec3(*scale, time);
    return delta;
}

// a · b for matrices whose last row is (0, 0, 0, 1), as every pose matrix is.
Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
    Mat4 product{1.0f};
    for (int c = 0; c < 3; ++c) product[c] = a[0] * b[c].x + a[1] * b[c].y + a[2] * b[c].z;
    product[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
    return product;
}

Mat4 Compose(Vec3 offset, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(offset, 1.0f);
    return m;
}

}  // namespace

void Model::Pose(const PoseRequest& request, std::vector<PosedPart>& out) const {
    const Data& data = *_data;
    const ModelClip* to = ClipAt(data, request.clip);
    const ModelClip* from = ClipAt(data, request.fromClip);
    // NaN reads as "all of the new clip", as a cut would.
    const float weight = request.weight >= 0.0f  ? std::min(request.weight, 1.0f)
                         : request.weight < 0.0f ? 0.0f
                                                 : 1.0f;
    const bool blending = weight < 1.0f && (from || to);
    const float toTime = to ? ClipTime(*to, request.time) : 0.0f;
    const float fromTime = from ? ClipTime(*from, request.fromTime) : 0.0f;

    // Parts are authored in metres for an object of designScale; dividing
    // here, before the object's own scale, keeps them true to size.
    const Mat4 design = Compose(Vec3{0.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f}, 1.0f / data.designScale);
    // Written joint by joint before any read (parents come first).
    std::array<Mat4, kMaxModelJoints> world;
    for (std::size_t j = 0; j < data.joints.size(); ++j) {
        const ModelJoint& joint = data.joints[j];
        const bool toMoves = to && to->keyed[j];
        const bool fromMoves = blending && from && from->keyed[j];
        const Mat4& parent =
            joint.parent < 0 ? design : world[static_cast<std::size_t>(joint.parent)];
        if (!toMoves && !fromMoves) {
            world[j] = AffineProduct(parent, joint.restLocal);
            continue;
        }
        JointDelta delta = toMoves ? Sample(*to, toTime, j) : JointDelta{};
        if (blending) {
            const JointDelta old = fromMoves ? Sample(*from, fromTime, j) : JointDelta{};
            delta.offset = glm::mix(old.offset, delta.offset, weight);
            delta.rotation = Slerp(old.rotation, delta.rotation, weight);
            delta.scale = glm::mix(old.scale, delta.scale, weight);
        }
        const Mat4 local = Compose(joint.offset + delta.offset, joint.rotation * delta.rotation,
                                   joint.scale * delta.scale);
        world[j] = AffineProduct(parent, local);
    }
    for (const ModelPart& part : data.parts) {
        out.push_back(PosedPart{
            .kind = part.kind,
            .transform = AffineProduct(world[static_cast<std::size_t>(part.joint)], part.local),
            .color = part.color,
            .glow = part.glow});
    }
}

}  // namespace platform
