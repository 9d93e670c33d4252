#include "platform/random/random_generator.h"

#include <algorithm>

// A fused multiply-add rounds differently from a multiply then an add; keep
// the float mappings unfused so every target computes the same values.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace platform {
namespace {

std::uint64_t SplitMix64(std::uint64_t& counter) {
    counter += 0x9E3779B97F4A7C15u;
    std::uint64_t z = counter;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// A float holds 24 significant bits, so a 24-bit grid is the finest that
// maps every step to a distinct, evenly spaced float.
constexpr int kUnitBits = 24;
constexpr float kUnitSteps = static_cast<float>((1u << kUnitBits) - 1u);

}  // namespace

RandomGenerator::RandomGenerator(std::uint64_t seed) { Seed(seed); }

void RandomGenerator::Seed(std::uint64_t seed) {
    // Splitmix spreads any seed, including 0, over a state that is never all zero.
    std::uint64_t counter = seed;
    for (std::uint64_t& word : _state) word = SplitMix64(counter);
}

std::uint64_t RandomGenerator::NextBits() {
    const std::uint64_t result = RotateLeft(_state[1] * 5u, 7) * 9u;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = RotateLeft(_state[3], 45);
    return result;
}

float RandomGenerator::UnitFromBits(std::uint64_t bits) {
    // Dividing by 2^24 - 1 rather than 2^24 puts the top step exactly on 1.
    const auto step = static_cast<std::uint32_t>(bits >> (64 - kUnitBits));
    return static_cast<float>(step) / kUnitSteps;
}

float RandomGenerator::RangeFromUnit(float a, float b, float unit) {
    // This blend is exact at both ends and cannot overflow for any finite a
    // and b; rounding in between may step past an end, so clamp it back.
    const float blended = a * (1.0f - unit) + b * unit;
    return std::clamp(blended, std::min(a, b), std::max(a, b));
}

float RandomGenerator::Value() { return UnitFromBits(NextBits()); }

float RandomGenerator::Range(float a, float b) {
    if (a == b) return a;
    return RangeFromUnit(a, b, Value());
}

int RandomGenerator::Range(int a, int b) {
    if (b <= a) return a;
    // Lemire's multiply-and-reject: a draw lands in [0, span) through the
    // high half of a 64-bit product; the few low halves that would favour
    // some results are redrawn.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    std::uint64_t product = (NextBits() >> 32) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = (NextBits() >> 32) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(a) +
                            static_cast<std::int64_t>(product >> 32));
}

}  // namespace platform
