/*
 * Checks the tables that tie enum values to names, and the JsonReader calls that read enums
 * through them. Two small enums feed compile-time checks of the lookups and tests of the text a
 * table gives. A parameterized suite then runs one read function over one JSON text and compares
 * the value or the error as a string. The last test writes values with json::Enum and reads them
 * back, which ties the two directions together.
 */
#include "platform/io/enum_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/io/json_parse.h"
#include "platform/io/json_reader.h"
#include "platform/io/json_write.h"
#include "read_case.h"

namespace {

using platform::JsonReader;
using platform::JsonValue;
namespace json = platform::json;

// Gaps and a negative value, as stored enums may have.
enum class Coin : int { Copper = -1, Silver = 2, Gold = 5 };
// Being constexpr, the table can be queried by the static_asserts below, so a broken lookup stops
// the build. The row order shows up again in Values, in the lists and in error messages.
constexpr auto kCoinTable = platform::MakeEnumTable<Coin>(
    {{"Copper", Coin::Copper}, {"Silver", Coin::Silver}, {"Gold", Coin::Gold}});

// Authored by name, over a narrow integer type.
enum class Mode : std::uint8_t { Fast = 0, Slow = 200 };
constexpr auto kModeTable =
    platform::MakeEnumTable<Mode>({{"fast", Mode::Fast}, {"slow", Mode::Slow}});

static_assert(kCoinTable.Values() == std::array{Coin::Copper, Coin::Silver, Coin::Gold});
// 3 lies between Silver and Gold: a mere check against the lowest and highest value would accept
// it.
static_assert(kCoinTable.Contains(Coin::Gold) && !kCoinTable.Contains(static_cast<Coin>(3)));
// The finders return a pointer to the row, or null when there is none, so a result must be tested
// before use where a miss is possible.
static_assert(kCoinTable.FindInteger(-1)->value == Coin::Copper);
static_assert(kCoinTable.FindName("Silver")->value == Coin::Silver);
static_assert(kCoinTable.FindName("silver") == nullptr);
// The subset takes the order of its arguments, Gold before Copper, not that of the table.
static_assert(kCoinTable.Only<Coin::Gold, Coin::Copper>().Values() ==
              std::array{Coin::Gold, Coin::Copper});

TEST(EnumTableTest, ToStringGivesTheNameOrTheIntegerForAValueOutsideTheTable) {
    EXPECT_EQ(kCoinTable.ToString(Coin::Copper), "Copper");
    EXPECT_EQ(kCoinTable.ToString(Coin::Gold), "Gold");
    EXPECT_EQ(kCoinTable.ToString(static_cast<Coin>(3)), "3");
    EXPECT_EQ(kCoinTable.ToString(static_cast<Coin>(-40)), "-40");
    EXPECT_EQ(kModeTable.ToString(Mode::Slow), "slow");
    // The underlying type is a byte, yet the result must be the number 255, neither a single
    // character nor -1.
    EXPECT_EQ(kModeTable.ToString(static_cast<Mode>(255)), "255");
}

TEST(EnumTableTest, ListsForErrorMessagesKeepTableOrder) {
    EXPECT_EQ(kCoinTable.ListIntegers(), "-1 = Copper, 2 = Silver, 5 = Gold");
    EXPECT_EQ(kCoinTable.ListNames(), "Copper, Silver, Gold");
    EXPECT_EQ(kModeTable.ListIntegers(), "0 = fast, 200 = slow");
}

using read_case::Read;
using read_case::ReadText;

using EnumCase = read_case::ReadCase;

class EnumTableReadTest : public testing::TestWithParam<EnumCase> {};

TEST_P(EnumTableReadTest, ReadsTheTablesValuesAndListsThemOtherwise) {
    // ReadText gives the read function's result or "error: " with the message, so successes and
    // failures share one expected column.
    EXPECT_EQ(ReadText(GetParam().text, GetParam().read), GetParam().expected);
}

// The start value is Silver, so a case that expects Gold or Copper shows that the field was really
// written.
const Read kRequiredCoin = [](const JsonReader& r) {
    Coin coin = Coin::Silver;
    r.Required("c", coin, kCoinTable);
    return kCoinTable.ToString(coin);
};
const Read kOptionalCoin = [](const JsonReader& r) {
    Coin coin = Coin::Silver;
    r.Optional("c", coin, kCoinTable);
    return kCoinTable.ToString(coin);
};
// The subset alone decides what passes: 2 is Silver in the full table but is refused here, and the
// message lists just 5 = Gold.
const Read kGoldOnly = [](const JsonReader& r) {
    Coin coin = Coin::Gold;
    r.Required("c", coin, kCoinTable.Only<Coin::Gold>());
    return kCoinTable.ToString(coin);
};
const Read kModeByName = [](const JsonReader& r) {
    Mode mode = Mode::Fast;
    r.RequiredByName("m", mode, kModeTable);
    return kModeTable.ToString(mode);
};
// Starts at Slow, so a missing key must leave "slow" while the present key must change it to
// "fast".
const Read kOptionalModeByName = [](const JsonReader& r) {
    Mode mode = Mode::Slow;
    r.OptionalByName("m", mode, kModeTable);
    return kModeTable.ToString(mode);
};
// Takes no table when reading: an integer that fits the enum's underlying type is kept. kCoinTable
// only prints the outcome, so 42 comes back as "42" and 5 as "Gold".
const Read kKeepingUnknown = [](const JsonReader& r) {
    Coin coin = Coin::Silver;
    r.OptionalKeepingUnknown("c", coin);
    return kCoinTable.ToString(coin);
};

// 4294967298 is 2^32 + 2: cut to 32 bits it would become 2 and pass as Silver, so its refusal
// shows that the full integer is looked up. 2147483648 is one past the int32 maximum, the first
// positive value that OptionalKeepingUnknown has to refuse for Coin. In NameQuotedAsJson the name
// a"b is escaped again in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnumTableReadTest,
    testing::Values(
        EnumCase{"Integer", R"({"c":5})", kRequiredCoin, "Gold"},
        EnumCase{"NegativeInteger", R"({"c":-1})", kRequiredCoin, "Copper"},
        EnumCase{"WholeFloat", R"({"c":2.0})", kRequiredCoin, "Silver"},
        EnumCase{"IntegerInTheGap", R"({"c":3})", kRequiredCoin,
                 "error: f.json: c: 3 is not an allowed value (-1 = Copper, 2 = Silver, 5 = Gold)"},
        EnumCase{"IntegerBeyondInt32", R"({"c":4294967298})", kRequiredCoin,
                 "error: f.json: c: 4294967298 is not an allowed value (-1 = Copper, 2 = Silver, "
                 "5 = Gold)"},
        EnumCase{"Fraction", R"({"c":2.5})", kRequiredCoin,
                 "error: f.json: c: expected integer, got 2.5"},
        EnumCase{"NameWhereAnIntegerIsWritten", R"({"c":"Gold"})", kRequiredCoin,
                 "error: f.json: c: expected integer, got string"},
        EnumCase{"Missing", "{}", kRequiredCoin, "error: f.json: c: missing field"},
        EnumCase{"OptionalMissing", "{}", kOptionalCoin, "Silver"},
        EnumCase{"OptionalPresent", R"({"c":-1})", kOptionalCoin, "Copper"},
        EnumCase{"OptionalOutside", R"({"c":0})", kOptionalCoin,
                 "error: f.json: c: 0 is not an allowed value (-1 = Copper, 2 = Silver, 5 = Gold)"},
        EnumCase{"SubsetValue", R"({"c":5})", kGoldOnly, "Gold"},
        EnumCase{"SubsetListsOnlyItself", R"({"c":2})", kGoldOnly,
                 "error: f.json: c: 2 is not an allowed value (5 = Gold)"},
        EnumCase{"Name", R"({"m":"slow"})", kModeByName, "slow"},
        EnumCase{"NameIsCaseSensitive", R"({"m":"Slow"})", kModeByName,
                 "error: f.json: m: \"Slow\" is not an allowed value (fast, slow)"},
        EnumCase{"NameQuotedAsJson", R"({"m":"a\"b"})", kModeByName,
                 "error: f.json: m: \"a\\\"b\" is not an allowed value (fast, slow)"},
        EnumCase{"IntegerWhereANameIsWritten", R"({"m":200})", kModeByName,
                 "error: f.json: m: expected string, got 200"},
        EnumCase{"OptionalNameMissing", "{}", kOptionalModeByName, "slow"},
        EnumCase{"OptionalNamePresent", R"({"m":"fast"})", kOptionalModeByName, "fast"},
        // Saves carry values a newer build wrote, within the enum's own type.
        EnumCase{"KeepsUnknown", R"({"c":42})", kKeepingUnknown, "42"},
        EnumCase{"KeepsKnown", R"({"c":5})", kKeepingUnknown, "Gold"},
        EnumCase{"KeepingMissing", "{}", kKeepingUnknown, "Silver"},
        EnumCase{"KeepingBeyondItsType", R"({"c":2147483648})", kKeepingUnknown,
                 "error: f.json: c: 2147483648 is out of range for int32"},
        EnumCase{"KeepingNotAnInteger", R"({"c":"Gold"})", kKeepingUnknown,
                 "error: f.json: c: expected integer, got string"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(EnumTableTest, WrittenIntegersReadBackThroughTheTable) {
    for (const Coin coin : kCoinTable.Values()) {
        const JsonValue doc = json::Parse(json::Dump({{"c", json::Enum(coin)}}), "");
        // 0 is not in the table, so a read that left the variable alone would fail the comparison
        // for each coin.
        Coin read = static_cast<Coin>(0);
        JsonReader(doc).Required("c", read, kCoinTable);
        EXPECT_EQ(read, coin);
    }
    // A value outside the table is written too, so a save keeps it.
    const Coin unknown = static_cast<Coin>(42);
    EXPECT_EQ(json::Dump({{"c", json::Enum(unknown)}}), R"({"c":42})");
    // An enum authored by name is written as its integer too. Such output does not read back
    // through RequiredByName, which expects a string.
    EXPECT_EQ(json::Dump({{"m", json::Enum(Mode::Slow)}}), R"({"m":200})");
}

}  // namespace
