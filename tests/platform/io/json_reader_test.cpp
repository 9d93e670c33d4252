/*
 * Checks how typed values are pulled out of parsed JSON and what an error says when that fails.
 * Texts go through the parser into a document, a reader wraps the document, and Required and
 * Optional calls copy fields into plain structs whose initial values serve as defaults. Arrays and
 * objects are handed to callbacks, each with a reader that knows its own path, so a failure deep
 * inside can name the field. Failures arrive as JsonError, and the tests compare the message text,
 * which makes the wording part of what is fixed here. The last tests cover errors raised by the
 * parser and the file loader instead of the reader.
 */
#include "platform/io/json_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "platform/io/json_parse.h"

namespace {

using platform::JsonError;
using platform::JsonReader;
using platform::JsonValue;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
namespace json = platform::json;

// The values leave a gap, so 1 and 2 lie inside the numeric range yet belong to no enumerator.
enum class UpgradeType { Damage = 0, Speed = 3 };
// Pairs each value with a name. JSON holds the number, and the names turn up in the error for a
// value outside the set: 2 gives "2 is not an allowed value (0 = Damage, 3 = Speed)".
constexpr auto kUpgradeTypeTable = platform::MakeEnumTable<UpgradeType>(
    {{"Damage", UpgradeType::Damage}, {"Speed", UpgradeType::Speed}});

// One asset record. Only price has a meaningful default, as the other two fields are read as
// required.
struct Upgrade {
    UpgradeType type = UpgradeType::Damage;
    int maxLevel = 0;
    float price = 1.0f;
};

// The initial values are the defaults a save falls back to, chosen to differ from zero in most
// fields so that a reader that cleared a missing field would be noticed.
struct SaveRecord {
    int level = 1;
    std::int64_t lastSeen = -1;
    double golds = 5.0;
    float speed = 2.5f;
    bool tutorialSeen = false;
    std::string name = "zuva";
    UpgradeType favourite = UpgradeType::Damage;
    std::vector<double> currencies;
};

// Reads one record in a fixed order, and the first failing call ends it by throwing. The range
// check comes last because it needs maxLevel already read. A record with type 2 is therefore
// reported for its type, whatever its maxLevel holds.
void ReadUpgrade(const JsonReader& r, Upgrade& u) {
    r.Required("type", u.type, kUpgradeTypeTable);
    r.Required("maxLevel", u.maxLevel);
    r.Optional("price", u.price);
    // The field is given by its bare name and the reader puts its own path in front, which yields
    // "upgrades[0].maxLevel: must be positive".
    if (u.maxLevel <= 0) r.Fail("maxLevel", "must be positive");
}

// Parser and reader both receive the file name, since either may be the one that reports an error.
std::vector<Upgrade> LoadUpgrades(const std::string& text, const std::string& file) {
    std::vector<Upgrade> upgrades;
    const JsonValue doc = json::Parse(text, file);
    // A new element is appended for each array entry and filled through the returned reference.
    // That reference is used only within its own callback, so growth of the vector for a later
    // entry cannot leave it dangling.
    JsonReader(doc, file).RequiredArray(
        "upgrades", [&](const JsonReader& r) { ReadUpgrade(r, upgrades.emplace_back()); });
    return upgrades;
}

// Reads all fields as optional, so an absent key leaves the initial value of SaveRecord in place.
// A key that is present with the wrong type is still an error, not a reason to use the default.
SaveRecord ReadSave(const std::string& text) {
    SaveRecord save;
    const JsonValue doc = json::Parse(text, "");
    const JsonReader r(doc);
    r.Optional("level", save.level);
    r.Optional("lastSeen", save.lastSeen);
    r.Optional("golds", save.golds);
    r.Optional("speed", save.speed);
    r.Optional("tutorialSeen", save.tutorialSeen);
    r.Optional("name", save.name);
    r.Optional("favourite", save.favourite, kUpgradeTypeTable);
    // The slot is appended before the lookup, so an entry without "value" still takes its place as
    // 0.0 and later entries keep their index.
    r.OptionalArray("currencyEntities", [&](const JsonReader& e) {
        e.Optional("value", save.currencies.emplace_back());
    });
    return save;
}

TEST(JsonReaderTest, AssetRecordsReadWithRequiredFields) {
    // The second record writes maxLevel as 1.0 and omits price: a whole number in float notation
    // is accepted for an int, and the default 1.0f stays.
    const std::vector<Upgrade> upgrades = LoadUpgrades(
        R"({"upgrades":[{"type":3,"maxLevel":5,"price":2.5},{"type":0,"maxLevel":1.0}]})",
        "u.json");
    ASSERT_EQ(upgrades.size(), 2u);
    EXPECT_EQ(upgrades[0].type, UpgradeType::Speed);
    EXPECT_EQ(upgrades[0].maxLevel, 5);
    EXPECT_EQ(upgrades[0].price, 2.5f);
    EXPECT_EQ(upgrades[1].maxLevel, 1);
    EXPECT_EQ(upgrades[1].price, 1.0f);
}

TEST(JsonReaderTest, SaveRecordKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes) {
    // The unknown key holds a nested array and object, so ignoring it must cover more than plain
    // scalars. 1e20 is too large for a 64-bit integer but fine for the double it is read into.
    const SaveRecord save = ReadSave(R"({"level":4,"fromNewerVersion":[1,{"x":2}],"golds":1e20,
        "currencyEntities":[{"value":1.5},{},{"value":3}]})");
    EXPECT_EQ(save.level, 4);
    EXPECT_EQ(save.golds, 1e20);
    EXPECT_EQ(save.lastSeen, -1);
    EXPECT_EQ(save.speed, 2.5f);
    EXPECT_FALSE(save.tutorialSeen);
    EXPECT_EQ(save.name, "zuva");
    EXPECT_EQ(save.favourite, UpgradeType::Damage);
    // Three entries give three values, with the empty object in the middle read as 0.0.
    EXPECT_EQ(save.currencies, (std::vector<double>{1.5, 0.0, 3.0}));

