#pragma once
// Value formats: the authored text around an upgrade's value in its row,
// such as "{0}/s" or "x{0:F1}". A format is literal text with one or more
// placeholders, each one of
//
//   {0}      the value as general float text (GeneralFloatText)
//   {0:F0}   fixed-point with 0, 1 or 2 decimals, halves away from zero
//   {0:F1}   (FixedPointText)
//   {0:F2}
//
// and no other brace. The catalogue loader refuses any other format, so the
// panels never meet one; formatting still never throws. The same text on
// every device: no locale is consulted.

#include <string>
#include <string_view>

// What is wrong with a format, on one line naming the character (counted
// from 1) where it goes wrong; empty when the format is one of the above.
std::string ValueFormatProblem(std::string_view format);

// The format with the value in every placeholder. Braces that start no
// known placeholder are copied as they stand.
std::string FormatValue(std::string_view format, float value);

// A float as general text: its shortest digits that read back as the same
// float, in plain notation ("12.5", "100000", "0.0001", "16777216"), in
// exponent notation only from 10^7 on while the digits would need padding
// zeros, and below 10^-4 ("1E+07", "1.5E+08", "1E-05"). Not-a-number is
// "NaN", infinities "Infinity" and "-Infinity"; zero of either sign "0".
std::string GeneralFloatText(float value);
