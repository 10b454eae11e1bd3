#pragma once

#include <CLI/CLI.hpp>

namespace tavro::cli {

// Adds "format", "parse", "convert" and "formats"; each sets status when it runs.
void AddTimeCommands(CLI::App& app, int& status);

// Adds "calc": sums and differences of timecodes at one frame rate.
void AddCalcCommand(CLI::App& app, int& status);

// What strict and lenient reading read, for the help of every subcommand that reads time.
extern const char kReadingHelp[];

// The values that --drop-frame-style and --rounding take: the interface's names, so that the help
// and the completion list them.
CLI::IsMember DropFrameStyles();
CLI::IsMember Roundings();

} // namespace tavro::cli
