/*
 * Tests that a file is replaced as a whole or left as it was, and that a failed read gives a clear
 * reason. A write goes through a temporary file beside the target, then a rename and a folder
 * sync, so the checks combine the returned bool, the text in the target and the folder's list of
 * entries, where a leftover would show. Faults are injected one step at a time by a guard object
 * that works for as long as it lives. The reading tests use the same fixture and put other kinds
 * of entries in the target's place.
 */
#include "platform/io/atomic_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/temp_folder.h"
#include "platform/io/read_whole_file.h"

namespace {

using platform::AtomicFile;
using platform::AtomicWriteFault;
using platform::AtomicWriteStep;
using testing::HasSubstr;

class AtomicFileTest : public testing::Test {
protected:
    // Has to be declared before target, whose initialiser uses it: members are initialised in the
    // order of declaration.
    TempFolder temp;
    std::filesystem::path target = temp / "save.json";
};

TEST_F(AtomicFileTest, CreatesAndReplacesFile) {
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(target, "first", &error)) << error;
    EXPECT_EQ(ReadText(target), "first");

    ASSERT_TRUE(AtomicFile::Write(target, "second, longer than the first", &error)) << error;
    EXPECT_EQ(ReadText(target), "second, longer than the first");

    ASSERT_TRUE(AtomicFile::Write(target, "", &error)) << error;
    EXPECT_EQ(ReadText(target), "");
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"save.json"});
}

TEST_F(AtomicFileTest, WritesBinaryContentUnchanged) {
    std::string content(100000, '\0');
    // 31 is odd, so i * 31 % 256 runs through all 256 byte values, zero and newline included,
    // before it repeats.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 % 256);
    ASSERT_TRUE(AtomicFile::Write(target, content));
    EXPECT_EQ(platform::ReadWholeFile(target), content);
}

struct FaultCase {
    AtomicWriteStep step;
    const char* stepName;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.stepName; }

class AtomicFileFaultTest : public AtomicFileTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(AtomicFileFaultTest, FailedStepKeepsOldContentAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(AtomicFile::Write(target, "old content"));

    std::string error;
    {
        const AtomicWriteFault fault(GetParam().step);
        EXPECT_FALSE(AtomicFile::Write(target, "new content that never lands", &error));
    }

    // The message has to name the target, the step and the system's reason; "Input/output error"
    // is the text for EIO.
    EXPECT_THAT(error, HasSubstr(target.string()));
    EXPECT_THAT(error, HasSubstr(std::string(GetParam().stepName) + " failed"));
    EXPECT_THAT(error, HasSubstr("Input/output error"));
    EXPECT_EQ(ReadText(target), "old content");
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"save.json"});

    // The fault is gone with its guard; the next write goes through.
    ASSERT_TRUE(AtomicFile::Write(target, "later", &error)) << error;
    EXPECT_EQ(ReadText(target), "later");
}

// The folder sync is not in this list because it comes after the rename, when the old content has
// already been replaced.
INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileFaultTest,
                         testing::Values(FaultCase{AtomicWriteStep::CreateTemp,
                                                   "create temporary file"},
                                         FaultCase{AtomicWriteStep::Write, "write"},
                                         FaultCase{AtomicWriteStep::SyncFile, "sync file"},
                                         FaultCase{AtomicWriteStep::CloseFile, "close file"},
                                         FaultCase{AtomicWriteStep::Rename, "rename"}),
                         [](const auto& paramInfo) {
                             std::string name = paramInfo.param.stepName;
                             // GoogleTest allows only letters, digits and underscores in a case
                             // name, so "create temporary file" becomes "createtemporaryfile".
                             std::erase(name, ' ');
                             return name;
                         });

// False does not always mean that the old content is still there: a failure after the rename
// leaves the new content in place, without the assurance that the rename would survive a crash.
TEST_F(AtomicFileTest, FailedFolderSyncIsReportedWithNewContentInPlace) {
    ASSERT_TRUE(AtomicFile::Write(target, "old content"));
    std::string error;
    {
        const AtomicWriteFault fault(AtomicWriteStep::SyncFolder);
        EXPECT_FALSE(AtomicFile::Write(target, "new content", &error));
    }
    EXPECT_THAT(error, HasSubstr("sync folder failed: Input/output error"));
    EXPECT_EQ(ReadText(target), "new content");
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"save.json"});
}

