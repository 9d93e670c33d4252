#pragma once
// Random: the shared random stream of the engine running on this thread (its
// EngineContext holds it). It starts from the engine's seed
// (RandomGenerator::kDefaultSeed unless the engine was given one), so a run
// is repeatable until the game seeds it. Code that needs a stream of its
// own, which other draws must not disturb, owns a RandomGenerator instead.

#include <cstdint>

#include "platform/random/random_generator.h"

namespace platform {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform between a and b, both ends included; a == b returns a, a > b is allowed.
    static float Range(float a, float b);
    // Uniform in [a, b); b <= a returns a.
    static int Range(int a, int b);

    static RandomGenerator& Shared();
};

}  // namespace platform
