#pragma once
// The ranges the game supports for the numbers of a save. A save edited by
// hand, or damaged in a way that still parses, may hold anything a JSON
// number can; the loader clamps such values into these ranges so that no
// arithmetic on them overflows.

#include <string>
#include <vector>

#include "progression/records/core_values.h"

// Buying is not capped at an upgrade's maxLevel, so a level past it is a
// player's real progress and is kept. The catalogue's gold and experience
// costs grow geometrically and pass the float range (never affordable) by
// level ~330; 10000 leaves ample room for a gentler catalogue, for types
// this build does not know, and keeps the level sums of the formulas far
// from the int limits and exact in a float.
inline constexpr int kMaxUpgradeLevel = 10000;
// A level lasts tens of seconds: a million is years of play.
inline constexpr int kMaxLevelReached = 1000000;
// Whole coins are counted exactly in a double up to 2^53 (~9e15); below
// that every gain of one still counts and sums of rewards stay finite.
inline constexpr double kMaxCurrencyAmount = 1e15;

// Clamps every out-of-range upgrade level, currency amount, goldEarnedOnLvl
// and maxLevel into its range. Returns one line per field that needed it,
// naming the field, how many values and the range; empty when all held.
std::vector<std::string> ClampToSupportedRanges(CoreValues& values);
