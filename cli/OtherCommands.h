#pragma once

#include <CLI/CLI.hpp>

namespace tavro::cli {

// Adds "note" (frequency to note text) and "handler" (media handler GUIDs
// and names, both ways).
void AddNoteCommand(CLI::App& ioApp, int& outStatus);
void AddHandlerCommand(CLI::App& ioApp, int& outStatus);

} // namespace tavro::cli
