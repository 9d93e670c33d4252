/*
 * Checks what the model loader accepts and the exact message it gives for what it refuses. The
 * first half feeds JSON text straight to the reader: small builders wrap a fragment in an
 * otherwise valid model, so that the fragment alone decides the outcome, and a table pairs each
 * text with its message. The second half writes files into a temporary folder and loads them as a
 * library, covering naming, skipped entries and failures.
 */
#include "platform/models/model_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/case_name.h"
#include "common/temp_folder.h"
#include "platform/io/json_parse.h"

namespace {

using platform::JsonError;
using platform::Model;
using platform::ModelLibrary;

// What reading text stops with, or "" when it loads.
std::string ReadError(const std::string& text) {
    // Parsing and reading share one try block, so malformed JSON and a badly formed model both
    // come back as text. Other exception types pass through and fail the test.
    try {
        platform::ReadModel(platform::json::Parse(text, "m.json"), "m.json", "m");
    } catch (const JsonError& error) {
        return error.what();
    }
    return "";
}

// A model of one joint "root" carrying parts, and clips.
std::string WithParts(const std::string& parts) {
    // The fragment goes between the brackets unchanged, so several parts are passed as one string
    // with commas between them, and an empty string gives an empty list.
    return R"({"joints": [{"name": "root", "parts": [)" + parts + "]}]}";
}
std::string WithTrack(const std::string& track) {
    // The clip is 2 long, which is where "must be within 0 and 2" in the key time messages comes
    // from. The joint "arm" exists so that a track has a valid target besides the root.
    return R"({"joints": [{"name": "root"}, {"name": "arm", "parent": "root"}],
               "clips": [{"name": "wave", "length": 2, "tracks": [)" +
           track + "]}]}";
}
// Uses the offset property because its values may be zero or negative, so a case about key times
// or counts is not stopped by a rule about scale.
std::string WithKeys(const std::string& keys) {
    return WithTrack(R"({"joint": "arm", "property": "offset", "keys": )" + keys + "}");
}

std::string ManyJoints(int count) {
    // The first joint is written outside the loop because it takes no comma before it. A count of
    // 3 gives j0, j1 and j2, all without a parent; a count below 1 still gives j0.
    std::string joints = R"({"name": "j0"})";
    for (int i = 1; i < count; ++i) joints += R"(, {"name": "j)" + std::to_string(i) + R"("})";
    return R"({"joints": [)" + joints + "]}";
}

// The name becomes part of the test's name, so it must be unique in the table and hold just
// letters, digits and underscores.
struct ErrorCase {
    const char* name;
    std::string text;
    std::string message;  // after "m.json: "
};

// GoogleTest finds this by argument lookup and shows the case name on a failure, instead of
// dumping the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ModelLoaderError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ModelLoaderError, StopsWithOneLineNamingTheFieldAndTheProblem) {
    // Compares the whole message, so a change of wording, field path or number format in the
    // loader shows up here. A text that loads yields "" and fails as well.
    EXPECT_EQ(ReadError(GetParam().text), "m.json: " + GetParam().message);
}

// The closing brace is left off on purpose: a case can append more fields, and must then close the
// object itself, as in kBox + "}".
const std::string kBox = R"({"shape": "box", "size": [1, 1, 1])";

// Paths count from 0 and go as deep as the fault: keys[1][0] is the time of the second key,
// keys[0][1][1] the y of the first key's value. Several cases sit right at a limit: 129 joints
// against 128, and two keys both at time 1, since times must strictly rise. "1234567" is as long
// as "#rrggbb", so a check of length alone would let it through. A joint's own scale must be above
// 0, whereas a keyed scale may be 0 and goes up to 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelLoaderError,
    ::testing::Values(
        ErrorCase{"unknown_top_field", R"({"joints": [{"name": "a"}], "colour": 1})",
                  "colour: unknown field"},
        ErrorCase{"no_joints", R"({"joints": []})", "joints: needs at least 1 element, has 0"},
        ErrorCase{"too_many_joints", ManyJoints(129),
                  "joints: needs at most 128 elements, has 129"},
        ErrorCase{"empty_joint_name", R"({"joints": [{"name": ""}]})",
                  "joints[0].name: must not be empty"},
        ErrorCase{"joint_named_twice", R"({"joints": [{"name": "a"}, {"name": "a"}]})",
                  "joints[1].name: joint name \"a\" is used twice"},
        ErrorCase{"unknown_parent", R"({"joints": [{"name": "a"}, {"name": "b", "parent": "c"}]})",
                  "joints[1].parent: unknown joint \"c\""},
        ErrorCase{"parent_listed_later",
                  R"({"joints": [{"name": "a"}, {"name": "b", "parent": "c"}, {"name": "c"}]})",
                  "joints[1].parent: joint \"c\" is listed after this one; a parent comes before "
                  "its children"},
        ErrorCase{"own_parent", R"({"joints": [{"name": "a", "parent": "a"}]})",
                  "joints[0].parent: a joint cannot be its own parent"},
        ErrorCase{"zero_joint_scale", R"({"joints": [{"name": "a", "scale": 0}]})",
                  "joints[0].scale: must be greater than 0, got 0"},
        ErrorCase{"negative_joint_scale_axis",
                  R"({"joints": [{"name": "a", "scale": [1, -1, 1]}]})",
                  "joints[0].scale[1]: must be greater than 0, got -1"},
        ErrorCase{"offset_of_two", R"({"joints": [{"name": "a", "offset": [1, 2]}]})",
                  "joints[0].offset: needs exactly 3 elements, has 2"},
        ErrorCase{"unknown_shape", WithParts(R"({"shape": "pyramid", "size": [1, 1, 1]})"),
                  "joints[0].parts[0].shape: \"pyramid\" is not an allowed value (box, sphere, "
                  "cylinder, capsule, cone)"},
        ErrorCase{"unknown_part_field", WithParts(kBox + R"(, "colour": "#ffffff"})"),
                  "joints[0].parts[0].colour: unknown field"},
        ErrorCase{"missing_size", WithParts(R"({"shape": "box"})"),
                  "joints[0].parts[0].size: missing field"},
        ErrorCase{"zero_size", WithParts(R"({"shape": "sphere", "size": [1, 0, 1]})"),
                  "joints[0].parts[0].size[1]: must be greater than 0, got 0"},
        ErrorCase{"negative_size", WithParts(R"({"shape": "capsule", "size": [-0.5, 1, 1]})"),
                  "joints[0].parts[0].size[0]: must be greater than 0, got -0.5"},
        ErrorCase{"huge_size", WithParts(R"({"shape": "box", "size": [1, 1, 5000]})"),
                  "joints[0].parts[0].size[2]: must be at most 1000, got 5000"},
        ErrorCase{
            "colour_by_name", WithParts(kBox + R"(, "color": "red"})"),
            "joints[0].parts[0].color: bad colour \"red\", expected \"#rrggbb\" or \"#rrggbbaa\""},
        ErrorCase{
            "colour_too_short", WithParts(kBox + R"(, "color": "#fff"})"),
            "joints[0].parts[0].color: bad colour \"#fff\", expected \"#rrggbb\" or \"#rrggbbaa\""},
        ErrorCase{"colour_seven_digits", WithParts(kBox + R"(, "color": "#1234567"})"),
                  "joints[0].parts[0].color: bad colour \"#1234567\", expected \"#rrggbb\" or "
                  "\"#rrggbbaa\""},
        ErrorCase{"colour_not_hex", WithParts(kBox + R"(, "color": "#12345g"})"),
                  "joints[0].parts[0].color: bad colour \"#12345g\", expected \"#rrggbb\" or "
                  "\"#rrggbbaa\""},
        ErrorCase{"colour_without_hash", WithParts(kBox + R"(, "color": "1234567"})"),
                  "joints[0].parts[0].color: bad colour \"1234567\", expected \"#rrggbb\" or "
                  "\"#rrggbbaa\""},
        ErrorCase{"colour_as_number", WithParts(kBox + R"(, "color": 255})"),
                  "joints[0].parts[0].color: expected string, got 255"},
        ErrorCase{"glow_above_one", WithParts(kBox + R"(, "glow": 1.5})"),
                  "joints[0].parts[0].glow: must be within 0 and 1, got 1.5"},
        ErrorCase{"glow_negative", WithParts(kBox + R"(, "glow": -0.1})"),
                  "joints[0].parts[0].glow: must be within 0 and 1, got -0.1"},
        ErrorCase{"design_scale_zero",
                  R"({"designScale": [40, 0, 83.7], "joints": [{"name": "a"}]})",
                  "designScale[1]: must be greater than 0, got 0"},
        ErrorCase{"design_scale_negative",
                  R"({"designScale": [-1, 1, 1], "joints": [{"name": "a"}]})",
                  "designScale[0]: must be greater than 0, got -1"},
        ErrorCase{"design_scale_of_two", R"({"designScale": [1, 1], "joints": [{"name": "a"}]})",
                  "designScale: needs exactly 3 elements, has 2"},
        ErrorCase{"clip_named_twice",
                  R"({"joints": [{"name": "a"}], "clips": [{"name": "idle", "length": 1},
                                                          {"name": "idle", "length": 2}]})",
                  "clips[1].name: clip name \"idle\" is used twice"},
        ErrorCase{"zero_length",
                  R"({"joints": [{"name": "a"}], "clips": [{"name": "idle", "length": 0}]})",
                  "clips[0].length: must be greater than 0, got 0"},
        ErrorCase{"negative_length",
                  R"({"joints": [{"name": "a"}], "clips": [{"name": "idle", "length": -1}]})",
                  "clips[0].length: must be greater than 0, got -1"},
        ErrorCase{"track_on_unknown_joint",
                  WithTrack(R"({"joint": "leg", "property": "offset", "keys": [[0, [0, 0, 0]]]})"),
                  "clips[0].tracks[0].joint: unknown joint \"leg\""},
        ErrorCase{"unknown_property",
                  WithTrack(R"({"joint": "arm", "property": "color", "keys": [[0, [0, 0, 0]]]})"),
                  "clips[0].tracks[0].property: \"color\" is not an allowed value (rotation, "
                  "offset, scale)"},
        ErrorCase{"track_keyed_twice",
                  WithTrack(R"({"joint": "arm", "property": "scale", "keys": [[0, [1, 1, 1]]]},
                               {"joint": "arm", "property": "scale", "keys": [[1, [2, 2, 2]]]})"),
                  "clips[0].tracks[1].property: scale of joint \"arm\" is already keyed by "
                  "tracks[0]"},
        ErrorCase{"no_keys", WithKeys("[]"),
                  "clips[0].tracks[0].keys: needs at least 1 element, has 0"},
        ErrorCase{"keys_falling", WithKeys("[[0, [0, 0, 0]], [1, [0, 1, 0]], [0.5, [0, 0, 0]]]"),
                  "clips[0].tracks[0].keys[2][0]: key times must rise: 0.5 does not come after 1"},
        ErrorCase{"keys_at_one_time", WithKeys("[[1, [0, 0, 0]], [1, [0, 1, 0]]]"),
                  "clips[0].tracks[0].keys[1][0]: key times must rise: 1 does not come after 1"},
        ErrorCase{"key_past_length", WithKeys("[[0, [0, 0, 0]], [2.5, [0, 1, 0]]]"),
                  "clips[0].tracks[0].keys[1][0]: must be within 0 and 2, got 2.5"},
        ErrorCase{"key_before_zero", WithKeys("[[-0.1, [0, 0, 0]]]"),
                  "clips[0].tracks[0].keys[0][0]: must be within 0 and 2, got -0.1"},
        ErrorCase{"key_without_value", WithKeys("[[0]]"),
                  "clips[0].tracks[0].keys[0]: needs exactly 2 elements, has 1"},
        ErrorCase{"key_time_as_text", WithKeys(R"([["0", [0, 0, 0]]])"),
                  "clips[0].tracks[0].keys[0][0]: expected number, got string"},
        ErrorCase{"key_value_of_two", WithKeys("[[0, [0, 0]]]"),
                  "clips[0].tracks[0].keys[0][1]: needs exactly 3 elements, has 2"},
        ErrorCase{"key_scale_negative",
                  WithTrack(R"({"joint": "arm", "property": "scale", "keys": [[0, [1, -1, 1]]]})"),
                  "clips[0].tracks[0].keys[0][1][1]: must be within 0 and 100, got -1"}),
    CaseName{});

// Leaves out designScale, the joint's placement, the part's offset, rotation, color and glow, and
// the clip's loop and tracks. An empty result means that nothing was thrown.
TEST(ModelLoader, OptionalFieldsMayBeLeftOut) {
    EXPECT_EQ(
        ReadError(R"({"joints": [{"name": "root", "parts": [{"shape": "cone", "size": [1, 2, 1]}]}],
                            "clips": [{"name": "still", "length": 1}]})"),
        "");
}

class ModelFolder : public ::testing::Test {
protected:
    // Writing a name again replaces the earlier content, which lets a test break a file in a
    // second way.
    void Write(const std::string& name, const std::string& text) { WriteText(dir / name, text); }
    // GoogleTest builds a new fixture for each test, so each one starts with an empty folder that
    // goes away with the fixture.
    TempFolder dir;
};

TEST_F(ModelFolder, NamesEachModelByItsFileAndSkipsOtherFiles) {
    Write("cart.json", WithParts(kBox + "}"));
    // A capsule is posed as three primitives, a cylinder and two spheres, so together with the box
    // this model counts 4 parts.
    Write("bolt.json", WithParts(kBox + "}, " + R"({"shape": "capsule", "size": [1, 2, 1]})"));
    Write("notes.txt", "not a model");
    // A folder with the right extension must be skipped too, so the extension alone cannot decide
    // what is loaded.
    std::filesystem::create_directory(dir / "old.json");
    const ModelLibrary library = ModelLibrary::LoadFolder(dir.Path());
    // "cart" was written first, yet "bolt" leads: the names come out sorted, whatever order the
    // file system lists them in.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"bolt", "cart"}));
    const Model* bolt = library.Find("bolt");
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->name(), "bolt");
    EXPECT_EQ(bolt->PartCount(), 4u);
    EXPECT_EQ(library.Find("notes"), nullptr);
}

