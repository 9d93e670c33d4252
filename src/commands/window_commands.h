#pragma once
// The commands that open a window: `zuva` / `zuva play` and `zuva
// screenshot`. The command line parses them here, without SDL; the program
// hands RunCommandLine the table that runs them (commands/window/, linked
// only into the `zuva` executable), so tests that link the command line
// alone keep working without a display.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "commands/subcommand.h"
#include "scene/game_context.h"

struct PixelSize {
    int width = 0;
    int height = 0;
};

// A window or a picture: below this nothing can be read, above it few
// graphics drivers make the surface.
constexpr int kMinSurfaceSide = 64;
constexpr int kMaxSurfaceSide = 8192;

// "WxH", each side kMinSurfaceSide to kMaxSurfaceSide. Empty on success, else
// what is wrong (the parser names the option).
std::string ParsePixelSize(const std::string& text, PixelSize& out);

struct PlayOptions {
    // Empty: the player's own folder (ZUVA_DATA_DIR, XDG_DATA_HOME, ~/.local/share).
    std::optional<std::string> dataDir;
    // Empty: from the clock, so every session plays differently.
    std::optional<std::uint64_t> seed;
    // Empty: no script; the player plays.
    std::string scriptFile;
    PixelSize window{540, 960};
    bool fullscreen = false;
    ServicesSettings services;
};

struct ScreenshotOptions {
    std::string outFile;
    std::string scriptFile;
    PixelSize size{540, 960};
    std::uint64_t seed = 1;
    // Empty: a new player's temporary folder, as `zuva run`.
    std::optional<std::string> dataDir;
    ServicesSettings services;
};

// Each returns the process exit status and writes its refusals as one line.
struct WindowCommands {
    std::function<int(const GameAssets&, const PlayOptions&, std::ostream& out,
                      std::ostream& errors)>
        play;
    std::function<int(const GameAssets&, const ScreenshotOptions&, std::ostream& out,
                      std::ostream& errors)>
        screenshot;
};

// `zuva play [--script FILE] [--seed S] [--window WxH] [--fullscreen]`; a
// bare `zuva` plays with the defaults.
class PlayCommand final : public Subcommand {
public:
    explicit PlayCommand(CLI::App& app);
    PlayOptions& settings() { return _options; }

private:
    PlayOptions _options;
};

// `zuva screenshot --out FILE.png [--script FILE] [--size WxH] [--seed S]`.
class ScreenshotCommand final : public Subcommand {
public:
    explicit ScreenshotCommand(CLI::App& app);
    ScreenshotOptions& settings() { return _options; }

private:
    ScreenshotOptions _options;
};
