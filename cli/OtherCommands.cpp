/*
 * Registers two subcommands that answer text queries: the nearest note of a frequency, and media
 * handler names and GUIDs translated both ways. CLI11 fills an options struct that the command's
 * callback keeps alive, and the callback runs the command and stores its exit status in the
 * caller's int, which must outlive the parse. Both commands hand their inputs to AnswerEach with a
 * function that either appends an answer and returns true, or fills in the refusal and returns
 * false. The handler listing takes no inputs and is written in one piece instead.
 */
#include "OtherCommands.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "Inputs.h"
#include "Quoting.h"
#include "Timecode/MediaHandlers.h"
#include "Timecode/Notes.h"

namespace tavro::cli {

namespace tc = tavro::timecode;

namespace {

struct NoteOptions {
    std::vector<std::string> inputs;
    bool flats = false;
    bool ascii = false;
};

int RunNote(const NoteOptions& options) {
    const tc::NoteSpelling spelling{options.flats, options.ascii};
    return AnswerEach(options.inputs, [&](std::string_view input, std::string& output, Refusal& refusal) {
        double hertz = 0.0;
        // from_chars ignores the locale and stops at the first character that does not fit, so the
        // end is compared too: "440Hz" stops after 440 and is refused, as is a leading blank or
        // plus sign. A minus sign does parse, and the value is then left to NoteName.
        const auto [end, failure] = std::from_chars(input.data(), input.data() + input.size(), hertz);
        if (failure != std::errc() || end != input.data() + input.size()) {
            refusal.message = Quoted(input) + " is not a frequency in Hz (a positive number)";
            return false;
        }
        const tc::Result<std::string> name = tc::NoteName(hertz, spelling);
        if (!name)
            return Refuse(name.error(), refusal);
        output += *name;
        return true;
    });
}

struct HandlerOptions {
    std::vector<std::string> inputs;
    bool list = false;
};

int ListHandlers() {
    std::string listing;
    int index = 0;
    for (const tc::MediaHandler& handler : tc::NativeMediaHandlers()) {
        // Room for any int: at most 11 characters, the two blanks and the terminating NUL make 14.
        char number[16];
        std::snprintf(number, sizeof number, "%2d  ", index++);
        listing += number;
        listing += handler.guid;
        listing += "  ";
        listing += handler.name;
        listing += '\n';
    }
    return WriteOut(listing);
}

int RunHandler(const HandlerOptions& options) {
    // --list combined with inputs is a usage error, so that names given by mistake are not ignored
    // in silence.
    if (options.list)
        return options.inputs.empty() ? ListHandlers() : UsageError("--list takes no handler names or GUIDs");
    return AnswerEach(options.inputs, [&](std::string_view input, std::string& output, Refusal& refusal) {
        // The direction is not chosen here: a name and a GUID take the same call, and
        // TranslateMediaHandler tells them apart.
        const tc::Result<std::string> answer = tc::TranslateMediaHandler(input);
        if (!answer)
            return Refuse(answer.error(), refusal);
        output += *answer;
        return true;
    });
}

} // namespace

void AddNoteCommand(CLI::App& app, int& status) {
    // The callback's copy of this pointer keeps the fields alive that CLI11 writes to when it
    // parses, after this function has returned.
    auto options = std::make_shared<NoteOptions>();
    CLI::App* note = app.add_subcommand("note", "Name the nearest note of frequencies");
    note->add_option("HZ", options->inputs, "frequencies in Hz; none or \"-\" reads one per line from stdin");
    note->add_flag("--flats", options->flats, "black keys as flats only (Bb), not both spellings (A\u266F/Bb)");
    note->add_flag("--ascii", options->ascii, "write the sharp sign as \"#\"");
    note->footer(R"(
Octaves are numbered from C, so A4 is 440 Hz.

Examples:
  tavro note 440                                   A4
  tavro note 466.16                                A♯/Bb4
  tavro note 466.16 --flats                        Bb4
  tavro note 261.63 --ascii                        C4
)");
    note->callback([options, &status] { status = RunNote(*options); });
}

void AddHandlerCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<HandlerOptions>();
    CLI::App* handler = app.add_subcommand("handler", "Translate native media handler GUIDs and names");
    handler->add_option("NAME_OR_GUID", options->inputs,
                        "handler names or GUIDs; none or \"-\" reads one per line from stdin");
    handler->add_flag("--list", options->list, "print the 19 native handlers: index, GUID, name");
    handler->footer(R"(
A GUID is answered with its handler's name, a name with its GUID. Names
match exactly, letter case included.

Examples:
  tavro handler CodecWav
  tavro handler --list
)");
    handler->callback([options, &status] { status = RunHandler(*options); });
}

} // namespace tavro::cli
