#pragma once

#include <CLI/CLI.hpp>

namespace tavro::cli {

// Adds "pulldown" (film frames and video frames through a 2:3 or 2:3:3:2
// cadence) and "fields" (a timecode's fields, exact seconds and SMPTE binary
// timecode, and binary timecode read back); each sets status when it runs.
void AddPulldownCommand(CLI::App& app, int& status);
void AddFieldsCommand(CLI::App& app, int& status);

} // namespace tavro::cli
