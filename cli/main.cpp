// tavro: sample positions to timecode text and back, note names and media
// handler identifiers, from the command line.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "Inputs.h"
#include "LtcCommand.h"
#include "OtherCommands.h"
#include "TimeCommands.h"

int main(int argc, char** argv) {
    CLI::App app("Timecode text from sample positions and back, note names and media handler identifiers.",
                 "tavro");
    app.require_subcommand(1);
    app.footer(R"(
Every subcommand answers its arguments, or with none (or "-") one input per
line of standard input. Exit status: 0 when every input was answered, 1 when
some line of standard input failed, 2 for usage errors and failed arguments.

Run "tavro SUBCOMMAND --help" for options and examples.)");
    int status = 0;
    tavro::cli::AddTimeCommands(app, status);
    tavro::cli::AddNoteCommand(app, status);
    tavro::cli::AddHandlerCommand(app, status);
    tavro::cli::AddLtcCommand(app, status);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return tavro::cli::UsageError(e.what());
    }
    return status;
}
