#include "OtherCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Inputs.h"
#include "Quoting.h"
#include "Utf8.h"
#include "Utility/MediaHandlers.h"
#include "Utility/MusicalNotes.h"

namespace tavro::cli {

using namespace utility;

namespace {

struct NoteOptions {
    std::vector<std::string> inputs;
    bool flats = false;
    bool ascii = false;
};

constexpr float kLowestA = 27.5f;
// The note search covers ten octaves of A from 27.5 Hz; from here on the
// library answers "out of range".
constexpr float kAboveHighestNote = kLowestA * 1024.0f;

int RunNote(const NoteOptions& options) {
    WideString text;
    return AnswerEach(options.inputs, [&](std::string_view input, std::string& output, std::string& error) {
        float hertz = 0.0f;
        const auto [end, failure] = std::from_chars(input.data(), input.data() + input.size(), hertz);
        if (failure != std::errc() || end != input.data() + input.size() || !std::isfinite(hertz) || hertz <= 0.0f) {
            error = Quoted(input) + " is not a frequency in Hz (a positive number)";
            return false;
        }
        if (hertz >= kAboveHighestNote) {
            error = Quoted(input) + " Hz is above the highest note (below 28160 Hz)";
            return false;
        }
        int octave = 0;
        const int note = GetNoteFromFrequency(hertz, &octave);
        GetNoteString(text, note, octave, options.flats);
        AppendUtf8(output, text, options.ascii);
        return true;
    });
}

struct HandlerOptions {
    std::vector<std::string> inputs;
    bool list = false;
};

int ListHandlers() {
    constexpr int kHandlerCount = 19;
    for (int index = 0; index < kHandlerCount; ++index) {
        const WideString guid = GetNativeHandlerID(static_cast<NativePluginIndex>(index)).AsString();
        WideString name;
        TranslateToHumanReadableMediaHandler(guid, name);
        std::string line;
        AppendUtf8(line, guid);
        line += "  ";
        AppendUtf8(line, name);
        std::printf("%2d  %s\n", index, line.c_str());
    }
    return 0;
}

int RunHandler(const HandlerOptions& options) {
    if (options.list)
        return options.inputs.empty() ? ListHandlers() : UsageError("--list takes no handler names or GUIDs");
    WideString input16;
    WideString answer;
    return AnswerEach(options.inputs, [&](std::string_view input, std::string& output, std::string& error) {
        AssignUtf16(input16, input);
        if (!TranslateToHumanReadableMediaHandler(input16, answer) &&
            !TranslateFromHumanReadableMediaHandler(input16, answer)) {
            error = Quoted(input) + " is neither a native handler GUID nor a handler name";
            return false;
        }
        AppendUtf8(output, answer);
        return true;
    });
}

} // namespace

void AddNoteCommand(CLI::App& ioApp, int& outStatus) {
    auto options = std::make_shared<NoteOptions>();
    CLI::App* note = ioApp.add_subcommand("note", "Name the nearest note of frequencies");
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
    note->callback([options, &outStatus] { outStatus = RunNote(*options); });
}

void AddHandlerCommand(CLI::App& ioApp, int& outStatus) {
    auto options = std::make_shared<HandlerOptions>();
    CLI::App* handler = ioApp.add_subcommand("handler", "Translate native media handler GUIDs and names");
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
    handler->callback([options, &outStatus] { outStatus = RunHandler(*options); });
}

} // namespace tavro::cli