TEST_F(ModelFolder, ABrokenFileStopsTheLoadNamingIt) {
    // One good file sits beside the broken one, to show that the load stops as a whole and does
    // not return the models that did read.
    Write("a.json", WithParts(kBox + "}"));
    Write("b.json", WithParts(R"({"shape": "box", "size": [1, 1]})"));
    try {
        ModelLibrary::LoadFolder(dir.Path());
        // Without this a load that wrongly succeeds would leave the try block quietly and the test
        // would pass.
        FAIL() << "loaded";
    } catch (const JsonError& error) {
        // The message starts with the full path of the file, where the table above has "m.json",
        // so the broken file can be found among many.
        EXPECT_EQ(std::string(error.what()),
                  (dir / "b.json").string() +
                      ": joints[0].parts[0].size: needs exactly 3 elements, has 2");
    }
    // Now the JSON itself is cut short. The parser's failure must arrive as the same exception
    // type, but its wording is not checked here.
    Write("b.json", "{\"joints\": [");
    EXPECT_THROW(ModelLibrary::LoadFolder(dir.Path()), JsonError);
}

TEST_F(ModelFolder, AMissingFolderIsAnError) {
    // The folder is new and empty, so this path cannot exist.
    const std::filesystem::path missing = dir / "models";
    try {
        ModelLibrary::LoadFolder(missing);
        FAIL() << "loaded";
    } catch (const JsonError& error) {
        EXPECT_EQ(std::string(error.what()), missing.string() + ": not a folder of models");
    }
}

// An existing folder with no models is a valid library without names, unlike a missing folder,
// which throws.
TEST_F(ModelFolder, AnEmptyFolderIsAnEmptyLibrary) {
    EXPECT_TRUE(ModelLibrary::LoadFolder(dir.Path()).Names().empty());
}

}  // namespace
