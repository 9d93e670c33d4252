#include "platform/camera/camera_noise.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr int kOctaves = 3;
constexpr double kWeights[kOctaves] = {1.0, 0.5, 0.25};
constexpr double kWeightSum = 1.75;
// Ratios that never line up, so the pattern does not visibly repeat.
constexpr double kRatios[kOctaves] = {1.0, 2.13, 4.37};

// A well-mixed value per (seed, axis, octave); splitmix64's finaliser.
double UnitHash(std::uint32_t seed, int axis, int octave) {
    std::uint64_t x = (static_cast<std::uint64_t>(seed) << 8) ^
                      static_cast<std::uint64_t>(axis * kOctaves + octave + 1);
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<double>(x >> 11) / static_cast<double>(1ull << 53);
}

}  // namespace

Vec3 CameraNoise::Sample(double phase) const {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    Vec3 offset{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        double sum = 0.0;
        for (int octave = 0; octave < kOctaves; ++octave) {
            // A little detuning per seed keeps the axes from moving in step.
            const double ratio = kRatios[octave] * (0.9 + 0.2 * UnitHash(seed, axis + 3, octave));
            const double start = kTurn * UnitHash(seed, axis, octave);
            sum += kWeights[octave] * std::sin(kTurn * ratio * phase + start);
        }
        offset[axis] = static_cast<float>(sum / kWeightSum) * amplitude[axis];
    }
    return offset;
}

}  // namespace platform
