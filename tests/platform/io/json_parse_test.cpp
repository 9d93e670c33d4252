/*
 * Checks the nesting limit, the element filter and the error texts of json::Parse, and the folder
 * listing of JsonFilesIn. A parameterized suite feeds texts nested up to and past the limit. A
 * recording filter logs the calls made while the tree is built, so their order and the effect of
 * dropping elements can both be compared. The last tests list one folder made on the spot and one
 * that does not exist.
 */
#include "platform/io/json_parse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_folder.h"

namespace {

using platform::JsonError;
using platform::JsonValue;
using testing::HasSubstr;
namespace json = platform::json;

// Wraps inner in depth levels of brackets. An object needs a key on each level and a value in the
// innermost, so Nested(2, '{', '}') gives {"a":{"a":1}}, while Nested(2, '[', ']') gives [[]].
std::string Nested(int depth, char open, char close, const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"a\":") : "[";
    text += inner.empty() ? (open == '{' ? "1" : "") : inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

struct DepthCase {
    const char* name;
    std::string text;
    bool parses;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class JsonDepthTest : public testing::TestWithParam<DepthCase> {};

// The tree's copy recurses: a deep array in a member other than the last was
// copied when the next member was added, and overflowed the stack.
TEST_P(JsonDepthTest, NestingPastTheLimitIsAParseErrorNamingTheFile) {
    const DepthCase& c = GetParam();
    // Both outcomes are checked: a text meant to fail must not get past Parse, and one meant to
    // parse must not throw.
    try {
        const JsonValue doc = json::Parse(c.text, "general.json");
        EXPECT_TRUE(c.parses);
    } catch (const JsonError& e) {
        EXPECT_FALSE(c.parses) << e.what();
        EXPECT_EQ(std::string(e.what()),
                  "general.json: arrays and objects nest deeper than 64 levels");
    }
}

// The root counts as level 1: in member_at_the_limit the outer object and 63 arrays make exactly
// 64. The depths of 50000 and 100000 put any recursion that runs ahead of the check at risk of
// overflowing the stack.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDepthTest,
    testing::Values(
        DepthCase{"arrays_at_the_limit", Nested(64, '[', ']'), true},
        DepthCase{"arrays_one_past_the_limit", Nested(65, '[', ']'), false},
        DepthCase{"objects_at_the_limit", Nested(64, '{', '}'), true},
        DepthCase{"objects_one_past_the_limit", Nested(65, '{', '}'), false},
        DepthCase{"member_at_the_limit", "{\"a\":" + Nested(63, '[', ']') + ",\"b\":1}", true},
        DepthCase{"deep_member_before_another",
                  "{\"a\":" + Nested(100000, '[', ']') + ",\"maxLevel\":2}", false},
        DepthCase{"deep_mixed", Nested(50000, '[', ']', Nested(50000, '{', '}')), false},
        // Refused before the syntax error further on is reached.
        DepthCase{"deep_and_unclosed", std::string(100000, '['), false}),
    [](const testing::TestParamInfo<DepthCase>& paramInfo) {
        return std::string(paramInfo.param.name);
    });

// Records what it was offered and drops elements equal to 0.
class RecordingFilter : public json::ElementFilter {
public:
    // key is the member's name for an array held by an object and empty for an array inside an
    // array, so the log shows "[list" for one and "[" for the other.
    void ArrayBegins(std::string_view key) override { events.push_back("[" + std::string(key)); }
    void ArrayEnds() override { events.emplace_back("]"); }
    // Logs before it decides, so dropped elements appear as well. A nested array arrives after its
    // own elements were filtered: [0,2] is offered as [2].
    bool Keep(const JsonValue& element) override {
        events.push_back(element.dump());
        return element != 0;
    }

    std::vector<std::string> events;
};

// The member "n":0 and the 0 inside {"k":0} stay, because Keep is asked about array elements only,
// not about object members.
TEST(JsonParseTest, FilterSeesEachFinishedArrayElementAndMayDropIt) {
    RecordingFilter filter;
    const JsonValue doc =
        json::Parse(R"({"n":0,"list":[0,1,{"k":0},[0,2]],"o":{"inner":[0]}})", "f.json", &filter);
    EXPECT_EQ(doc.dump(), R"({"n":0,"list":[1,{"k":0},[2]],"o":{"inner":[]}})");
    EXPECT_THAT(filter.events, testing::ElementsAre("[list", "0", "1", R"({"k":0})", "[", "0", "2",
                                                    "]", "[2]", "]", "[inner", "0", "]"));
}

// Both zeros are dropped before the text breaks off, and the broken ending must still be an error.
TEST(JsonParseTest, FilterDoesNotHideSyntaxErrors) {
    RecordingFilter filter;
    EXPECT_THROW(json::Parse(R"({"list":[0,0,)", "f.json", &filter), JsonError);
}

}  // namespace

namespace {

// The files are made with b before a, so the expected order cannot come from the order of
// creation.
TEST(JsonFilesInTest, ListsOnlyTheJsonFilesInNameOrder) {
    TempFolder folder;
    for (const char* name : {"b.json", "a.json", "notes.txt"}) WriteText(folder / name, "{}");
    std::filesystem::create_directory(folder / "c.json");  // a folder, not a file
    const std::vector<std::filesystem::path> files =
        platform::json::JsonFilesIn(folder.Path(), "test folder");
    EXPECT_THAT(files, testing::ElementsAre(folder / "a.json", folder / "b.json"));
}

TEST(JsonFilesInTest, AFolderThatCannotBeListedNamesItAndWhatItHolds) {
    TempFolder folder;
    const std::filesystem::path missing = folder / "missing";
    try {
        platform::json::JsonFilesIn(missing, "sprite folder");
        FAIL() << "a missing folder was listed";
    } catch (const platform::JsonError& error) {
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // the message starts with this text. The reason that follows is left open.
        EXPECT_EQ(std::string(error.what())
                      .rfind(missing.string() + ": cannot read the sprite folder: ", 0),
                  0u)
            << error.what();
    }
}

}  // namespace
