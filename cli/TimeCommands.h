#pragma once

#include <CLI/CLI.hpp>

namespace tavro::cli {

// Adds "format", "parse", "convert" and "formats"; each runs through the
// returned exit status of the app's callback.
void AddTimeCommands(CLI::App& ioApp, int& outStatus);

} // namespace tavro::cli
