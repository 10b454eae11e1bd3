#pragma once

#include <CLI/CLI.hpp>

namespace tavro::cli {

// Adds "edl" with "check", "list" and "convert"; each sets status when it runs.
void AddEdlCommand(CLI::App& app, int& status);

} // namespace tavro::cli
