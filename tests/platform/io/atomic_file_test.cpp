#include "platform/io/atomic_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/temp_folder.h"
#include "platform/io/read_whole_file.h"

namespace {

using platform::AtomicFile;
using platform::AtomicWriteFault;
using platform::AtomicWriteStep;
using testing::HasSubstr;

class AtomicFileTest : public testing::Test {
protected:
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

    EXPECT_THAT(error, HasSubstr(target.string()));
    EXPECT_THAT(error, HasSubstr(std::string(GetParam().stepName) + " failed"));
    EXPECT_THAT(error, HasSubstr("Input/output error"));
    EXPECT_EQ(ReadText(target), "old content");
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"save.json"});

    // The fault is gone with its guard; the next write goes through.
    ASSERT_TRUE(AtomicFile::Write(target, "later", &error)) << error;
    EXPECT_EQ(ReadText(target), "later");
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileFaultTest,
                         testing::Values(FaultCase{AtomicWriteStep::CreateTemp,
                                                   "create temporary file"},
                                         FaultCase{AtomicWriteStep::Write, "write"},
                                         FaultCase{AtomicWriteStep::SyncFile, "sync file"},
                                         FaultCase{AtomicWriteStep::CloseFile, "close file"},
                                         FaultCase{AtomicWriteStep::Rename, "rename"}),
                         [](const auto& paramInfo) {
                             std::string name = paramInfo.param.stepName;
                             std::erase(name, ' ');
                             return name;
                         });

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

    // A folder in the way of the target: the rename is refused.
    std::filesystem::create_directory(temp / "folder");
    EXPECT_FALSE(AtomicFile::Write(temp / "folder", "x", &error));
    EXPECT_THAT(error, HasSubstr("rename failed: Is a directory"));
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"folder"});

    // No message asked for: still just false.
    EXPECT_FALSE(AtomicFile::Write(temp / "missing" / "save.json", "x"));
}

TEST_F(AtomicFileTest, ReadWholeFileReportsWhatCannotBeRead) {
    std::string error;
    EXPECT_EQ(platform::ReadWholeFile(temp / "missing.json", &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr("No such file or directory"));
    EXPECT_THAT(error, HasSubstr("missing.json"));

    EXPECT_EQ(platform::ReadWholeFile(temp.Path(), &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr("Is a directory"));

    WriteText(target, "");
    EXPECT_EQ(platform::ReadWholeFile(target), "");
}

}  // namespace
