/*
 * Checks how DataFolder::Resolve picks, creates and vets a program's data folder. A test starts
 * with the variables of kVariables unset, sets those it needs, calls Resolve through the local
 * helper and looks at the path, source or error in the result. The parameterized suite covers the
 * order of the sources; the single tests cover refusals and what must stay untouched on disk. The
 * environment belongs to the whole process, so the fixture has to save it before a test and
 * restore it after.
 */
#include "platform/io/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/temp_folder.h"

namespace {

using platform::DataFolder;
using platform::DataFolderSource;
using testing::HasSubstr;

// A program of the tests' own: the engine takes the names it is given.
constexpr std::string_view kFileNames[] = {"save.json", "settings.json"};
// The first name becomes the last part of the default paths, as in home/.local/share/testapp. The
// second is the variable tried before XDG_DATA_HOME, and the third lists the files that must be
// regular files when present.
constexpr platform::DataFolderNames kNames{"testapp", "TESTAPP_DATA_DIR", kFileNames};
constexpr const char* kOtherVariable = "OTHERAPP_DATA_DIR";

// A variable that a test sets must be listed here, or its value would leak into later tests. That
// is why kOtherVariable is included although the lookup has to ignore it.
const char* const kVariables[] = {"TESTAPP_DATA_DIR", kOtherVariable, "XDG_DATA_HOME", "HOME"};

// The optional keeps "no folder given" (nullopt) apart from "given but empty" (""), which lead to
// different results.
platform::DataFolderResult Resolve(const std::optional<std::string>& commandLineDir) {
    return DataFolder::Resolve(kNames, commandLineDir);
}

// Clears the variables the lookup reads and puts the real ones back after.
class DataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // getenv returns null for an unset variable; nullopt records that, so unset and
            // set-to-empty are restored differently. The text is copied because the pointer may
            // not outlive the unsetenv below.
            _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    // gtest runs this after a failed assertion too, so a failing test does not pass its variables
    // on.
    void TearDown() override {
        for (const auto& [name, value] : _saved) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }

    static void Set(const char* name, const std::string& value) {
        ::setenv(name, value.c_str(), 1);
    }

    TempFolder temp;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
};

// One row of the order test. In the four inputs nullopt leaves a source unset, while "" sets it to
// empty text. Paths are relative because the temp folder is known only once the fixture exists,
// after the table is built.
struct ResolveCase {
    const char* name;
    std::optional<std::string> commandLine;  // relative to the temp folder
    std::optional<std::string> ownVariable;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;  // relative to the temp folder
    DataFolderSource source;
};

void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }

class DataFolderOrderTest : public DataFolderTest,
                            public testing::WithParamInterface<ResolveCase> {};

TEST_P(DataFolderOrderTest, FirstSetPlaceWinsAndIsCreated) {
    const ResolveCase& c = GetParam();
    // Makes a case's name absolute but passes nullopt and "" through unchanged. Joining "" to the
    // temp path would give a usable folder and hide the empty case.
    const auto inTemp =
        [&](const std::optional<std::string>& relative) -> std::optional<std::string> {
        if (!relative) return std::nullopt;
        return relative->empty() ? "" : (temp.Path() / *relative).string();
    };
    if (c.ownVariable) Set("TESTAPP_DATA_DIR", *inTemp(c.ownVariable));
    if (c.xdgDataHome) Set("XDG_DATA_HOME", *inTemp(c.xdgDataHome));
    if (c.home) Set("HOME", *inTemp(c.home));

    const platform::DataFolderResult result = Resolve(inTemp(c.commandLine));

    ASSERT_TRUE(result.Ok()) << result.error;
    // Paths compare element by element and a trailing slash counts as an extra empty element, so
    // for the input "cli/" equality with temp/cli shows that the slash was removed.
    EXPECT_EQ(result.path, temp.Path() / c.expected);
    EXPECT_EQ(result.source, c.source);
    // The test made no folder itself, so this shows that Resolve did, parents included in the
    // a/b/c case.
    EXPECT_TRUE(std::filesystem::is_directory(result.path));
}

