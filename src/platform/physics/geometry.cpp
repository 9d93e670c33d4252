/*
 * Computes nearest points and overlaps for segments and oriented boxes without keeping any state.
 * Segment pairs take a short path when both stand upright and otherwise solve for two clamped
 * parameters. Box work is done in the box's own frame, where faces are plain coordinate limits,
 * and the result is carried back to the world or returned as a parameter, which is the same in
 * both frames.
 */
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace platform {

namespace {

constexpr float kTiny = 1e-12f;

// Axes on which the point lies between the faces are cut to 0, so a point inside the box gives 0
// and only the overshoot counts.
float DistanceSquaredToBoxLocal(Vec3 local, Vec3 half) {
    const Vec3 outside = glm::max(glm::abs(local) - half, Vec3{0.0f});
    return glm::dot(outside, outside);
}

}  // namespace

float ClosestSegmentParameter(Vec3 point, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Guards the division below. Otherwise, for a = (0,0,0), b = (4,0,0) and point (1,3,0), the
    // dot product 4 over 16 gives 0.25.
    if (lengthSquared <= kTiny) return 0.0f;
    return std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f);
}

Vec3 ClosestPointOnSegment(Vec3 point, Vec3 a, Vec3 b) {
    return a + (b - a) * ClosestSegmentParameter(point, a, b);
}

namespace {

// Two upright segments or points (standing capsules and spheres, the common
// case on the ground): the nearest points share a height where the two spans
// overlap.
ClosestPair ClosestBetweenUprights(Vec3 a1, Vec3 b1, Vec3 a2, Vec3 b2) {
    const float low1 = std::min(a1.y, b1.y);
    const float high1 = std::max(a1.y, b1.y);
    const float low2 = std::min(a2.y, b2.y);
    const float high2 = std::max(a2.y, b2.y);
    float y1 = 0.0f;
    float y2 = 0.0f;
    if (high1 < low2) {
        y1 = high1;
        y2 = low2;
    } else if (high2 < low1) {
        y1 = low1;
        y2 = high2;
    } else {
        // Any shared height would do; the one nearest a1 is taken. Spans [0, 2] and [1, 3] with
        // a1.y = 0 meet at 1.
        y1 = y2 = std::clamp(a1.y, std::max(low1, low2), std::min(high1, high2));
    }
    return {Vec3{a1.x, y1, a1.z}, Vec3{a2.x, y2, a2.z}};
}

}  // namespace

ClosestPair ClosestBetweenSegments(Vec3 a1, Vec3 b1, Vec3 a2, Vec3 b2) {
    const Vec3 d1 = b1 - a1;
    const Vec3 d2 = b2 - a2;
    if (IsUpright(d1) && IsUpright(d2)) {
        return ClosestBetweenUprights(a1, b1, a2, b2);
    }
    const Vec3 r = a1 - a2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        // Two points.
    } else if (a <= kTiny) {
        // The first segment is a point, so s stays 0 and t is that point projected onto the second
        // segment.
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denominator = a * e - b * b;
            // Parallel segments: any s works; start from 0 and let t settle it.
            if (denominator > 1e-7f * a * e)
                s = std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f);
            // The best t for the chosen s. If it falls outside [0, 1] it is pinned to that end,
            // and s must be solved again for the pinned end or the pair would not be the nearest.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return {a1 + d1 * s, a2 + d2 * t};
}

Vec3 ClosestPointOnBox(const OrientedBox& box, Vec3 point) {
    const Vec3 local = box.ToLocal(point);
    return box.ToWorld(glm::clamp(local, -box.halfExtents, box.halfExtents));
}

