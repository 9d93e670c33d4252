/*
 * Builds box, sphere, cylinder and cone meshes at two levels of detail and checks that they can be
 * drawn and lit as shapes filling the cube from -0.5 to 0.5. MeshCase rows feed the UnitMesh
 * fixture, whose parameterised tests check indices, extents, normals and winding. The plain tests
 * after them compare triangle counts between the details and check what belongs to one shape, such
 * as flat caps. Tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "common/case_name.h"
#include "platform/models/model_library.h"

namespace {

using platform::PrimitiveKind;
using platform::PrimitiveMesh;
using platform::Vec3;

struct MeshCase {
    const char* name;
    PrimitiveKind kind;
    platform::MeshDetail detail;
    std::size_t maxVertices;  // the window draws hundreds of each
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class UnitMesh : public ::testing::TestWithParam<MeshCase> {
protected:
    // Built while the fixture is constructed, when GetParam is already valid, so each test works
    // on its own mesh.
    const PrimitiveMesh mesh = platform::BuildPrimitive(GetParam().kind, GetParam().detail);
};

TEST_P(UnitMesh, IndicesFormTrianglesOverItsVertices) {
    // An empty mesh would let the loops over normals and triangles in the other tests pass without
    // checking anything.
    ASSERT_FALSE(mesh.positions.empty());
    EXPECT_LE(mesh.positions.size(), GetParam().maxVertices);
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const std::uint16_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size());
}

TEST_P(UnitMesh, BoundsAreTheUnitExtents) {
    Vec3 low{1e9f};
    Vec3 high{-1e9f};
    for (const Vec3& p : mesh.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Round shapes need vertices right on the axes to pass: a ring of six starting on x
        // reaches 0.5 there but only 0.433 on z.
        EXPECT_NEAR(low[axis], -0.5f, 1e-6f) << "axis " << axis;
        EXPECT_NEAR(high[axis], 0.5f, 1e-6f) << "axis " << axis;
    }
}

// Every shape is convex around the origin, so outward means away from it.
TEST_P(UnitMesh, NormalsAreUnitAndPointOutward) {
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-5f) << "vertex " << i;
        // The tightest spot is the cone's rim: side normal (0.894, 0.447, 0) at (0.5, -0.5, 0)
        // gives 0.447 - 0.224, about 0.22.
        EXPECT_GT(glm::dot(mesh.normals[i], mesh.positions[i]), 0.0f) << "vertex " << i;
    }
}

// Counter-clockwise seen from outside: each face's winding normal agrees
// with its vertices' normals and points away from the centre. No triangle
// is degenerate.
TEST_P(UnitMesh, TrianglesWindCounterClockwiseOutside) {
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]];
        const Vec3 b = mesh.positions[mesh.indices[t + 1]];
        const Vec3 c = mesh.positions[mesh.indices[t + 2]];
        // For corners (-0.5, -0.5, 0.5), (0.5, -0.5, 0.5), (0.5, 0.5, 0.5) this is (0, 0, 1), out
        // of the +z face; swapping two corners flips its sign.
        const Vec3 face = glm::cross(b - a, c - a);
        // The length is twice the triangle's area. A face without area has no direction, so the
        // test stops here instead of failing the sign checks with a misleading message.
        ASSERT_GT(glm::length(face), 1e-6f) << "triangle " << t / 3;
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_GT(glm::dot(face, mesh.normals[mesh.indices[t + k]]), 0.0f)
                << "triangle " << t / 3;
    }
}

using platform::MeshDetail;
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnitMesh,
    ::testing::Values(MeshCase{"box", PrimitiveKind::Box, MeshDetail::Fine, 24},
                      MeshCase{"sphere", PrimitiveKind::Sphere, MeshDetail::Fine, 300},
                      MeshCase{"cylinder", PrimitiveKind::Cylinder, MeshDetail::Fine, 120},
                      MeshCase{"cone", PrimitiveKind::Cone, MeshDetail::Fine, 100},
                      MeshCase{"coarse_box", PrimitiveKind::Box, MeshDetail::Coarse, 24},
                      MeshCase{"coarse_sphere", PrimitiveKind::Sphere, MeshDetail::Coarse, 70},
                      MeshCase{"coarse_cylinder", PrimitiveKind::Cylinder, MeshDetail::Coarse, 40},
                      MeshCase{"coarse_cone", PrimitiveKind::Cone, MeshDetail::Coarse, 30}),
    CaseName{});

// The coarse round shapes are what most parts are drawn with: they must
// cost a fraction of the fine ones.
TEST(UnitMeshDetail, CoarseRoundShapesHaveAtMostHalfTheTriangles) {
    for (const PrimitiveKind kind :
         {PrimitiveKind::Sphere, PrimitiveKind::Cylinder, PrimitiveKind::Cone}) {
        const std::size_t coarse =
            platform::BuildPrimitive(kind, MeshDetail::Coarse).indices.size();
        const std::size_t fine = platform::BuildPrimitive(kind, MeshDetail::Fine).indices.size();
        EXPECT_LE(2 * coarse, fine) << static_cast<int>(kind);
    }
}

TEST(UnitMeshShape, BoxFacesAreFlat) {
    const PrimitiveMesh box = platform::BuildPrimitive(PrimitiveKind::Box);
    // Six faces with four corners of their own: corners shared between faces could not carry a
    // flat normal for each.
    ASSERT_EQ(box.positions.size(), 24u);
    for (std::size_t i = 0; i < box.positions.size(); ++i) {
        // The normal is the axis the vertex sits on the face of.
        const Vec3 n = box.normals[i];
        EXPECT_FLOAT_EQ(glm::dot(n, box.positions[i]), 0.5f);
        // A sum of 1 alone would also admit (0.5, 0.5, 0). Together with the unit length checked
        // in UnitMesh it leaves a single axis.
        EXPECT_FLOAT_EQ(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f);
    }
}

TEST(UnitMeshShape, RoundSurfacesAreRoundAndCapsFlat) {
    const PrimitiveMesh sphere = platform::BuildPrimitive(PrimitiveKind::Sphere);
    for (std::size_t i = 0; i < sphere.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(sphere.positions[i]), 0.5f, 1e-6f);
        EXPECT_NEAR(glm::distance(sphere.normals[i] * 0.5f, sphere.positions[i]), 0.0f, 1e-6f);
    }
    const PrimitiveMesh cylinder = platform::BuildPrimitive(PrimitiveKind::Cylinder);
    for (std::size_t i = 0; i < cylinder.positions.size(); ++i) {
        const Vec3 p = cylinder.positions[i];
        const Vec3 n = cylinder.normals[i];
        // The exact comparison sorts cap vertices from side vertices, so side normals must have a
        // y of exactly zero. A cap normal of -1 then demands p.y = -0.5.
        if (n.y != 0.0f) {
            EXPECT_EQ(std::abs(n.y), 1.0f);
            EXPECT_FLOAT_EQ(p.y, 0.5f * n.y);
        } else {
            EXPECT_NEAR(std::hypot(p.x, p.z), 0.5f, 1e-6f);
        }
    }
    // The cone's side leans in by its radius over its height: its normals
    // tip up by atan(0.5) and the base faces straight down.
    const PrimitiveMesh cone = platform::BuildPrimitive(PrimitiveKind::Cone);
    for (std::size_t i = 0; i < cone.positions.size(); ++i) {
        const Vec3 n = cone.normals[i];
        if (n.y < 0.0f) {
            EXPECT_EQ(n.y, -1.0f);
        } else {
            // A normal pointing straight up would divide by zero and fail, so vertices at the apex
            // must carry the tilted normal of the side too.
            EXPECT_NEAR(n.y / std::hypot(n.x, n.z), 0.5f, 1e-5f);
        }
    }
}

}  // namespace