TEST_F(AtomicFileTest, RealFailuresAreReportedWithoutLeftovers) {
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(temp / "missing" / "save.json", "x", &error));
    EXPECT_THAT(error, HasSubstr("create temporary file failed: No such file or directory"));

    // A folder or a FIFO in the way of the target is refused before anything is written.
    std::filesystem::create_directory(temp / "folder");
    EXPECT_FALSE(AtomicFile::Write(temp / "folder", "x", &error));
    EXPECT_EQ(error, "cannot replace '" + (temp / "folder").string() +
                         "': is not a regular file (a directory)");
    ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(AtomicFile::Write(temp / "fifo", "x", &error));
    EXPECT_THAT(error, HasSubstr("is not a regular file (a FIFO)"));
    EXPECT_EQ(temp.Entries(), (std::set<std::string>{"fifo", "folder"}));
    EXPECT_EQ(platform::NonRegularFileKind(temp / "fifo"), "a FIFO");

    // No message asked for: still just false.
    EXPECT_FALSE(AtomicFile::Write(temp / "missing" / "save.json", "x"));
}

TEST_F(AtomicFileTest, ALinkIsReplacedByTheFileAsBefore) {
    WriteText(temp / "elsewhere.json", "old");
    std::filesystem::create_symlink(temp / "elsewhere.json", target);
    // The new file takes the place of the link itself. The link is not followed, so the file it
    // pointed to keeps its old text.
    ASSERT_TRUE(AtomicFile::Write(target, "new"));
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(ReadText(target), "new");
    EXPECT_EQ(ReadText(temp / "elsewhere.json"), "old");
}

// What a write killed midway leaves, and what must stay: other names, other
// kinds, and the files of a writer that is still alive.
TEST_F(AtomicFileTest, RemoveStaleTemporariesTakesOnlyOurOwnDeadWritersFiles) {
    const std::string dead = "99999999";  // above the kernel's largest process id
    // A name with the test's own process id is expected to go as well, although that process is
    // running. Process ids are reused, so such a file can stem from an earlier process.
    const std::string self = std::to_string(::getpid());
    const std::string alive = std::to_string(::getppid());
    const std::set<std::string> stale = {".save.json.tmp-" + dead + "-0",
                                         ".save.json.tmp-" + dead + "-17",
                                         ".save.json.tmp-" + self + "-3"};
    // Besides the target these are near misses of the temporary name: a running writer, another
    // target, text after the number, an empty or non-numeric number, an empty process id, process
    // id 0 and no leading dot.
    const std::set<std::string> kept = {
        "save.json",
        ".save.json.tmp-" + alive + "-0",
        ".other.json.tmp-" + dead + "-0",
        ".save.json.tmp-" + dead + "-0.bak",
        ".save.json.tmp-" + dead + "-",
        ".save.json.tmp--0",
        ".save.json.tmp-0-0",
        ".save.json.tmp-" + dead + "-x1",
        "save.json.tmp-" + dead + "-0",
    };
    for (const std::string& name : stale) WriteText(temp / name, "half");
    for (const std::string& name : kept) WriteText(temp / name, "keep");
    // These two names fit the pattern in full, so only their kind, a folder and a link, can keep
    // them from being removed.
    std::filesystem::create_directory(temp / (".save.json.tmp-" + dead + "-5"));
    std::filesystem::create_symlink(temp / "save.json", temp / (".save.json.tmp-" + dead + "-6"));

    const std::vector<std::string> removed = AtomicFile::RemoveStaleTemporaries(target);
    EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()), stale);
    std::set<std::string> left = kept;
    left.insert(".save.json.tmp-" + dead + "-5");
    left.insert(".save.json.tmp-" + dead + "-6");
    EXPECT_EQ(temp.Entries(), left);
    EXPECT_TRUE(AtomicFile::RemoveStaleTemporaries(target).empty());
    // A folder that does not exist gives an empty list as well, not an exception.
    EXPECT_TRUE(AtomicFile::RemoveStaleTemporaries(temp / "missing" / "save.json").empty());
}

