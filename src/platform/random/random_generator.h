#pragma once
// RandomGenerator: a small seedable stream of random numbers (xoshiro256**,
// seeded through splitmix64). Every mapping from raw bits to floats and ints
// is done here with plain integer and IEEE float arithmetic, so one seed
// gives the same sequence on every platform and compiler. A value type: copy
// it to fork a stream. Not thread-safe; give each thread its own.

#include <array>
#include <cstdint>

namespace platform {

class RandomGenerator {
public:
    // Any fixed value: an unseeded stream repeats from run to run.
    static constexpr std::uint64_t kDefaultSeed = 0x5A555641u;

    explicit RandomGenerator(std::uint64_t seed = kDefaultSeed);

    // Restarts the stream: the same seed gives the same draws again.
    void Seed(std::uint64_t seed);

    // Next 64 raw bits.
    std::uint64_t NextBits();

    // Uniform in [0, 1], both ends included.
    float Value();

    // Uniform between a and b, both ends included. a == b returns a without
    // drawing; a > b is allowed and returns a value in [b, a].
    float Range(float a, float b);

    // Uniform in [a, b), without bias. b <= a returns a without drawing.
    int Range(int a, int b);

    // The mappings Value and Range(float) use, exposed so their ends can be
    // checked: 0 maps to 0, all bits set to 1; unit 0 maps to a, 1 to b.
    static float UnitFromBits(std::uint64_t bits);
    static float RangeFromUnit(float a, float b, float unit);

    friend bool operator==(const RandomGenerator&, const RandomGenerator&) = default;

private:
    std::array<std::uint64_t, 4> _state{};
};

}  // namespace platform
