/*
 * Adds the options of the two windowed commands to the parser and checks their values. The
 * callbacks run while the command line is parsed and write into each command's own options; a bad
 * value throws ValidationError, which makes parsing fail. Both commands share the seed and size
 * handling through AddSeed and AddSize.
 */
#include "commands/window_commands.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

#include "commands/option_values.h"

std::string ParsePixelSize(const std::string& text, PixelSize& out) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return "must be WIDTHxHEIGHT, got \"" + text + "\"";
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    // Both sides go through one check, and each pointer says where its number lands: "540x960"
    // splits at index 3 into 540 and 960. out is written only after both pass, so a bad height
    // leaves the earlier size whole.
    for (const auto& [part, value] :
         {std::pair{text.substr(0, x), &width}, std::pair{text.substr(x + 1), &height}}) {
        const std::string error = ParseWholeNumber(part, kMinSurfaceSide, kMaxSurfaceSide, *value);
        if (!error.empty()) return "\"" + text + "\": each side " + error;
    }
    out = PixelSize{static_cast<int>(width), static_cast<int>(height)};
    return "";
}

namespace {

void AddSeed(CLI::App& command, std::function<void(std::uint64_t)> set) {
    command
        .add_option_function<std::string>(
            "--seed",
            [set = std::move(set)](const std::string& text) {
                std::uint64_t seed = 0;
                const std::string error =
                    ParseWholeNumber(text, 0, std::numeric_limits<std::uint64_t>::max(), seed);
                if (!error.empty()) throw CLI::ValidationError("--seed", error);
                set(seed);
            },
            "Seed of every random draw (0 to 2^64-1)")
        ->type_name("S");
}

void AddSize(CLI::App& command, const std::string& name, PixelSize& size,
             const std::string& description) {
    // The callback keeps a reference to size, so the options have to stay in place until parsing
    // ends. It copies name, because the caller's string may be gone by then.
    command
        .add_option_function<std::string>(
            name,
            [&size, name](const std::string& text) {
                const std::string error = ParsePixelSize(text, size);
                if (!error.empty()) throw CLI::ValidationError(name, error);
            },
            description)
        ->type_name("WxH");
}

}  // namespace

PlayCommand::PlayCommand(CLI::App& app)
    : Subcommand(app, "play", "Play in a window (also a bare `zuva`)") {
    options()
        .add_option("--script", _options.scriptFile,
                    "A script of `zuva run` to play first, at real speed")
        ->type_name("FILE");
    // The callback does not run without --seed, so the seed stays empty and PlayInWindow takes one
    // from the clock.
    AddSeed(options(), [this](std::uint64_t seed) { _options.seed = seed; });
    AddSize(options(), "--window", _options.window,
            "Window size in screen points (default 540x960)");
    options().add_flag("--fullscreen", _options.fullscreen, "Fill the screen instead of a window");
}

ScreenshotCommand::ScreenshotCommand(CLI::App& app)
    : Subcommand(app, "screenshot",
                 "Play a script as `zuva run` does, then draw one frame to a PNG file") {
    options()
        .add_option("--out", _options.outFile, "The PNG file to write")
        ->required()
        ->type_name("FILE.png")
        ->check(CLI::Validator(
            [](const std::string& text) {
                std::string lower = text;
                // Lowercasing lets shot.PNG pass. The lambda takes an unsigned char because
                // tolower is undefined for negative values other than EOF.
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                // Needs more than four characters, so a bare ".png" is refused. An empty result
                // means valid to CLI11.
                const bool png = lower.size() > 4 && lower.ends_with(".png");
                return png ? std::string{} : "must name a .png file, got \"" + text + "\"";
            },
            ""));
    options()
        .add_option("--script", _options.scriptFile, "A script of `zuva run` to play first")
        ->type_name("FILE");
    AddSize(options(), "--size", _options.size, "Picture size in pixels (default 540x960)");
    AddSeed(options(), [this](std::uint64_t seed) { _options.seed = seed; });
}
