#pragma once
// The windowed commands, for the program to hand to RunCommandLine.

#include <iosfwd>

#include "commands/window/windowed_game.h"
#include "commands/window_commands.h"

namespace platform {
class Scene;
}

WindowCommands WindowCommandTable();

// `zuva` and `zuva play`: plays in a window until it is closed (or the
// script quits). A signal saves and quits as closing does. Returns kExitOk,
// kExitNotSaved when the last save failed, kExitBadData for a bad script
// line or a failing command (the game then saves and quits), kExitUsage
// when the window, the font or the data folder cannot be used.
int PlayInWindow(const GameAssets& assets, const PlayOptions& options, std::ostream& out,
                 std::ostream& errors);

// `zuva screenshot`: plays the script as `zuva run` does (fixed 1/60 s
// frames, as fast as it can), then draws one frame of the requested size
// off the screen and writes it as a PNG file.
int TakeScreenshot(const GameAssets& assets, const ScreenshotOptions& options, std::ostream& out,
                   std::ostream& errors);

// Escape: closes the settings window when it is open, with a click on its
// close button, as a player's.
void CloseSettingsWindow(platform::Scene& scene);
