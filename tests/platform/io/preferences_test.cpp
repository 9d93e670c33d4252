/*
 * Checks a key-value store that keeps ints, floats and strings in one JSON file inside a given
 * folder. Opening a store reads the file, and each change that alters something is written at
 * once, so many tests open a second store on the same folder to see what really reached the disk.
 * Content that cannot be used is moved aside or skipped, and a failed write leaves the new value
 * in memory only. Problems are logged instead of thrown, which is why the tests look at captured
 * log lines, and an empty capture counts as a result too.
 */
#include "platform/io/preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>

#include <sys/stat.h>

#include "common/temp_folder.h"
#include "platform/io/atomic_file.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"

namespace {

using platform::AtomicWriteFault;
using platform::AtomicWriteStep;
using platform::Log;
using platform::LogCapture;
using platform::LogLevel;
using platform::Preferences;
using testing::HasSubstr;

// Gives each test its own folder and log capture, both in place before the body runs. The console
// is silenced meanwhile and its former level restored, because that setting is shared by the whole
// process.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override { _previous = Log::SetConsoleLevel(LogLevel::Off); }
    void TearDown() override { Log::SetConsoleLevel(_previous); }

    std::filesystem::path FilePath() const { return temp / "preferences.json"; }
    std::filesystem::path CorruptPath() const { return temp / "preferences.json.corrupt"; }

    TempFolder temp;
    LogCapture capture;

private:
    LogLevel _previous = LogLevel::Info;
};

TEST_F(PreferencesTest, ValuesReadBackByTheirType) {
    Preferences prefs(temp.Path());
    // A key that was never set returns the caller's default, whichever type is asked for.
    EXPECT_FALSE(prefs.HasKey("volume"));
    EXPECT_EQ(prefs.GetInt("volume", 7), 7);
    EXPECT_EQ(prefs.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("volume", "none"), "none");

    prefs.SetInt("level", 12);
    prefs.SetFloat("volume", 0.8f);
    prefs.SetString("language", "de");
    EXPECT_TRUE(prefs.HasKey("level"));
    EXPECT_EQ(prefs.GetInt("level"), 12);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.8f);
    EXPECT_EQ(prefs.GetString("language"), "de");

    // Another type than the one set reads as the default.
    EXPECT_EQ(prefs.GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetInt("volume", -1), -1);
    EXPECT_EQ(prefs.GetString("level", "x"), "x");

    // Setting a key again replaces value and type.
    prefs.SetString("level", "twelve");
    EXPECT_EQ(prefs.GetInt("level", -1), -1);
    EXPECT_EQ(prefs.GetString("level"), "twelve");
    // Neither a missing key nor a request for the wrong type is worth a log line.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PreferencesTest, EveryChangeSurvivesANewInstance) {
    // Values that easily change on the way through text: 0.1f has no exact binary form, 1e-45f
    // rounds to the smallest subnormal, FLT_MAX sits at the limit and -0.0f has a sign to lose.
    // The two whole numbers could come back as ints.
    const float awkward[] = {0.1f, 1e-45f, FLT_MAX, -0.0f, 2.0f, 16777216.0f};
    {
        Preferences prefs(temp.Path());
        prefs.SetInt("min", INT32_MIN);
        prefs.SetInt("max", INT32_MAX);
        prefs.SetString("name", "Zuva \"the\" rider\n é");
        prefs.SetString("empty", "");
        for (std::size_t i = 0; i < std::size(awkward); ++i) {
            prefs.SetFloat("f" + std::to_string(i), awkward[i]);
            // Written at once: a store opened now already sees it.
            EXPECT_TRUE(Preferences(temp.Path()).HasKey("f" + std::to_string(i)));
        }
    }
    const Preferences reloaded(temp.Path());
    EXPECT_EQ(reloaded.GetInt("min"), INT32_MIN);
    EXPECT_EQ(reloaded.GetInt("max"), INT32_MAX);
    EXPECT_EQ(reloaded.GetString("name"), "Zuva \"the\" rider\n é");
    // Asks for the key itself, because an empty string is still a stored value.
    EXPECT_TRUE(reloaded.HasKey("empty"));
    for (std::size_t i = 0; i < std::size(awkward); ++i) {
        const std::string key = "f" + std::to_string(i);
        // Compares bits because -0.0f == 0.0f is true and would hide a lost sign. The default
        // 99.0f is not among the values, so a key that failed to load cannot pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded.GetFloat(key, 99.0f)),
                  std::bit_cast<std::uint32_t>(awkward[i]))
            << key;
        // A whole float stays a float, not an int.
        EXPECT_EQ(reloaded.GetInt(key, -5), -5) << key;
    }
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PreferencesTest, DeletesArePersisted) {
    {
        Preferences prefs(temp.Path());
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.DeleteKey("a");
        // Deleting a key that does not exist is allowed and must not disturb the others.
        prefs.DeleteKey("never set");
        EXPECT_FALSE(prefs.HasKey("a"));
    }
    {
        Preferences prefs(temp.Path());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("b"), 2);
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("b"));
    }
    // Opens the folder once more, as the checks above saw only the memory of the store that did
    // the deleting.
    EXPECT_FALSE(Preferences(temp.Path()).HasKey("b"));
    // Clearing the store leaves an empty object behind and does not remove the file.
    EXPECT_EQ(ReadText(FilePath()), "{}");
}

