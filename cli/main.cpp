// tavro: sample positions to timecode text and back, timecode arithmetic,
// note names and media handler identifiers, from the command line.
#include <CLI/CLI.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "EdlCommand.h"
#include "FrameCommands.h"
#include "Inputs.h"
#include "LtcCommand.h"
#include "OtherCommands.h"
#include "Quoting.h"
#include "TimeCommands.h"

namespace {

constexpr char kFooter[] = R"(
Every subcommand answers its arguments, or with none (or "-") one input per
line of standard input; at a terminal each line is answered as it is entered.

Exit status:
  0  every input was answered
  1  an input was refused or holds no answer (its answer is an empty line),
     whether given as an argument, on standard input or as a file
  2  usage: an unknown subcommand or option, a missing argument, or a setting
     that cannot be used (a rate, format, tempo or meter)
  3  reading standard input or writing standard output or a file failed

Run "tavro SUBCOMMAND --help" for options and examples. The rules that
every surface shares (negative positions, rate conversion, the drop-frame
style, equality, lenient reading, errors) are in docs/rules.md.)";

// What CLI11 writes for --help and --version, through the checked writer.
int Show(const CLI::App& app, const CLI::Error& request) {
    // CLI11 writes into strings here instead of the standard streams, so that the output can go
    // through WriteOut and a failed write is noticed.
    std::ostringstream out;
    std::ostringstream err;
    const int status = app.exit(request, out, err);
    const int written = tavro::cli::WriteOut(out.str());
    // A failed write outranks CLI11's own status, which would report success for a help text that
    // never arrived.
    return written != tavro::cli::kExitOk ? written : status;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app(
        "Timecode text from sample positions and back, timecode arithmetic, note names and media handler "
        "identifiers.",
        "tavro");
    app.set_version_flag("--version", "tavro " TAVRO_VERSION);
    // Zero is allowed here so that a missing subcommand gets past the parser and is answered
    // below, with this program's own message and status.
    app.require_subcommand(0, 1);
    app.footer(kFooter);
    // The subcommands write their result through a reference to this variable while parse runs, so
    // it has to outlive that call.
    int status = tavro::cli::kExitOk;
    tavro::cli::AddTimeCommands(app, status);
    tavro::cli::AddCalcCommand(app, status);
    tavro::cli::AddNoteCommand(app, status);
    tavro::cli::AddHandlerCommand(app, status);
    tavro::cli::AddLtcCommand(app, status);
    tavro::cli::AddEdlCommand(app, status);
    tavro::cli::AddPulldownCommand(app, status);
    tavro::cli::AddFieldsCommand(app, status);
    // Set after the subcommands, which would inherit it: only a word that is
    // no subcommand is left over here, so that it can be named.
    app.allow_extras();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return Show(app, e);
    } catch (const CLI::CallForAllHelp& e) {
        return Show(app, e);
    } catch (const CLI::CallForVersion& e) {
        return Show(app, e);
    } catch (const CLI::ParseError& e) {
        // CLI11 derives its help and version requests from ParseError, so this handler must stay
        // behind theirs; ahead of them it would turn --help into a usage error. The message can
        // repeat words of the command line, hence Printable.
        return tavro::cli::UsageError(tavro::cli::Printable(e.what()));
    }
    if (app.get_subcommands().empty()) {
        const std::vector<std::string> extras = app.remaining();
        if (extras.empty())
            return tavro::cli::UsageError("a subcommand is needed (see 'tavro --help')");
        // One word is enough to explain the refusal: "tavro frmat 100" names "frmat" and leaves
        // out the 100. A leading "-" decides whether it is called an option or a subcommand.
        const std::string& first = extras.front();
        return tavro::cli::UsageError((first.starts_with('-') ? "unknown option " : "unknown subcommand ") +
                                      tavro::cli::Quoted(first) + " (see 'tavro --help')");
    }
    // Reached when a subcommand was given; it is still kExitOk unless that subcommand stored
    // something else.
    return status;
}
