// The unit meshes every part is drawn with. Counts stay low on purpose: the
// window draws thousands of instances every frame, most of them with the
// coarse tessellation (a part a few dozen pixels across). Round shapes use
// segment counts that are multiples of four, so vertices sit on the axes and
// the bounds are exactly the unit extents.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "platform/models/model_library.h"

namespace platform {
namespace {

struct Tessellation {
    int sphereSegments;
    int sphereRings;
    int roundSegments;  // cylinder and cone
};
constexpr Tessellation kCoarse{8, 4, 8};
constexpr Tessellation kFine{16, 12, 20};

std::uint16_t Add(PrimitiveMesh& mesh, Vec3 position, Vec3 normal) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    return static_cast<std::uint16_t>(mesh.positions.size() - 1);
}

void Triangle(PrimitiveMesh& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Angle of segment i of count around y; 0 faces +z, a quarter turn +x, so
// rising i runs to the right of someone looking at the surface from outside.
Vec2 AroundY(int i, int count) {
    const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / count;
    return {static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle))};
}

PrimitiveMesh Box() {
    PrimitiveMesh mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
            Vec3 normal{0.0f};
            normal[axis] = sign;
            // u × v = normal, so corners in the order (-,-), (+,-), (+,+), (-,+)
            // run counter-clockwise seen from outside.
            Vec3 u{0.0f};
            Vec3 v{0.0f};
            u[(axis + (sign > 0.0f ? 1 : 2)) % 3] = 1.0f;
            v[(axis + (sign > 0.0f ? 2 : 1)) % 3] = 1.0f;
            const Vec3 centre = normal * 0.5f;
            const std::uint16_t a = Add(mesh, centre - 0.5f * u - 0.5f * v, normal);
            const std::uint16_t b = Add(mesh, centre + 0.5f * u - 0.5f * v, normal);
            const std::uint16_t c = Add(mesh, centre + 0.5f * u + 0.5f * v, normal);
            const std::uint16_t d = Add(mesh, centre - 0.5f * u + 0.5f * v, normal);
            Triangle(mesh, a, b, c);
            Triangle(mesh, a, c, d);
        }
    }
    return mesh;
}

PrimitiveMesh Sphere(const Tessellation& t) {
    const int segments = t.sphereSegments;
    const int rings = t.sphereRings;
    PrimitiveMesh mesh;
    const int columns = segments + 1;  // the seam is doubled for a clean wrap
    for (int ring = 0; ring <= rings; ++ring) {
        const double polar = std::numbers::pi * static_cast<double>(ring) / rings;
        const float y = static_cast<float>(std::cos(polar));
        const float radius = static_cast<float>(std::sin(polar));
        for (int segment = 0; segment <= segments; ++segment) {
            const Vec2 around = AroundY(segment, segments);
            const Vec3 normal{around.x * radius, y, around.y * radius};
            Add(mesh, normal * 0.5f, normal);
        }
    }
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const auto at = [columns](int r, int s) {
                return static_cast<std::uint16_t>(r * columns + s);
            };
            const std::uint16_t topLeft = at(ring, segment);
            const std::uint16_t topRight = at(ring, segment + 1);
            const std::uint16_t bottomLeft = at(ring + 1, segment);
            const std::uint16_t bottomRight = at(ring + 1, segment + 1);
            // At the poles one of the two triangles has no area.
            if (ring != 0) Triangle(mesh, topLeft, bottomRight, topRight);
            if (ring != rings - 1) Triangle(mesh, topLeft, bottomLeft, bottomRight);
        }
    }
    return mesh;
}

// A flat disc at height y facing up (+1) or down (-1), radius 0.5.
void Cap(PrimitiveMesh& mesh, float y, float facing, int segments) {
    const Vec3 normal{0.0f, facing, 0.0f};
    const std::uint16_t centre = Add(mesh, {0.0f, y, 0.0f}, normal);
    const std::uint16_t first = static_cast<std::uint16_t>(mesh.positions.size());
    for (int segment = 0; segment < segments; ++segment) {
        const Vec2 around = AroundY(segment, segments);
        Add(mesh, {around.x * 0.5f, y, around.y * 0.5f}, normal);
    }
    for (int segment = 0; segment < segments; ++segment) {
        const auto a = static_cast<std::uint16_t>(first + segment);
        const auto b = static_cast<std::uint16_t>(first + (segment + 1) % segments);
        if (facing > 0.0f) {
            Triangle(mesh, centre, a, b);
        } else {
            Triangle(mesh, centre, b, a);
        }
    }
}

PrimitiveMesh Cylinder(const Tessellation& t) {
    const int segments = t.roundSegments;
    PrimitiveMesh mesh;
    for (int segment = 0; segment <= segments; ++segment) {
        const Vec2 around = AroundY(segment, segments);
        const Vec3 normal{around.x, 0.0f, around.y};
        Add(mesh, {around.x * 0.5f, 0.5f, around.y * 0.5f}, normal);
        Add(mesh, {around.x * 0.5f, -0.5f, around.y * 0.5f}, normal);
    }
    for (int segment = 0; segment < segments; ++segment) {
        const auto topLeft = static_cast<std::uint16_t>(segment * 2);
        const auto bottomLeft = static_cast<std::uint16_t>(topLeft + 1);
        const auto topRight = static_cast<std::uint16_t>(topLeft + 2);
        const auto bottomRight = static_cast<std::uint16_t>(topLeft + 3);
        Triangle(mesh, topLeft, bottomLeft, bottomRight);
        Triangle(mesh, topLeft, bottomRight, topRight);
    }
    Cap(mesh, 0.5f, 1.0f, segments);
    Cap(mesh, -0.5f, -1.0f, segments);
    return mesh;
}

PrimitiveMesh Cone(const Tessellation& t) {
    const int segments = t.roundSegments;
    PrimitiveMesh mesh;
    // The side leans in by half its height, so its normal tips up by
    // (radius / height) against the outward direction.
    const auto sideNormal = [](Vec2 around) {
        return glm::normalize(Vec3{around.x, 0.5f, around.y});
    };
    for (int segment = 0; segment <= segments; ++segment) {
        const Vec2 around = AroundY(segment, segments);
        Add(mesh, {around.x * 0.5f, -0.5f, around.y * 0.5f}, sideNormal(around));
    }
    // One apex vertex per segment, facing that segment's middle: a single
    // shared apex would have no sensible normal.
    for (int segment = 0; segment < segments; ++segment) {
        const Vec2 middle = AroundY(segment * 2 + 1, segments * 2);
        const std::uint16_t apex = Add(mesh, {0.0f, 0.5f, 0.0f}, sideNormal(middle));
        Triangle(mesh, apex, static_cast<std::uint16_t>(segment),
                 static_cast<std::uint16_t>(segment + 1));
    }
    Cap(mesh, -0.5f, -1.0f, segments);
    return mesh;
}

}  // namespace

PrimitiveMesh BuildPrimitive(PrimitiveKind kind, MeshDetail detail) {
    const Tessellation& t = detail == MeshDetail::Fine ? kFine : kCoarse;
    switch (kind) {
        case PrimitiveKind::Box: return Box();
        case PrimitiveKind::Sphere: return Sphere(t);
        case PrimitiveKind::Cylinder: return Cylinder(t);
        case PrimitiveKind::Cone: return Cone(t);
    }
    return {};
}

}  // namespace platform
