#pragma once
// Models: what a MeshRenderer's mesh name stands for. A model is a tree of
// named joints, each carrying primitive parts (box, sphere, cylinder,
// capsule, cone) with size, colour and placement; clips key the joints'
// rotation, offset and scale over time. Authored in assets/models/*.json,
// one model per file, named by the file's stem.
//
// Every part is drawn as an instance of one of a few unit meshes, so the
// renderer needs one draw call per primitive kind for the whole scene; a
// capsule is posed as a cylinder and two spheres.
//
// Model space: y up, the model's front along +z, metres; the object's
// transform places it in the world.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render_state/color4.h"

namespace platform {

enum class PrimitiveKind : std::uint8_t { Box, Sphere, Cylinder, Cone };
inline constexpr int kPrimitiveKindCount = 4;

// The unit meshes: a box of 1 x 1 x 1, a sphere of diameter 1, a cylinder
// of diameter 1 and height 1 along y, a cone with its base of diameter 1 at
// y = -0.5 and its apex at y = +0.5; all centred on the origin.
struct PrimitiveMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint16_t> indices;  // triangles, counter-clockwise outside
};
// Round shapes come in two tessellations: Coarse for parts a few dozen
// pixels across (most of a monster), Fine for the large ones (columns, the
// hero up close); a box is the same in both.
enum class MeshDetail : std::uint8_t { Coarse, Fine };
inline constexpr int kMeshDetailCount = 2;
PrimitiveMesh BuildPrimitive(PrimitiveKind kind, MeshDetail detail = MeshDetail::Fine);

// One part of a posed model.
struct PosedPart {
    PrimitiveKind kind = PrimitiveKind::Box;
    Mat4 transform{1.0f};  // unit mesh to model space (size included)
    Color4 color{kColorWhite};
    float glow = 0.0f;  // 0..1: how much the part shines by itself
};

// Which clips to sample: `clip` at `time` seconds, blended from `fromClip`
// at `fromTime` with weight (1 - weight). A clip index of kNoClip leaves
// the joints at rest (for that side of the blend).
struct PoseRequest {
    static constexpr int kNoClip = -1;
    int clip = kNoClip;
    float time = 0.0f;
    int fromClip = kNoClip;
    float fromTime = 0.0f;
    float weight = 1.0f;  // of `clip`, in [0, 1]
};

class Model {
public:
    Model();
    ~Model();
    Model(Model&&) noexcept;
    Model& operator=(Model&&) noexcept;

    const std::string& name() const;
    // Index of the named clip, or PoseRequest::kNoClip.
    int ClipIndex(std::string_view clip) const;
    float ClipLength(int clip) const;
    bool ClipLoops(int clip) const;
    // Number of parts Pose appends (capsules count three).
    std::size_t PartCount() const;

    // Appends every part, posed; allocates nothing once `out` has room.
    // Clip times outside a clip wrap when it loops and hold its ends when it
    // does not; the weight is clamped to [0, 1]. With no clip on either side
    // the result is the rest pose, the same on every call (a caller may keep
    // it for models that never move, such as the ground tile).
    void Pose(const PoseRequest& request, std::vector<PosedPart>& out) const;

private:
    friend class ModelLibrary;
    // The loader's and the pose's view of Data (model_data.h).
    friend struct ModelAccess;
    struct Data;
    std::unique_ptr<Data> _data;
};

class ModelLibrary {
public:
    ModelLibrary();
    ~ModelLibrary();
    ModelLibrary(ModelLibrary&&) noexcept;
    ModelLibrary& operator=(ModelLibrary&&) noexcept;

    // Reads every *.json of the folder, in name order. Throws JsonError
    // naming the file, the field and the problem; a missing folder is an
    // error too (an empty one is an empty library). The format is described
    // in assets/README.md and read by ReadModel (model_loader.h).
    static ModelLibrary LoadFolder(const std::filesystem::path& folder);

    const Model* Find(std::string_view name) const;
    // Every model name, in order.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Model, std::less<>> _models;
};

}  // namespace platform
