/*
 * Checks that JSON text does not change with the process locale, by writing and reading numbers
 * while a decimal comma is in force. The fixture switches both the C locale, which printf follows,
 * and the global C++ locale, which streams follow. One test proves that the switch took effect,
 * since without it the others would show nothing.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <sstream>
#include <string>

#include "json_numbers.h"
#include "platform/io/json_parse.h"
#include "platform/io/json_reader.h"
#include "platform/io/json_write.h"

namespace {

using platform::JsonReader;
using platform::JsonValue;
namespace json = platform::json;

// Switches the C and the C++ locale to German, where the decimal separator is
// a comma, and puts both back after.
class GermanLocaleTest : public testing::Test {
protected:
    void SetUp() override {
        // A null argument only asks for the current name. It is copied because a later setlocale
        // call may overwrite the returned text.
        _savedC = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "locale de_DE.UTF-8 is not installed";
        try {
            std::locale::global(std::locale("de_DE.UTF-8"));
        } catch (const std::runtime_error& e) {
            FAIL() << "C++ locale de_DE.UTF-8 unavailable: " << e.what();
        }
    }
    void TearDown() override {
        // Setting a named global C++ locale also sets the C locale, so the C locale has to be
        // restored last.
        std::locale::global(_savedCpp);
        std::setlocale(LC_ALL, _savedC.c_str());
    }

private:
    std::string _savedC;
    std::locale _savedCpp = std::locale();
};

TEST_F(GermanLocaleTest, LocaleReallyUsesDecimalComma) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    EXPECT_STREQ(buffer, "0,5");
    std::ostringstream stream;
    stream << 0.5;
    EXPECT_EQ(stream.str(), "0,5");
}

TEST_F(GermanLocaleTest, FloatRoundTripAndTextUnchanged) { test_io::CheckFloatRoundTrips(); }

TEST_F(GermanLocaleTest, DoubleRoundTripAndTextUnchanged) { test_io::CheckDoubleRoundTrips(); }

TEST_F(GermanLocaleTest, ParsingAndReadingUnchanged) {
    // A locale-aware strtod would stop at the dot and read 2.5 as 2.
    const JsonValue doc = json::Parse(R"({"speed":2.5,"count":1234567,"big":1.5e3})", "");
    float speed = 0.0f;
    int count = 0;
    double big = 0.0;
    const JsonReader reader(doc);
    reader.Required("speed", speed);
    reader.Required("count", count);
    reader.Required("big", big);
    EXPECT_EQ(speed, 2.5f);
    EXPECT_EQ(count, 1234567);
    EXPECT_EQ(big, 1500.0);
    EXPECT_EQ(json::Dump(doc), R"({"speed":2.5,"count":1234567,"big":1500.0})");
}

}  // namespace
