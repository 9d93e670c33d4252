// The windowed program as a player and a script start it: a signal saves
// and quits cleanly, a picture comes out at the size asked for, and without
// a display one line says where to go.

#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/case_name.h"
#include "common/temp_folder.h"
#include "render/app_program.h"

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::MatchesRegex;

namespace {

// A final newline adds no empty line: "a\nb\n" gives "a" and "b", and empty text gives nothing.
// Blank lines in the middle are kept. For a last line without a newline, end is npos and substr
// cuts the huge count down to the rest of the text.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

struct SignalCase {
    const char* name;
    int signal;
};

// GoogleTest finds this overload through the type's namespace and prints the name in place of raw
// bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalledGame : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalledGame, SavesAndQuitsWithStatusZero) {
    // Two folders, so that the child's stderr file does not mix with the save files the test looks
    // for.
    const TempFolder data;
    const TempFolder logs;
    const ProgramRun run =
        StartZuva({"play", "--data-dir", data.Path().string(), "--seed", "5"}, {}, logs / "stderr");
    // StartZuva reports a failed start as pid 0. Going on would be harmful, since kill with pid 0
    // signals the whole process group, the test program included.
    ASSERT_NE(run.pid, 0);
    // Playing once the new player's preferences are written; the first save
    // comes with the signal.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    while (!fs::exists(data / "preferences.json") && std::chrono::steady_clock::now() < giveUp) {
        // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended. That
        // also reaps the child, so the test must stop here and not wait for the same pid again.
        ASSERT_NE(::waitpid(run.pid, &status, WNOHANG), run.pid)
            << "ended early: " << ReadText(logs / "stderr");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Lets the game run on a little after the preferences appear. The save must still be absent
    // then, or its presence at the end would not prove that the signal wrote it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_FALSE(fs::exists(data / "general.json")) << ReadText(logs / "stderr");
    ::kill(run.pid, GetParam().signal);
    status = WaitForExit(run);

    // A child killed by the signal, or by WaitForExit after its two minutes, has no exit status.
    // WIFEXITED tells that apart from a handled signal, and -1 stands in for the status so that
    // the next check fails too.
    EXPECT_TRUE(WIFEXITED(status)) << ReadText(logs / "stderr");
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << ReadText(logs / "stderr");
    EXPECT_TRUE(fs::exists(data / "general.json"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledGame,
                         testing::Values(SignalCase{"Terminate", SIGTERM},
                                         SignalCase{"Interrupt", SIGINT}),
                         CaseName());

// `zuva play --script`: the script plays in the window; `quit` saves and
// ends, a failing line says where and leaves as closing the window does.
struct PlayScriptCase {
    const char* name;
    std::string script;
    int status;
    std::string errors;  // a regular expression of the whole stderr
};

void PrintTo(const PlayScriptCase& c, std::ostream* os) { *os << c.name; }

class PlayedScript : public testing::TestWithParam<PlayScriptCase> {};

TEST_P(PlayedScript, EndsWithItsStatusAndASave) {
    const TempFolder data;
    const TempFolder files;
    // The script has to be on disk before the program starts, as only its path is passed.
    WriteText(files / "play.zuva", GetParam().script);
    const ProgramRun run = StartZuva({"play", "--script", (files / "play.zuva").string(),
                                      "--data-dir", data.Path().string(), "--seed", "4"},
                                     {}, files / "stderr");
    const int status = WaitForExit(run);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), GetParam().status) << ReadText(files / "stderr");
    // Expected of both cases: a script that fails still leaves a save behind.
    EXPECT_TRUE(fs::exists(data / "general.json"));
    std::string errors;
    for (const std::string& line : SplitLines(ReadText(files / "stderr"))) {
        // Log lines begin with "[" and vary from run to run, so they are dropped before the match.
        // An empty pattern therefore means that nothing but log lines was written.
        if (!line.starts_with("[")) errors += line + "\n";  // the log's lines
    }
    EXPECT_THAT(errors, MatchesRegex(GetParam().errors));
}

// The failing click is the script's second line, hence the 2 after the file name; the exit status
// 2 is separate from it.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PlayedScript,
    testing::Values(PlayScriptCase{"Quits", "click PlayButton\nwait 0.5\nquit\n", 0, ""},
                    PlayScriptCase{"FailsAtALine", "click PlayButton\nclick NoSuchButton\n", 2,
                                   ".*play.zuva:2: click NoSuchButton: .*\n"}),
    CaseName());

// Width and height from a PNG's header (IHDR comes first, big-endian).
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& bytes) {
    // The 8-byte signature, the chunk length and the chunk type take 16 bytes, then come width and
    // height with 4 bytes each, so 24 bytes are needed. The letters "PNG" start at byte 1. Other
    // content gives 0 by 0, which fails the size check.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto word = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // Without the cast, a byte of 0x80 or more could be sign-extended and fill the upper
            // bits. The height 500 is stored as 00 00 01 F4: 1 * 256 + 244.
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    return {word(16), word(20)};
}