TEST_F(PreferencesTest, FileIsCompactJsonWithSortedKeys) {
    Preferences prefs(temp.Path());
    // Keys are set in the order z, m, a and expected in the file as a, m, z.
    prefs.SetString("z", "last");
    prefs.SetFloat("m", 0.1f);
    prefs.SetInt("a", 3);
    EXPECT_EQ(ReadText(FilePath()), R"({"a":3,"m":0.1,"z":"last"})");
    // No temporary file from the three writes may remain beside the result.
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"preferences.json"});
}

TEST_F(PreferencesTest, CorruptFileIsLoggedKeptBesideAndTreatedAsEmpty) {
    // The array and the quoted text are valid JSON but not objects, so they count as corrupt as
    // well. The last entry starts with a complete object, and its key "a" must not be taken over
    // despite that.
    const std::string contents[] = {"{\"volume\": 0.5", "[1, 2]", "", "\"text\"", "{\"a\":1}{"};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        capture.Clear();
        // Frees the name used in the previous round. Otherwise the next copy would be kept as
        // preferences.json.corrupt.1 and the checks on CorruptPath() would look at old content.
        std::filesystem::remove(CorruptPath());
        WriteText(FilePath(), content);

        Preferences prefs(temp.Path());
        EXPECT_FALSE(prefs.HasKey("volume"));
        EXPECT_FALSE(prefs.HasKey("a"));
        // One line has to tell the whole story: the file that was bad and the place where it is
        // now.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
        EXPECT_THAT(capture.Lines()[0].text, HasSubstr(FilePath().string()));
        EXPECT_THAT(capture.Lines()[0].text, HasSubstr(CorruptPath().string()));
        EXPECT_EQ(ReadText(CorruptPath()), content);
        // The bad file is moved away, so the next opening does not stumble over it again.
        EXPECT_FALSE(std::filesystem::exists(FilePath()));

        // The next change writes a fresh file and leaves the kept one alone.
        prefs.SetInt("a", 2);
        EXPECT_EQ(Preferences(temp.Path()).GetInt("a"), 2);
        EXPECT_EQ(ReadText(CorruptPath()), content);
    }
}

// What opening found, told apart: a first start from a lost file.
TEST_F(PreferencesTest, SourceSaysWhatOpeningFound) {
    // Each step relies on the one before. This check needs the folder still empty, so it comes
    // first.
    EXPECT_EQ(Preferences(temp.Path()).Source(), platform::PreferencesSource::NoFile);
    WriteText(FilePath(), "{}");
    EXPECT_EQ(Preferences(temp.Path()).Source(), platform::PreferencesSource::Loaded);
    WriteText(FilePath(), "{");
    EXPECT_EQ(Preferences(temp.Path()).Source(), platform::PreferencesSource::Corrupt);
    // Works only because the opening above moved the corrupt file away, which left the name free
    // for a directory.
    std::filesystem::create_directory(FilePath());
    EXPECT_EQ(Preferences(temp.Path()).Source(), platform::PreferencesSource::NotRegular);
}

TEST_F(PreferencesTest, ACorruptFileNeverReplacesAnEarlierCorruptCopy) {
    WriteText(CorruptPath(), "first");
    WriteText(FilePath(), "second{");
    const Preferences prefs(temp.Path());
    const std::filesystem::path next = temp / "preferences.json.corrupt.1";
    EXPECT_EQ(ReadText(CorruptPath()), "first");
    EXPECT_EQ(ReadText(next), "second{");
    // The log must give the name really used, here the one with the number, so that the user can
    // find the copy.
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, next.string()));
}

