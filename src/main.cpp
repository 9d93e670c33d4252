// Command line of the game. Without a command the game plays in a window;
// the commands run the same scene headless.
#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Zuva: ride through endless ruins, throw bolts, grow stronger."};
    app.require_subcommand(0, 1);

    CLI11_PARSE(app, argc, argv);

    std::cerr << "zuva: the windowed game is not built yet; see --help for the commands.\n";
    return 1;
}