TEST(Screenshot, WritesAPictureOfTheSizeAskedForAfterTheScript) {
    const TempFolder out;
    const TempFolder logs;
    // The script opens another screen first, so the picture is taken after real input has been
    // played, and a script that fails would show in the exit status.
    WriteText(out / "open.zuva", "click SettingsButton\nuntil screen settings 5\n");
    const ProgramRun run =
        StartZuva({"screenshot", "--out", (out / "shot.png").string(), "--size", "300x500",
                   "--script", (out / "open.zuva").string(), "--seed", "2"},
                  {}, logs / "stderr");
    const int status = WaitForExit(run);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadText(logs / "stderr");
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the
    // commas.
    EXPECT_EQ(PngSize(ReadText(out / "shot.png")),
              (std::pair<std::uint32_t, std::uint32_t>{300, 500}));
}

struct ShotErrorCase {
    const char* name;
    std::vector<std::string> args;  // after `screenshot`; OUT is the temporary folder
    int status;
    std::string line;  // a regular expression of the whole stderr
};

void PrintTo(const ShotErrorCase& c, std::ostream* os) { *os << c.name; }

class ScreenshotRefused : public testing::TestWithParam<ShotErrorCase> {};

TEST_P(ScreenshotRefused, SaysWhatIsWrongInOneLine) {
    const TempFolder out;
    const TempFolder logs;
    std::vector<std::string> args = {"screenshot"};
    for (std::string arg : GetParam().args) {
        // Cases are built before the test has a folder, so OUT holds its place: "OUT/shot.jpg"
        // becomes the folder's path followed by "/shot.jpg". The loop copies each argument so that
        // it can be changed.
        if (arg.starts_with("OUT")) arg = out.Path().string() + arg.substr(3);
        args.push_back(arg);
    }
    const int status = WaitForExit(StartZuva(args, {}, logs / "stderr"));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), GetParam().status);
    // MatchesRegex must match the whole text, so a log line before the message or a missing final
    // newline fails the test.
    EXPECT_THAT(ReadText(logs / "stderr"), MatchesRegex(GetParam().line + "\n"));
}

// Apart from the fault under test, the arguments are valid, so that the expected message is the
// one reached. MissingFolder asks for 64x64, the smallest size allowed, and 10x500 fails on its
// width alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotRefused,
    testing::Values(ShotErrorCase{"NoOut", {}, 1, "zuva: --out is required.*"},
                    ShotErrorCase{"NotAPng",
                                  {"--out", "OUT/shot.jpg"},
                                  1,
                                  "zuva: --out: must name a .png file, got \".*/shot.jpg\""},
                    ShotErrorCase{
                        "SizeTooSmall",
                        {"--out", "OUT/a.png", "--size", "10x500"},
                        1,
                        "zuva: --size: \"10x500\": each side must be at least 64, got 10"},
                    ShotErrorCase{"SizeWithoutX",
                                  {"--out", "OUT/a.png", "--size", "500"},
                                  1,
                                  "zuva: --size: must be WIDTHxHEIGHT, got \"500\""},
                    ShotErrorCase{"MissingFolder",
                                  {"--out", "OUT/none/shot.png", "--size", "64x64"},
                                  1,
                                  "zuva: --out: .*/none/shot.png.*"},
                    ShotErrorCase{"MissingScript",
                                  {"--out", "OUT/a.png", "--script", "OUT/none.zuva"},
                                  1,
                                  "zuva: --script: .*none.zuva.*"}),
    CaseName());

TEST(NoDisplay, OneLineNamesTheHeadlessCommands) {
    const TempFolder data;
    const TempFolder logs;
    // Run once with no command and once as screenshot, because both need a window. Each is given a
    // path inside the data folder, so a file written too early would show up there.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data-dir", data.Path().string()},
          std::vector<std::string>{"screenshot", "--out", (data / "a.png").string()}}) {
        const int status = WaitForExit(StartZuva(
            args, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, logs / "stderr"));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string text = ReadText(logs / "stderr");
        // The class [^\n] keeps the match to a single line.
        EXPECT_THAT(text, MatchesRegex("zuva: no display[^\n]*\n"));
        EXPECT_THAT(text, HasSubstr("`zuva simulate`"));
        EXPECT_THAT(text, HasSubstr("`zuva run --script FILE`"));
        EXPECT_THAT(text, HasSubstr("xvfb-run"));
        // Nothing written before the window is known to open.
        EXPECT_TRUE(data.Entries().empty());
        // StartZuva opens the file without truncating it, so a shorter second message would be
        // followed by the tail of the first.
        fs::remove(logs / "stderr");
    }
}

}  // namespace
