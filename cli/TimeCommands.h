#pragma once

#include <CLI/CLI.hpp>

namespace tavro::cli {

// Adds "format", "parse", "convert" and "formats"; each sets status when it runs.
void AddTimeCommands(CLI::App& app, int& status);

// Adds "calc": sums and differences of timecodes at one frame rate.
void AddCalcCommand(CLI::App& app, int& status);

// What strict and lenient reading read, for the help of every subcommand that reads time.
extern const char kReadingHelp[];

} // namespace tavro::cli
