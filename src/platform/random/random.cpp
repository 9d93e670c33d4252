/*
 * Forwards each call to the generator in the current EngineContext, so Seed restarts the same
 * stream that Value and Range draw from.
 */
#include "platform/random/random.h"

#include "platform/core/engine_context.h"

namespace platform {

RandomGenerator& Random::Shared() { return EngineContext::Current().random; }

void Random::Seed(std::uint64_t seed) { Shared().Seed(seed); }

float Random::Value() { return Shared().Value(); }

float Random::Range(float a, float b) { return Shared().Range(a, b); }

int Random::Range(int a, int b) { return Shared().Range(a, b); }

}  // namespace platform