// Made in the temporary folder: a FIFO, a socket, a folder, a link.
void MakeSpecial(const std::filesystem::path& path, const std::string& kind) {
    // A kind that matches none of the branches, such as "nothing", creates nothing, which is how
    // the missing case is set up.
    if (kind == "a directory") {
        std::filesystem::create_directory(path);
    } else if (kind == "a FIFO") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "a socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a small fixed array, so a long temporary path would not fit. The address
        // starts zeroed and at most size - 1 characters are copied, which keeps a terminating
        // zero. bind then creates the entry in the folder, and it stays there after the close.
        ASSERT_LT(path.string().size(), sizeof address.sun_path);
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    } else if (kind == "a character device") {
        // Making a device node needs special rights, so a link to an existing device is used. The
        // reader is expected to follow it and report the kind of what is behind it.
        std::filesystem::create_symlink("/dev/null", path);
    }
}

struct ReadCase {
    const char* name;
    const char* kind;  // what is put in the file's place
    platform::ReadFailure failure;
    const char* message;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadWholeFileTest : public AtomicFileTest, public testing::WithParamInterface<ReadCase> {};

// A FIFO used to block the start for ever; now nothing but a regular file is
// read, and the error says what was found.
TEST_P(ReadWholeFileTest, ReportsWhatCannotBeRead) {
    const ReadCase& c = GetParam();
    MakeSpecial(target, c.kind);
    platform::ReadError error;
    EXPECT_EQ(platform::ReadWholeFile(target, error), std::nullopt);
    EXPECT_EQ(error.failure, c.failure);
    EXPECT_EQ(error.message, "cannot read '" + target.string() + "': " + c.message);
    // The overload that takes a string has to give the same message, without the kind of failure.
    std::string text;
    EXPECT_EQ(platform::ReadWholeFile(target, &text), std::nullopt);
    EXPECT_EQ(text, error.message);
    // Looked at, never changed.
    EXPECT_EQ(temp.Entries(), c.failure == platform::ReadFailure::Missing
                                  ? std::set<std::string>{}
                                  : std::set<std::string>{"save.json"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadWholeFileTest,
    testing::Values(
        ReadCase{"missing", "nothing", platform::ReadFailure::Missing, "No such file or directory"},
        ReadCase{"directory", "a directory", platform::ReadFailure::NotRegular,
                 "is not a regular file (a directory)"},
        ReadCase{"fifo", "a FIFO", platform::ReadFailure::NotRegular,
                 "is not a regular file (a FIFO)"},
        ReadCase{"socket", "a socket", platform::ReadFailure::NotRegular,
                 "is not a regular file (a socket)"},
        ReadCase{"link_to_a_device", "a character device", platform::ReadFailure::NotRegular,
                 "is not a regular file (a character device)"}),
    [](const testing::TestParamInfo<ReadCase>& paramInfo) {
        return std::string(paramInfo.param.name);
    });

TEST_F(AtomicFileTest, ReadWholeFileReadsRegularFilesAndLinksToThem) {
    WriteText(target, "");
    // An empty file yields an empty string, which is distinct from the nullopt of a failed read.
    EXPECT_EQ(platform::ReadWholeFile(target), "");
    WriteText(target, "content");
    std::filesystem::create_symlink(target, temp / "link.json");
    EXPECT_EQ(platform::ReadWholeFile(temp / "link.json"), "content");
    EXPECT_EQ(platform::NonRegularFileKind(temp / "link.json"), std::nullopt);
    // A missing path gives nullopt just as a regular file does, so this result does not prove that
    // a file exists.
    EXPECT_EQ(platform::NonRegularFileKind(temp / "missing"), std::nullopt);
    EXPECT_EQ(platform::NonRegularFileKind(temp.Path()), "a directory");
}

}  // namespace