// The first four rows each drop the source that won in the row before, so the next in line must
// win. Command line and own variable are used as given; the XDG and HOME paths get a subfolder
// named after the program.
INSTANTIATE_TEST_SUITE_P(
    Sources, DataFolderOrderTest,
    testing::Values(ResolveCase{"CommandLineFirst", "cli", "own", "xdg", "home", "cli",
                                DataFolderSource::CommandLine},
                    ResolveCase{"OwnVariableNext", std::nullopt, "own", "xdg", "home", "own",
                                DataFolderSource::EnvVariable},
                    ResolveCase{"XdgDataHomeNext", std::nullopt, std::nullopt, "xdg", "home",
                                "xdg/testapp", DataFolderSource::XdgDataHome},
                    ResolveCase{"HomeLast", std::nullopt, std::nullopt, std::nullopt, "home",
                                "home/.local/share/testapp", DataFolderSource::Home},
                    ResolveCase{"EmptyVariablesCountAsUnset", std::nullopt, "", "", "home",
                                "home/.local/share/testapp", DataFolderSource::Home},
                    ResolveCase{"NestedFolderCreated", "a/b/c", std::nullopt, std::nullopt,
                                std::nullopt, "a/b/c", DataFolderSource::CommandLine},
                    ResolveCase{"TrailingSlashDropped", "cli/", std::nullopt, std::nullopt,
                                std::nullopt, "cli", DataFolderSource::CommandLine}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// HOME gives the lookup a later source to fall to; had the relative path been used, the source
// would be XdgDataHome.
TEST_F(DataFolderTest, RelativeXdgDataHomeIsIgnored) {
    Set("XDG_DATA_HOME", "relative/share");
    Set("HOME", temp.Path().string());
    const platform::DataFolderResult result = Resolve(std::nullopt);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.source, DataFolderSource::Home);
}

// The other program's variable holds a usable path, so a result under HOME shows that the lookup
// goes by the name in kNames.
TEST_F(DataFolderTest, AnotherProgramsVariableIsNotRead) {
    Set(kOtherVariable, (temp / "other").string());
    Set("HOME", temp.Path().string());
    const platform::DataFolderResult result = Resolve(std::nullopt);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.path, temp.Path() / ".local/share/testapp");
    EXPECT_EQ(result.source, DataFolderSource::Home);
}

TEST_F(DataFolderTest, ExistingFolderIsKept) {
    WriteText(temp / "save.json", "{}");
    const platform::DataFolderResult result = Resolve(temp.Path().string());
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(ReadText(result.path / "save.json"), "{}");
}

// A plain file stands in the way twice: as the parent of the folder asked for, then as the folder
// itself.
TEST_F(DataFolderTest, FolderThatCannotBeCreatedIsReported) {
    WriteText(temp / "file", "not a folder");
    const std::string inside = (temp / "file" / "testapp").string();
    const std::string cases[] = {inside, (temp / "file").string()};
    for (const std::string& dir : cases) {
        SCOPED_TRACE(dir);
        platform::DataFolderResult result;
        // The failure must come back in the result. A std::filesystem call without an error_code
        // would throw here instead.
        EXPECT_NO_THROW(result = Resolve(dir));
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.path.empty());
        EXPECT_THAT(result.error, HasSubstr(dir));
        EXPECT_THAT(result.error, HasSubstr("Not a directory"));
    }
}

TEST_F(DataFolderTest, NothingSetIsReported) {
    const platform::DataFolderResult result = Resolve(std::nullopt);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error,
              "no data folder: none given, and TESTAPP_DATA_DIR, XDG_DATA_HOME and HOME are unset");
}

// An explicit empty folder name is a mistake, not a request for the default:
// falling through would write into the user's real folder.
TEST_F(DataFolderTest, EmptyCommandLineFolderIsAnError) {
    // HOME is usable, so treating "" as unset would succeed and create .local/share/testapp, which
    // the Entries check would catch.
    Set("HOME", temp.Path().string());
    const platform::DataFolderResult result = Resolve("");
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.path.empty());
    EXPECT_EQ(result.error, "the data folder given on the command line is empty");
    EXPECT_TRUE(temp.Entries().empty()) << "nothing made under HOME";
}

// The program's own files, where present, must be regular files: a folder
// or a pipe in their place would fail (or block) only at the first save.
TEST_F(DataFolderTest, ProgramFilesThatAreNotRegularFilesAreReported) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string what;
    };
    const Case cases[] = {
        {"folder", [](const auto& p) { std::filesystem::create_directory(p); }, "a directory"},
        {"pipe", [](const auto& p) { ::mkfifo(p.c_str(), 0600); }, "a named pipe"},
        {"link to a folder",
         [this](const auto& p) {
             // The link is followed, so the error speaks of a directory, not of a link. The target
             // lies outside the folder given to Resolve.
             std::filesystem::create_directory(temp / "target");
             std::filesystem::create_directory_symlink(temp / "target", p);
         },
         "a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path dir = temp / c.name;
        std::filesystem::create_directory(dir);
        // settings.json is the second of kFileNames and save.json is absent, so the check must go
        // on past a missing first file.
        c.make(dir / "settings.json");
        const platform::DataFolderResult result = Resolve(dir.string());
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.error, "'" + (dir / "settings.json").string() + "' is " + c.what +
                                    ", not a regular file");
    }
}

TEST_F(DataFolderTest, RegularFilesAndLinksToThemAreKept) {
    WriteText(temp / "save.json", "{}");
    WriteText(temp / "real.json", "{}");
    std::filesystem::create_symlink(temp / "real.json", temp / "settings.json");
    const platform::DataFolderResult result = Resolve(temp.Path().string());
    EXPECT_TRUE(result.Ok()) << result.error;
}

TEST_F(DataFolderTest, FolderThatCannotBeWrittenIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits";
    const std::filesystem::path dir = temp / "locked";
    std::filesystem::create_directory(dir);
    // Without the write bit the folder can still be entered and listed. It exists already, so the
    // error has to come from a check for writing, not from creating it.
    std::filesystem::permissions(
        dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const platform::DataFolderResult result = Resolve(dir.string());
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error,
              "data folder '" + dir.string() + "' is not writable: Permission denied");
}

}  // namespace
