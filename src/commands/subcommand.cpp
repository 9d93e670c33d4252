/*
 * Registers a command with the CLI11 parser and reports whether parsing named it.
 */
#include "commands/subcommand.h"

#include <CLI/CLI.hpp>

Subcommand::Subcommand(CLI::App& app, const std::string& name, const std::string& description)
    : _command(app.add_subcommand(name, description)) {}

bool Subcommand::IsChosen() const { return _command->parsed(); }