ClosestPair ClosestSegmentBox(Vec3 a, Vec3 b, const OrientedBox& box) {
    const Vec3 start = box.ToLocal(a);
    const Vec3 delta = box.ToLocal(b) - start;
    const Vec3 half = box.halfExtents;

    // Where the segment crosses a face plane, which axes are clamped changes.
    float cuts[8] = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // The two ends are always cuts; two faces on each of three axes add at most six more, which
    // just fills the array.
    int cutCount = 2;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(delta[i]) <= kTiny) continue;
        for (const float face : {-half[i], half[i]}) {
            const float t = (face - start[i]) / delta[i];
            if (t > 0.0f && t < 1.0f) cuts[cutCount++] = t;
        }
    }
    std::sort(cuts, cuts + cutCount);

    float bestT = 0.0f;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int k = 0; k + 1 < cutCount; ++k) {
        const float t0 = cuts[k];
        const float t1 = cuts[k + 1];
        // Which axes lie outside the box is constant within a piece, so its middle decides for all
        // of it, away from the rounding at the cuts.
        const float middle = 0.5f * (t0 + t1);
        // On this piece the squared distance is sum (offset + delta t)^2 over
        // the clamped axes; its minimum is where the derivative vanishes.
        float quadratic = 0.0f;
        float linear = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = start[i] + delta[i] * middle;
            float offset = 0.0f;
            if (x > half[i]) {
                offset = start[i] - half[i];
            } else if (x < -half[i]) {
                offset = start[i] + half[i];
            } else {
                continue;
            }
            quadratic += delta[i] * delta[i];
            linear += offset * delta[i];
        }
        // With no slope the distance is constant over the piece and t0 serves. From (-3,2,0) along
        // (6,0,0) with half sizes 1, the first piece [0, 1/3] has quadratic 36 and linear -12, so
        // t = 1/3, where x reaches the face at -1.
        const float t = quadratic > kTiny ? std::clamp(-linear / quadratic, t0, t1) : t0;
        const float distance = DistanceSquaredToBoxLocal(start + delta * t, half);
        // Strictly less, so among equally near pieces the one closest to a wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            bestT = t;
        }
    }
    const Vec3 onSegment = a + (b - a) * bestT;
    return {onSegment, ClosestPointOnBox(box, onSegment)};
}

bool ClipSegmentToBox(Vec3 a, Vec3 b, const OrientedBox& box, float& enter, float& exit) {
    const Vec3 start = box.ToLocal(a);
    enter = 0.0f;
    exit = 1.0f;
    return ClipLineToLocalBox(box.halfExtents, start, box.ToLocal(b) - start, enter, exit);
}

// Both enter and exit are read as well as written: the caller sets the starting interval, as
// ClipSegmentToBox does with 0 and 1.
bool ClipLineToLocalBox(Vec3 halfExtents, Vec3 start, Vec3 delta, float& enter, float& exit) {
    for (int i = 0; i < 3; ++i) {
        const float half = halfExtents[i];
        // Parallel to this pair of faces: the line is between them for every t or for none, and
        // dividing by delta would be meaningless.
        if (std::abs(delta[i]) <= kTiny) {
            if (std::abs(start[i]) > half) return false;
            continue;
        }
        // With half 1, start -3 and delta 4 this gives 0.5 and 1. A negative delta meets the far
        // face first, hence the swap.
        float t0 = (-half - start[i]) / delta[i];
        float t1 = (half - start[i]) / delta[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return true;
}

bool BoxesOverlap(const OrientedBox& first, const OrientedBox& second) {
    // Rotation of the second box in the first one's frame; the epsilon keeps
    // near-parallel edges from producing a zero cross-product axis.
    constexpr float kEpsilon = 1e-6f;
    float r[3][3] = {};
    float absR[3][3] = {};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(first.axes[i], second.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kEpsilon;
        }
    }
    const Vec3 t = first.LocalDirection(second.center - first.center);
    const Vec3 a = first.halfExtents;
    const Vec3 b = second.halfExtents;

    // The first box's own axes: it reaches its half size, the second the sum of its projected half
    // sizes. Aligned boxes of half size 1 with centers 2.5 apart fail here, as 2.5 > 2.
    for (int i = 0; i < 3; ++i) {
        const float ra = a[i];
        const float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        const float rb = b[j];
        const float distance = std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        if (distance > ra + rb) return false;
    }
    // Cross products of one edge from each box. They are not normalized, but the distance and both
    // reaches carry the same factor, so the comparison holds.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            const float distance = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (distance > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace platform
