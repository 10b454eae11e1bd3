#pragma once

#include <CLI/CLI.hpp>

namespace tavro::cli {

// Adds "ltc" with "write" (an LTC track to an audio file), "read" (the runs
// or frames of a recording's LTC) and "at" (samples to timecodes and back).
void AddLtcCommand(CLI::App& ioApp, int& outStatus);

} // namespace tavro::cli
