#pragma once
// The limits the authored files share, so one bound means one thing in every
// file (assets/README.md lists each field with its range).

#include "platform/io/number_range.h"

// Any distance, radius, length or offset in world units. Two ground tiles of
// 83.7 units are all the world there is; a thousand leaves ample room and
// keeps every shape within a few hundred grid cells across.
inline constexpr float kMaxWorldSize = 1000.0f;
inline constexpr auto kWorldSize = platform::Positive().AtMost(kMaxWorldSize);
inline constexpr auto kWorldDistance = platform::NonNegative().AtMost(kMaxWorldSize);
inline constexpr auto kWorldOffset = platform::InRange(-kMaxWorldSize, kMaxWorldSize);

// A model's scale factor.
inline constexpr auto kScale = platform::Positive().AtMost(100.0f);

// Fractions of a whole: of an animation, of a tile, of the screen, colour channels.
inline constexpr auto kFraction = platform::InRange(0.0f, 1.0f);

// Every monster of a level is a scene object and a slot of the spawn list;
// the shipped levels hold 20 to 30 and the benchmarks fight 800.
inline constexpr int kMaxMonstersPerLevel = 10000;

// A pool is filled at start and never grows. The most objects of one kind in
// use at once are a level's coins, one per monster, so the monster bound is
// also the pool bound.
inline constexpr int kMaxPoolSize = kMaxMonstersPerLevel;
