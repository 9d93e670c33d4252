/*
 * Checks where a model's parts end up when it is posed: at rest, within a clip, and blended
 * between two clips. Models are built from JSON through the real loader, posed into a list of
 * primitives with transforms, and judged by the centre and axis lengths read out of each matrix.
 * Expected positions are worked out by hand from the joint chain. The last two tests cover the
 * output vector, which Pose appends to and must not force to allocate.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "common/alloc_counter.h"
#include "common/case_name.h"
#include "platform/io/json_parse.h"
#include "platform/models/model_loader.h"

namespace {

using platform::Mat4;
using platform::Model;
using platform::PosedPart;
using platform::PoseRequest;
using platform::PrimitiveKind;
using platform::Vec3;
using platform::Vec4;

// Invalid text throws out of here and fails the calling test, so the models below must satisfy the
// loader's rules.
Model Make(const std::string& text) {
    return platform::ReadModel(platform::json::Parse(text, "m.json"), "m.json", "m");
}

// Starts from an empty vector because Model::Pose appends. The default request names no clip and
// gives the rest pose.
std::vector<PosedPart> Pose(const Model& model, PoseRequest request = {}) {
    std::vector<PosedPart> out;
    model.Pose(request, out);
    return out;
}

// A fourth component of 1 lets the matrix's translation act on the point; the 0 used for a
// direction leaves just rotation and scale.
Vec3 Point(const Mat4& m, Vec3 p) { return Vec3(m * Vec4(p, 1.0f)); }
Vec3 Direction(const Mat4& m, Vec3 d) { return Vec3(m * Vec4(d, 0.0f)); }

// Where a part's unit mesh centre lands, and how long its three axes are.
Vec3 Centre(const PosedPart& part) { return Point(part.transform, Vec3{0.0f}); }
// The first three columns are the images of the unit axes. Rotation does not change their length,
// so what remains is the scale along each axis.
Vec3 Extents(const PosedPart& part) {
    return {glm::length(Vec3(part.transform[0])), glm::length(Vec3(part.transform[1])),
            glm::length(Vec3(part.transform[2]))};
}

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], 1e-4f) << what << " axis " << axis;
}

Mat4 Rotation(Vec3 degrees) {
    // Ry · Rx · Rz, built the long way as the reference.
    Mat4 m{1.0f};
    // glm::rotate multiplies on the right, so the call made last acts first on a point: z, then x,
    // then y.
    m = glm::rotate(m, glm::radians(degrees.y), Vec3{0, 1, 0});
    m = glm::rotate(m, glm::radians(degrees.x), Vec3{1, 0, 0});
    m = glm::rotate(m, glm::radians(degrees.z), Vec3{0, 0, 1});
    return m;
}

TEST(ModelPose, RestPlacesPartsWhereAuthored) {
    const Model model = Make(R"({"joints": [
        {"name": "root", "offset": [1, 2, 3], "parts": [
            {"shape": "box", "size": [2, 1, 0.5], "offset": [0, 1, 0], "rotation": [10, 30, 50],
             "color": "#ff000080", "glow": 0.5}]}]})");
    ASSERT_EQ(model.PartCount(), 1u);
    const std::vector<PosedPart> parts = Pose(model);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].kind, PrimitiveKind::Box);
    // The last two hex digits are alpha: 80 is 128, hence 128 / 255.
    EXPECT_EQ(parts[0].color, (platform::Color4{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(parts[0].glow, 0.5f);
    // The joint has no rotation or scale, so the offsets simply add: (1, 2, 3) + (0, 1, 0) = (1,
    // 3, 3). The size stands rightmost because it must stretch the mesh along its own axes before
    // it is turned.
    const Mat4 expected = glm::translate(Mat4{1.0f}, Vec3{1, 3, 3}) * Rotation({10, 30, 50}) *
                          glm::scale(Mat4{1.0f}, Vec3{2, 1, 0.5f});
    for (int c = 0; c < 4; ++c)
        ExpectNear(Vec3(parts[0].transform[c]), Vec3(expected[c]), "column");
}

TEST(ModelPose, AParentsPlacementCarriesItsChildren) {
    const Model model = Make(R"({"joints": [
        {"name": "root", "rotation": [0, 0, 90], "scale": 2},
        {"name": "arm", "parent": "root", "offset": [1, 0, 0], "parts": [
            {"shape": "sphere", "size": [1, 1, 1], "offset": [0.5, 0, 0]}]}]})");
    // Along the arm the sphere sits at 1 + 0.5 = 1.5, which the root's scale of 2 makes 3. The
    // root itself has no part, so one part comes back.
    const std::vector<PosedPart> parts = Pose(model);
    ASSERT_EQ(parts.size(), 1u);
    // Turned a quarter about z, +x goes to +y; the parent's scale doubles it all.
    ExpectNear(Centre(parts[0]), {0, 3, 0}, "centre");
    ExpectNear(Extents(parts[0]), {2, 2, 2}, "extents");
}

// A clip on joint "arm" (child of a still root at y = 1).
const char* const kClips = R"({"joints": [
    {"name": "root", "offset": [0, 1, 0]},
    {"name": "arm", "parent": "root", "rotation": [0, 90, 0], "parts": [
        {"shape": "box", "size": [1, 1, 1], "offset": [0, 0, 1]}]}],
  "clips": [
    {"name": "lift", "length": 2, "tracks": [
        {"joint": "arm", "property": "offset", "keys": [[0.5, [0, 0, 0]], [1.5, [0, 2, 0]]]}]},
    {"name": "spin", "length": 2, "loop": true, "tracks": [
        {"joint": "arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [2, [0, 90, 0]]]},
        {"joint": "arm", "property": "scale", "keys": [[0, [1, 1, 1]], [2, [3, 3, 3]]]}]},
    {"name": "high", "length": 1, "tracks": [
        {"joint": "arm", "property": "offset", "keys": [[0, [0, 4, 0]]]}]}]})";

// The time may lie before or after the clip, to cover holding and looping. The centre is in model
// space, and extent is the length of the box's x axis.
struct SampleCase {
    const char* name;
    const char* clip;
    float time;
    Vec3 centre;
    float extent;
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class ClipSample : public ::testing::TestWithParam<SampleCase> {};

// The rest rotation turns the part's +z offset toward +x; a keyed rotation
// adds on top (R_rest · R_key), a keyed offset adds to the rest offset and a
// keyed scale multiplies.
TEST_P(ClipSample, GivesTheKeyedOrInterpolatedValue) {
    const Model model = Make(kClips);
    const SampleCase& c = GetParam();
    // An unknown name gives the index for no clip, which the "wave" case relies on to get the rest
    // pose.
    const int clip = model.ClipIndex(c.clip);
    const std::vector<PosedPart> parts = Pose(model, {.clip = clip, .time = c.time});
    ASSERT_EQ(parts.size(), 1u);
    ExpectNear(Centre(parts[0]), c.centre, "centre");
    EXPECT_NEAR(Extents(parts[0]).x, c.extent, 1e-4f);
}

// At rest the box is 1 along +x at the root's height, (1, 1, 0). "lift" at 1.0 is midway between
// its keys at 0.5 and 1.5, adding 1 to y. "spin" at 1.0 adds 45° to the rest 90° and doubles the
// scale; at 135° the z offset becomes 2 * (sin 135°, cos 135°) in x and z, so x is positive and z
// negative. Looping wraps 3.0 and -1.0 to that same 1.0, whereas "lift", which does not loop,
// holds its nearest key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipSample,
    ::testing::Values(
        SampleCase{"before_the_first_key", "lift", 0.0f, {1, 1, 0}, 1},
        SampleCase{"at_the_first_key", "lift", 0.5f, {1, 1, 0}, 1},
        SampleCase{"halfway", "lift", 1.0f, {1, 2, 0}, 1},
        SampleCase{"at_the_last_key", "lift", 1.5f, {1, 3, 0}, 1},
        SampleCase{"after_the_last_key", "lift", 1.9f, {1, 3, 0}, 1},
        SampleCase{"held_past_the_end", "lift", 7.0f, {1, 3, 0}, 1},
        SampleCase{"held_before_the_start", "lift", -1.0f, {1, 1, 0}, 1},
        SampleCase{
            "rotation_slerped_halfway", "spin", 1.0f, {2 * 0.70710678f, 1, -2 * 0.70710678f}, 2},
        SampleCase{"looped_past_the_end", "spin", 3.0f, {2 * 0.70710678f, 1, -2 * 0.70710678f}, 2},
        SampleCase{
            "looped_before_the_start", "spin", -1.0f, {2 * 0.70710678f, 1, -2 * 0.70710678f}, 2},
        SampleCase{"loop_start", "spin", 0.0f, {1, 1, 0}, 1},
        SampleCase{"single_key_holds_throughout", "high", 0.3f, {1, 5, 0}, 1},
        SampleCase{"unknown_clip_is_rest", "wave", 0.3f, {1, 1, 0}, 1}),
    CaseName{});

// R_rest · R_key: the key turns about the joint's own, already turned axes.
TEST(ModelPose, AKeyedRotationTurnsWithinTheRestRotation) {
    // The order shows in the result: the key first takes (1, 0, 0) to (0, 0, -1), which the rest
    // turn about z leaves alone. The other way round the centre would be (0, 1, 0).
    const Model model = Make(R"({"joints": [{"name": "root", "rotation": [0, 0, 90], "parts": [
            {"shape": "box", "size": [1, 1, 1], "offset": [1, 0, 0]}]}],
        "clips": [{"name": "turn", "length": 1, "tracks": [
            {"joint": "root", "property": "rotation", "keys": [[0, [0, 90, 0]]]}]}]})");
    ExpectNear(Centre(Pose(model, {.clip = 0})[0]), {0, 0, -1}, "centre");
}

TEST(ModelPose, ClipsAreFoundByName) {
    const Model model = Make(kClips);
    // Indices follow the order of the clips in the JSON: "lift" is 0, "spin" 1 and "high" 2.
    EXPECT_EQ(model.ClipIndex("spin"), 1);
    EXPECT_EQ(model.ClipIndex("wave"), PoseRequest::kNoClip);
    EXPECT_EQ(model.ClipLength(1), 2.0f);
    EXPECT_TRUE(model.ClipLoops(1));
    EXPECT_FALSE(model.ClipLoops(0));
    // Out of range: no clip, and posed at rest.
    EXPECT_EQ(model.ClipLength(7), 0.0f);
    ExpectNear(Centre(Pose(model, {.clip = 7, .time = 1.0f})[0]), {1, 1, 0}, "centre");
}

// The weight is the share of the new clip, so 0 shows just the clip being left.
struct BlendCase {
    const char* name;
    float weight;
    Vec3 centre;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class ClipBlend : public ::testing::TestWithParam<BlendCase> {};

// From "high" (arm 4 up) to "spin" at its middle (turned 45°, scale 2).
TEST_P(ClipBlend, MixesTheTwoClipsByWeight) {
    const Model model = Make(kClips);
    // Each clip is sampled at its own time before mixing. "high" has a single key, so its time of
    // 0.2 makes no difference.
    const std::vector<PosedPart> parts = Pose(model, {.clip = model.ClipIndex("spin"),
                                                      .time = 1.0f,
                                                      .fromClip = model.ClipIndex("high"),
                                                      .fromTime = 0.2f,
                                                      .weight = GetParam().weight});
    ExpectNear(Centre(parts[0]), GetParam().centre, "centre");
}

// Halfway: offset 2 up, rotation 22.5° past rest, scale 1.5.
const float kSin225 = 0.38268343f;
const float kCos225 = 0.92387953f;
// "spin" keys no offset and "high" no rotation or scale, so each one's missing tracks count as
// rest in the mix. At weight 0.5 the offset is half of 4, giving y = 1 + 2 = 3. The angle is 90° +
// 22.5°, whose sine is cos 22.5° and whose cosine is -sin 22.5°; that is why kCos225 stands in x.
// Both are multiplied by the scale of 1.5.
INSTANTIATE_TEST_SUITE_P(
    Weights, ClipBlend,
    ::testing::Values(
        BlendCase{"weight_0_is_the_clip_left", 0.0f, {1, 5, 0}},
        BlendCase{"weight_half", 0.5f, {1.5f * kCos225, 3, -1.5f * kSin225}},
        BlendCase{"weight_1_is_the_new_clip", 1.0f, {2 * 0.70710678f, 1, -2 * 0.70710678f}},
        BlendCase{"weight_past_1_counts_as_1", 3.0f, {2 * 0.70710678f, 1, -2 * 0.70710678f}}),
    CaseName{});

TEST(ModelPose, BlendingFromNoClipStartsFromRest) {
    const Model model = Make(kClips);
    // With fromClip left at its default the blend starts from rest, so a quarter of the 4 up adds
    // 1 to the root's height of 1.
    const std::vector<PosedPart> parts =
        Pose(model, {.clip = model.ClipIndex("high"), .time = 0.0f, .weight = 0.25f});
    ExpectNear(Centre(parts[0]), {1, 2, 0}, "centre");
}

TEST(ModelPose, DesignScaleIsDividedOutSoTheObjectsScaleGivesMetres) {
    const Model model = Make(R"({"designScale": [40, 1, 83.7], "joints": [
        {"name": "root", "parts": [
            {"shape": "cylinder", "size": [0.8, 3, 0.8], "offset": [-12, 1.5, 30]}]}]})");
    const std::vector<PosedPart> parts = Pose(model);
    // Applies the scale the object would have in the scene. In x the offset of -12 is posed as -12
    // / 40 = -0.3, and multiplying by 40 brings back -12.
    const Mat4 tile = glm::scale(Mat4{1.0f}, Vec3{40, 1, 83.7f}) * parts[0].transform;
    ExpectNear(Point(tile, Vec3{0.0f}), {-12, 1.5f, 30}, "centre");
    // Nothing here is rotated, so the matrix is diagonal apart from its translation, and one
    // direction of ones reads all three sizes at once.
    ExpectNear(Direction(tile, {1, 1, 1}), {0.8f, 3, 0.8f}, "size");
}

// The y of size is the full height with both caps. capHeight is the full height of one end sphere,
// not its radius.
struct CapsuleCase {
    const char* name;
    Vec3 size;
    float cylinderHeight;
    float capHeight;
};

void PrintTo(const CapsuleCase& c, std::ostream* os) { *os << c.name; }

class Capsule : public ::testing::TestWithParam<CapsuleCase> {};

TEST_P(Capsule, IsACylinderBetweenTwoSpheres) {
    const CapsuleCase& c = GetParam();
    const std::string size = "[" + std::to_string(c.size.x) + ", " + std::to_string(c.size.y) +
                             ", " + std::to_string(c.size.z) + "]";
    const Model model = Make(R"({"joints": [{"name": "root", "offset": [0, 5, 0], "parts": [
        {"shape": "capsule", "size": )" +
                             size + R"(, "rotation": [0, 0, 90], "color": "#00ff00"}]}]})");
    // PartCount gives the number of posed primitives, not of parts in the JSON, so it can be used
    // to reserve the output vector.
    ASSERT_EQ(model.PartCount(), 3u);
    const std::vector<PosedPart> parts = Pose(model);
    ASSERT_EQ(parts.size(), 3u);
    // The order is fixed: cylinder, top sphere, bottom sphere. The checks below index by it.
    EXPECT_EQ(parts[0].kind, PrimitiveKind::Cylinder);
    EXPECT_EQ(parts[1].kind, PrimitiveKind::Sphere);
    EXPECT_EQ(parts[2].kind, PrimitiveKind::Sphere);
    for (const PosedPart& part : parts) EXPECT_EQ(part.color, (platform::Color4{0, 1, 0, 1}));
    ExpectNear(Extents(parts[0]), {c.size.x, c.cylinderHeight, c.size.z}, "cylinder");
    // Turned about z, the capsule runs along -x; its ends reach half its height.
    const float reach = 0.5f * (c.size.y - c.capHeight);
    // A quarter turn about z takes +y to -x, so the top sphere is found at negative x. For "tall",
    // reach is 0.5 * (2.0 - 0.5) = 0.75.
    ExpectNear(Centre(parts[0]), {0, 5, 0}, "cylinder centre");
    ExpectNear(Centre(parts[1]), {-reach, 5, 0}, "top sphere");
    ExpectNear(Centre(parts[2]), {reach, 5, 0}, "bottom sphere");
    for (int s = 1; s <= 2; ++s) {
        ExpectNear(Extents(parts[static_cast<std::size_t>(s)]), {c.size.x, c.capHeight, c.size.z},
                   "sphere");
        EXPECT_NEAR(reach + 0.5f * c.capHeight, 0.5f * c.size.y, 1e-5f);
    }
}

// In "tall" the cylinder gets what the caps leave, 2.0 - 0.5 = 1.5. In "squat" the cap height
// equals the whole height of 0.5, so reach is 0 and both spheres share one centre, while the
// cylinder keeps 0.005 instead of shrinking to nothing.
INSTANTIATE_TEST_SUITE_P(Sizes, Capsule,
                         ::testing::Values(CapsuleCase{"tall", {0.4f, 2.0f, 0.6f}, 1.5f, 0.5f},
                                           // Shorter than thick: the spheres meet, the
                                           // cylinder keeps a sliver.
                                           CapsuleCase{"squat", {1.0f, 0.5f, 1.0f}, 0.005f, 0.5f}),
                         CaseName{});

TEST(ModelPose, AppendsAfterWhatTheVectorHolds) {
    const Model model = Make(kClips);
    // Two entries are there beforehand and the model adds its single box, which makes 3.
    std::vector<PosedPart> out(2);
    model.Pose({}, out);
    EXPECT_EQ(out.size(), 3u);
}

TEST(ModelPose, AllocatesNothingOnceTheVectorHasRoom) {
    const Model model = Make(kClips);
    std::vector<PosedPart> out;
    // Room is made before the count is taken, and clear() keeps the capacity, so the vector itself
    // has no need to allocate in the loop.
    out.reserve(model.PartCount());
    // Blending these two clips passes through offset, rotation and scale tracks as well as the
    // mixing, so an allocation in one of those paths would be counted. The names are also looked
    // up here, outside the measured part.
    const PoseRequest blend{.clip = model.ClipIndex("spin"),
                            .time = 0.7f,
                            .fromClip = model.ClipIndex("lift"),
                            .fromTime = 1.2f,
                            .weight = 0.4f};
    const std::uint64_t before = alloc_counter::AllocationCount();
    for (int i = 0; i < 100; ++i) {
        out.clear();
        model.Pose(blend, out);
    }
    EXPECT_EQ(alloc_counter::AllocationCount(), before);
}

}  // namespace
