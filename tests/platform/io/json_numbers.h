#pragma once
// Awkward numbers for the JSON round trip, shared by the plain and the
// German-locale tests. expected is the text Dump must write, or empty when
// only the round trip is checked.

#include <string>
#include <vector>

namespace test_io {

struct FloatCase {
    float value;
    std::string expected;
};

struct DoubleCase {
    double value;
    std::string expected;
};

std::vector<FloatCase> AwkwardFloats();
std::vector<DoubleCase> AwkwardDoubles();

// Writes every case through json::Number, Dump, Parse and JsonReader and
// checks the text and that the bits come back unchanged.
void CheckFloatRoundTrips();
void CheckDoubleRoundTrips();

}  // namespace test_io
