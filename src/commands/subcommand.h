#pragma once
// Subcommand: what every command of the command line shares. A command adds
// itself and its options to the parser when made; the parser then writes the
// options into the command, so a command stays where it was made (no copies)
// until parsing is done.

#include <string>

namespace CLI {
class App;
}

class Subcommand {
public:
    Subcommand(const Subcommand&) = delete;
    Subcommand& operator=(const Subcommand&) = delete;

    // Whether the command line named this command.
    bool IsChosen() const;

protected:
    Subcommand(CLI::App& app, const std::string& name, const std::string& description);
    ~Subcommand() = default;

    // Where a command adds its own options.
    CLI::App& options() const { return *_command; }

private:
    CLI::App* _command = nullptr;
};
