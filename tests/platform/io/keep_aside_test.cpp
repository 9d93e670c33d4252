/*
 * Checks that a file is moved to a free name beside it, with a suffix and if needed a number, and
 * that the result carries either the new path or an error.
 */
#include "platform/io/keep_aside.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/temp_folder.h"

namespace {

using testing::HasSubstr;

TEST(KeepAsideTest, TakesTheFirstFreeNameAndNeverReplacesAnEarlierCopy) {
    TempFolder temp;
    const std::filesystem::path file = temp / "general.json";
    const char* expected[] = {"general.json.bak", "general.json.bak.1", "general.json.bak.2"};
    for (int i = 0; i < 3; ++i) {
        WriteText(file, "save " + std::to_string(i));
        const platform::KeptAside kept = platform::KeepAside(file, ".bak");
        ASSERT_TRUE(kept.Ok()) << kept.error;
        EXPECT_EQ(kept.path, temp / expected[i]);
    }
    // The original name is absent, so the file was moved and not copied.
    EXPECT_EQ(temp.Entries(), (std::set<std::string>{"general.json.bak", "general.json.bak.1",
                                                     "general.json.bak.2"}));
    // The numbers follow the order of the calls, so the oldest content has the plain suffix.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadText(temp / expected[i]), "save " + std::to_string(i));
}

TEST(KeepAsideTest, AGapIsFilledAndAFailureNamesTheFile) {
    TempFolder temp;
    WriteText(temp / "p.json.corrupt", "old");
    WriteText(temp / "p.json.corrupt.2", "older");
    WriteText(temp / "p.json", "new");
    // The plain name and number 2 are taken, so number 1 is used: the search stops at the first
    // gap and does not continue after the highest number.
    EXPECT_EQ(platform::KeepAside(temp / "p.json", ".corrupt").path, temp / "p.json.corrupt.1");

    const platform::KeptAside missing = platform::KeepAside(temp / "absent.json", ".corrupt");
    EXPECT_FALSE(missing.Ok());
    EXPECT_TRUE(missing.path.empty());
    EXPECT_THAT(missing.error, HasSubstr((temp / "absent.json").string()));
    EXPECT_THAT(missing.error, HasSubstr("No such file or directory"));
}

}  // namespace