    const SaveRecord empty = ReadSave("{}");
    EXPECT_EQ(empty.level, 1);
    EXPECT_TRUE(empty.currencies.empty());
}

TEST(JsonReaderTest, IntegerLimitsAreAccepted) {
    // The four limits sit exactly on the edge of their types, and the error cases further down
    // step just past three of them. The value -7.0 has a fraction of zero and so counts as an
    // integer.
    const JsonValue doc =
        json::Parse(R"({"min":-2147483648,"max":2147483647,"min64":-9223372036854775808,
        "max64":9223372036854775807,"whole":-7.0})",
                    "");
    const JsonReader r(doc);
    std::int32_t min = 0, max = 0, whole = 0;
    std::int64_t min64 = 0, max64 = 0;
    r.Required("min", min);
    r.Required("max", max);
    r.Required("min64", min64);
    r.Required("max64", max64);
    r.Required("whole", whole);
    EXPECT_EQ(min, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(max, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(min64, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(max64, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(whole, -7);
}

// One failing read: the JSON text, the read to run on it, and the message expected after the file
// name. The name becomes part of the test's name, so it must be unique in the suite and use only
// characters valid there.
struct ErrorCase {
    const char* name;
    std::string text;
    std::function<void(const JsonReader&)> read;
    std::string expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class JsonReaderErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(JsonReaderErrorTest, ErrorIsOneLineNamingFileAndField) {
    const ErrorCase& c = GetParam();
    const JsonValue doc = json::Parse(c.text, "");
    try {
        // The file name goes to the reader and not to the parser, so the prefix checked below can
        // only come from the reader.
        c.read(JsonReader(doc, "assets/upgrades.json"));
        FAIL() << "no error for " << c.text;
    } catch (const JsonError& e) {
        // Compares the whole text, so a trailing newline or additional detail in the message fails
        // the case too.
        EXPECT_EQ(std::string(e.what()), "assets/upgrades.json: " + c.expected);
        EXPECT_EQ(e.File(), "assets/upgrades.json");
    }
}

// Builds a read of a single field as T and drops the value, since the error cases care only about
// the exception.
template <typename T>
std::function<void(const JsonReader&)> Reads(const char* key, bool required = false) {
    // Copies the pointer, not the characters, so key must outlive the returned function. String
    // literals do.
    return [key, required](const JsonReader& r) {
        T out{};
        if (required) {
            r.Required(key, out);
        } else {
            r.Optional(key, out);
        }
    };
}

// Runs the same record reader as LoadUpgrades but throws the records away, so the cases exercise
// its order of reads and its range check.
const auto kReadUpgrades = [](const JsonReader& r) {
    r.RequiredArray("upgrades", [](const JsonReader& e) {
        Upgrade u;
        ReadUpgrade(e, u);
    });
};

// Messages quote numbers and booleans by value ("got 7", "got true") but name strings, arrays and
// objects by type ("got string"). Range cases use both notations: 2147483648 is one above the
// int32 maximum, while 1e10 reaches the same check as a float. Likewise 9.3e18 lies above the
// int64 maximum of about 9.22e18. An error at the root has no field path, so its message starts
// directly with "expected object".
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderErrorTest,
    testing::Values(
        ErrorCase{"MissingRequired",
                  R"({"upgrades":[{"type":0,"maxLevel":1},{"type":0,"maxLevel":2},
            {"type":3,"maxLevel":3},{"type":0}]})",
                  kReadUpgrades, "upgrades[3].maxLevel: missing field"},
        ErrorCase{"MissingArray", "{}", kReadUpgrades, "upgrades: missing field"},
        ErrorCase{"EnumOutsideSet", R"({"upgrades":[{"type":2,"maxLevel":1}]})", kReadUpgrades,
                  "upgrades[0].type: 2 is not an allowed value (0 = Damage, 3 = Speed)"},
        ErrorCase{"EnumNotInteger", R"({"upgrades":[{"type":"Speed","maxLevel":1}]})",
                  kReadUpgrades, "upgrades[0].type: expected integer, got string"},
        ErrorCase{"RecordCheck", R"({"upgrades":[{"type":0,"maxLevel":0}]})", kReadUpgrades,
                  "upgrades[0].maxLevel: must be positive"},
        ErrorCase{"ElementNotObject", R"({"upgrades":[7]})", kReadUpgrades,
                  "upgrades[0]: expected object, got 7"},
        ErrorCase{"ArrayIsObject", R"({"upgrades":{}})", kReadUpgrades,
                  "upgrades: expected array, got object"},
        ErrorCase{"WrongTypeInSave", R"({"currencyEntities":[{"value":1},{"value":"x"}]})",
                  [](const JsonReader& r) {
                      // The function is built and called on the spot with the element's reader,
                      // which supplies the "currencyEntities[1]" part of the path.
                      r.OptionalArray("currencyEntities",
                                      [](const JsonReader& e) { Reads<double>("value")(e); });
                  },
                  "currencyEntities[1].value: expected number, got string"},
        ErrorCase{"NullIsNotANumber", R"({"v":null})", Reads<float>("v"),
                  "v: expected number, got null"},
        ErrorCase{"NonIntegral", R"({"n":1.5})", Reads<std::int32_t>("n"),
                  "n: expected integer, got 1.5"},
        ErrorCase{"AboveInt32", R"({"n":2147483648})", Reads<std::int32_t>("n"),
                  "n: 2147483648 is out of range for int32"},
        ErrorCase{"BelowInt32", R"({"n":-2147483649})", Reads<std::int32_t>("n"),
                  "n: -2147483649 is out of range for int32"},
        ErrorCase{"FloatAboveInt32", R"({"n":1e10})", Reads<std::int32_t>("n"),
                  "n: 1e+10 is out of range for int32"},
        ErrorCase{"AboveInt64", R"({"n":9223372036854775808})", Reads<std::int64_t>("n"),
                  "n: 9223372036854775808 is out of range for int64"},
        ErrorCase{"FloatAboveInt64", R"({"n":9.3e18})", Reads<std::int64_t>("n"),
                  "n: 9.3e+18 is out of range for int64"},
        ErrorCase{"BeyondFloat", R"({"f":1e300})", Reads<float>("f"),
                  "f: 1e+300 is out of range for float"},
        ErrorCase{"BoolFromNumber", R"({"b":1})", Reads<bool>("b"), "b: expected boolean, got 1"},
        ErrorCase{"StringFromBool", R"({"s":true})", Reads<std::string>("s", true),
                  "s: expected string, got true"},
        ErrorCase{"MissingScalar", R"({"other":1})", Reads<std::string>("s", true),
                  "s: missing field"},
        ErrorCase{"RootNotObject", "[1]", Reads<int>("x"), "expected object, got array"},
        ErrorCase{"NestedObjects", R"({"a":{"b":{}}})",
                  [](const JsonReader& r) {
                      // Each level adds its key to the path it was given: "a", then "a.b", then
                      // "a.b.c" for the missing field.
                      r.RequiredObject("a", [](const JsonReader& a) {
                          a.RequiredObject("b",
                                           [](const JsonReader& b) { Reads<int>("c", true)(b); });
                      });
                  },
                  "a.b.c: missing field"},
        ErrorCase{"ObjectIsNumber", R"({"a":1})",
                  [](const JsonReader& r) { r.OptionalObject("a", [](const JsonReader&) {}); },
                  "a: expected object, got 1"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// An absent key must skip the callback without an error, whereas a present array runs it once for
// each element.
TEST(JsonReaderTest, OptionalOnlyRunsForPresentKeys) {
    const JsonValue doc = json::Parse(R"({"present":[1,2],"obj":{}})", "");
    const JsonReader r(doc);
    int calls = 0;
    r.OptionalArray("absent", [&](const JsonReader&) { ++calls; });
    r.OptionalObject("absentObject", [&](const JsonReader&) { ++calls; });
    EXPECT_EQ(calls, 0);
    r.OptionalArray("present", [&](const JsonReader& e) {
        // The counter doubles as the expected index, so it may only be raised after the
        // comparison: "present[0]" first, then "present[1]".
        EXPECT_EQ(e.Path(), "present[" + std::to_string(calls) + "]");
        ++calls;
    });
    r.OptionalObject("obj", [&](const JsonReader& o) { EXPECT_EQ(o.Path(), "obj"); });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(r.Has("present"));
    EXPECT_FALSE(r.Has("absent"));
}

TEST(JsonReaderTest, ParseErrorIsOneLineNamingFile) {
    try {
        json::Parse("{\"a\":\n  [1, 2,", "assets/upgrades.json");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        const std::string what = e.what();
        EXPECT_THAT(what, StartsWith("assets/upgrades.json: parse error at line 2"));
        EXPECT_THAT(what, Not(HasSubstr("\n")));
        // The parsing library starts its own messages with this tag, which must be gone from the
        // text shown.
        EXPECT_THAT(what, Not(HasSubstr("[json.exception")));
    }
}

// Found by fuzzing the save loader: a literal past the double range made the
// library throw another exception type, which escaped the loader.
TEST(JsonReaderTest, NumberBeyondTheDoubleRangeIsAParseError) {
    // The line names the field as a reader error would.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"d":2.7e77777})", "general.json: d: number overflow parsing"},
        {R"({"f":-1e999})", "general.json: f: number overflow parsing"},
        {R"({"a":{"b":[1,[2],{"c":[0,1e999]}]}})", "general.json: a.b[2].c[1]: number overflow"},
        {R"([1,2,1e999])", "general.json: [2]: number overflow parsing"},
        {"1e999", "general.json: number overflow parsing"},
    };
    // Only the start is compared, as the message goes on after it. In the third text the path
    // counts from zero: the object is entry 2 of "b" and the literal is entry 1 of "c", giving
    // a.b[2].c[1]. A bare number has no path, so the text follows the file name directly.
    for (const auto& [text, start] : cases) {
        try {
            json::Parse(text, "general.json");
            FAIL() << "parsed " << text;
        } catch (const JsonError& e) {
            EXPECT_THAT(e.what(), StartsWith(start));
        }
    }
}

TEST(JsonReaderTest, LoadFileNamesTheFile) {
    TempFolder temp;
    WriteText(temp / "good.json", R"({"n":3})");
    WriteText(temp / "bad.json", "{oops}");

    int n = 0;
    const JsonValue good = json::LoadFile(temp / "good.json");
    JsonReader(good).Required("n", n);
    EXPECT_EQ(n, 3);

    // One file exists but does not parse, the other does not exist. Both have to surface as
    // JsonError, so a caller needs a single catch for either.
    for (const char* name : {"bad.json", "missing.json"}) {
        SCOPED_TRACE(name);
        const std::string path = (temp / name).string();
        try {
            json::LoadFile(path);
            FAIL() << "no error";
        } catch (const JsonError& e) {
            EXPECT_THAT(std::string(e.what()), HasSubstr(path));
        }
    }
}

}  // namespace