// A folder or a FIFO in the file's place is someone's, not ours to move; the
// store starts empty and its writes fail with their own line.
TEST_F(PreferencesTest, SomethingOtherThanAFileIsLeftAlone) {
    for (const char* kind : {"directory", "FIFO"}) {
        SCOPED_TRACE(kind);
        capture.Clear();
        // Removes the empty directory of the first round. In that round itself there is nothing to
        // remove, which is not an error.
        std::filesystem::remove(FilePath());
        // Converted to a string so that the text is compared and not two pointers.
        if (std::string(kind) == "FIFO") {
            // Opening a FIFO for reading normally blocks until a writer appears, so the store has
            // to look at the kind of file before it opens it. Otherwise this test would hang.
            ASSERT_EQ(::mkfifo(FilePath().c_str(), 0600), 0);
        } else {
            std::filesystem::create_directory(FilePath());
        }
        Preferences prefs(temp.Path());
        EXPECT_FALSE(prefs.HasKey("a"));
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].text, "Preferences '" + FilePath().string() +
                                               "' is not a regular file (a " + kind +
                                               "); it is left alone and the store starts empty");

        prefs.SetInt("a", 1);
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "Preferences not saved"));
        // The store stays usable without its file: the value is kept in memory although the write
        // failed.
        EXPECT_EQ(prefs.GetInt("a"), 1);
        EXPECT_EQ(temp.Entries(), std::set<std::string>{"preferences.json"});
        EXPECT_FALSE(std::filesystem::is_regular_file(FilePath()));
    }
}

TEST_F(PreferencesTest, TemporaryFilesOfAKilledWriteAreRemovedWhenOpening) {
    // A process id that no process has (above the kernel's maximum).
    WriteText(temp / ".preferences.json.tmp-99999999-0", "{\"half\":");
    // The name of the target is part of the temporary name, so leftovers of another file in the
    // same folder can be told apart and must stay.
    WriteText(temp / ".general.json.tmp-99999999-0", "not ours to remove here");
    const Preferences prefs(temp.Path());
    EXPECT_EQ(temp.Entries(), std::set<std::string>{".general.json.tmp-99999999-0"});
    EXPECT_TRUE(capture.Contains(LogLevel::Info,
                                 "Removed 1 temporary file(s) left by an interrupted write of '" +
                                     FilePath().string() + "'"));
}

TEST_F(PreferencesTest, UnsupportedValuesAreSkippedWithAWarning) {
    // Three entries fit the supported types and four do not: a boolean, a list, 3000000000, which
    // is above the int32 maximum of 2147483647, and 1e300, which is beyond the float range.
    WriteText(FilePath(),
              R"({"i":1,"b":true,"list":[1],"huge":3000000000,"s":"x","f":1.5,"far":1e300})");
    const Preferences prefs(temp.Path());
    EXPECT_EQ(prefs.GetInt("i"), 1);
    EXPECT_EQ(prefs.GetString("s"), "x");
    EXPECT_EQ(prefs.GetFloat("f"), 1.5f);
    for (const char* key : {"b", "list", "huge", "far"}) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "key '" + std::string(key) + "'"))
            << key;
    }
    // One unusable key costs only that key. The file as a whole is not reported as corrupt.
    EXPECT_FALSE(capture.ContainsFragment(LogLevel::Error, ""));
}

TEST_F(PreferencesTest, FailedWriteIsLoggedAndKeepsValueInMemory) {
    Preferences prefs(temp.Path());
    prefs.SetInt("volume", 3);
    {
        // Makes the rename step fail for as long as this object lives. The inner scope ends it, so
        // the later write can succeed.
        const AtomicWriteFault fault(AtomicWriteStep::Rename);
        prefs.SetInt("volume", 9);
    }
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "Preferences not saved"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, FilePath().string()));
    EXPECT_EQ(prefs.GetInt("volume"), 9);
    // The new content never took the file's place, so a fresh store still finds the old 3 while
    // the first one answers 9.
    EXPECT_EQ(Preferences(temp.Path()).GetInt("volume"), 3);

    // The same value again still counts: it was never saved.
    prefs.SetInt("volume", 9);
    // The store may not skip a write merely because the value in memory is equal. It also has to
    // know that the last write failed.
    EXPECT_EQ(Preferences(temp.Path()).GetInt("volume"), 9);
}

TEST_F(PreferencesTest, SettingTheSameValueDoesNotWrite) {
    Preferences prefs(temp.Path());
    prefs.SetFloat("volume", 0.5f);
    // From here on an attempted write would fail and log an error, so the empty log at the end
    // shows that neither call tried to write.
    const AtomicWriteFault fault(AtomicWriteStep::CreateTemp);
    prefs.SetFloat("volume", 0.5f);
    prefs.DeleteKey("absent");
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
