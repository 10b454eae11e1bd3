#pragma once

#include <CLI/CLI.hpp>

namespace tavro::cli {

// Adds "note" (frequency to note text) and "handler" (media handler GUIDs
// and names, both ways).
void AddNoteCommand(CLI::App& app, int& status);
void AddHandlerCommand(CLI::App& app, int& status);

} // namespace tavro::cli
