#pragma once
// Fixed-point number texts ("F0", "F1", "F2" style): exactly `decimals`
// digits after a point, rounded from the exact value of the double with
// halves away from zero, a hyphen-minus for negative numbers (even when they
// round to zero), no group separators. The same on every device: no locale
// is consulted. Not-a-number gives "NaN", infinities "Infinity" and
// "-Infinity".

#include <string>

// decimals: 0 to 3.
std::string FixedPointText(double value, int decimals);
