// tavro edl: edit decision lists checked, listed and converted to another
// rate. Reading, checking, conforming and writing are the library's; this
// file chooses the files and writes what it answers as text, TSV or JSON.
#include "EdlCommand.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Inputs.h"
#include "Quoting.h"
#include "Timecode/Edl.h"

namespace tavro::cli {

using namespace timecode;

namespace {

// Puts the subcommands check, list and convert under edl, each ending in its Run function with an
// exit status. The parser fills one shared EdlOptions; a Run function checks its options, has Load
// read the list, asks the library for findings or a conformed list where it needs them, and builds
// what goes to standard output as one string for Finish. Failures go to standard error through
// Fail and FailWith, which return the status so that callers can pass it straight on. Options are
// checked before the list is read, except --anchor, which needs the list's rate.
struct EdlOptions {
    std::string path;
    std::string fps;
    bool lenient = false;
    // list
    std::string format = "text";
    // convert
    std::string toFps;
    std::string keep = "instant";
    std::optional<std::string> anchor;
    std::optional<std::string> rounding;
    int sampleRate = 48000;
    std::string output;
    bool force = false;
    bool report = false;
};

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "tavro: error: %s\n", message.c_str());
    return status;
}

// A list that cannot be read is the file's fault; its rate is the options'.
int FailWith(const Error& error, const std::string& where) {
    // A file that cannot be opened or read also ends in kExitRefused, the 1 that the help texts
    // promise for a list that cannot be read.
    const int status = error.code == ErrorCode::kBadFrameRate ? kExitUsage : kExitRefused;
    return Fail(status, (where.empty() ? "" : Printable(where) + ": ") + Describe(error));
}

Result<FrameRate> RateOption(const char* option, const std::string& text) {
    Result<FrameRate> rate = FrameRate::Parse(text);
    // The code is carried over unchanged, as FailWith picks the exit status by it. The option's
    // name goes in front because convert takes two rates, --fps and --to-fps.
    if (!rate)
        return Error{rate.error().code, std::string(option) + ": " + rate.error().message, text};
    return rate;
}

Result<Edl> ReadList(const EdlOptions& options, const FrameRate& rate) {
    const EdlReadSettings settings{rate, options.lenient ? Reading::kLenient : Reading::kStrict};
    if (options.path != "-")
        return ReadEdlFile(options.path, settings);
    std::string bytes;
    char block[1 << 16];
    // fread returns 0 both at the end and on an error. The ferror check below tells them apart and
    // keeps a list cut short from being read as a whole one. Input is gathered in blocks of 64 KiB
    // (1 << 16 bytes) because ReadEdl takes the complete text.
    for (std::size_t count; (count = std::fread(block, 1, sizeof block, stdin)) > 0;)
        bytes.append(block, count);
    if (std::ferror(stdin))
        return Error{ErrorCode::kFile, "cannot read standard input", "-", errno};
    return ReadEdl(bytes, settings);
}

// Where messages say a list came from.
std::string Where(const EdlOptions& options) { return options.path == "-" ? "standard input" : options.path; }

// The list of FILE at --fps into `list`: kExitOk, or the status of the message written.
int Load(const EdlOptions& options, std::optional<Edl>& list) {
    // The rate is parsed first, so a bad --fps is reported without opening the file or waiting for
    // standard input. `list` is filled on success alone; callers dereference it after testing for
    // kExitOk.
    const Result<FrameRate> rate = RateOption("--fps", options.fps);
    if (!rate)
        return FailWith(rate.error(), "");
    Result<Edl> read = ReadList(options, *rate);
    if (!read)
        return FailWith(read.error(), Where(options));
    list.emplace(std::move(read).value());
    return kExitOk;
}

int Finish(const std::string& output, int status) {
    // A failed write outranks the command's own status: a check with findings that cannot be
    // written out ends with WriteOut's status and not with kExitRefused.
    const int written = WriteOut(output);
    return written != kExitOk ? written : status;
}

// Text in JSON: bytes that are not UTF-8 become the escapes \udc80 to \udcff that Python's
// surrogateescape reads back to the same bytes, so that nothing of a clip name is lost.
void AppendJsonText(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four. A stray continuation byte (0x80 to 0xBF) or 0xF8 and above gives 0, which
        // counts as invalid.
        std::size_t length = byte < 0x80 ? 1 : byte >> 5 == 0x6 ? 2 : byte >> 4 == 0xE ? 3 : byte >> 3 == 0x1E ? 4 : 0;
        // The length is tested against the end of the text before the following bytes are read, so
        // a sequence cut off there is invalid and nothing past the end is touched.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && length > 1) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
            valid =
                !(byte == 0xC0 || byte == 0xC1 || (byte == 0xE0 && second < 0xA0) || (byte == 0xED && second >= 0xA0) ||
                  (byte == 0xF0 && second < 0x90) || (byte == 0xF4 && second >= 0x90) || byte > 0xF4);
        }
        if (!valid) {
            out += "\\udc";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            ++i;
            continue;
        }
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    out += '"';
}

// A field of TSV: a tab, a line end or a backslash would break the table, so they are escaped.
void AppendTsvField(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        // Escaping the backslash keeps the other escapes unambiguous: a tab becomes \t, while a
        // backslash followed by a t in a clip name becomes \\t.
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
}

// One event as the strings that are shown, shared by the three formats so that they agree on the
// values. The order of the fields is free here; Cells sets the order of the columns.
struct Row {
    std::string line, event, reel, track, transition, length, sourceIn, sourceOut, recordIn, recordOut, frames, speed,
        speedTimecode, clip;
};

Row RowOf(const EdlEvent& event) {
    Row row;
    row.line = std::to_string(event.line);
    row.event = std::to_string(event.number);
    row.reel = event.reel;
    row.track = event.track;
    row.transition = ToString(event.transition);
    row.length = std::to_string(event.transition.frames);
    row.sourceIn = event.sourceIn.ToString(true);
    row.sourceOut = event.sourceOut.ToString(true);
    row.recordIn = event.recordIn.ToString(true);
    row.recordOut = event.recordOut.ToString(true);
    // The event's length on the record side, with the out point not counted: 01:00:00:00 to
    // 01:00:02:00 at 25 fps is 50. `length` above belongs to the transition.
    row.frames = std::to_string(event.recordOut.Frames() - event.recordIn.Frames());
    if (event.speed) {
        row.speed = ToDecimal(event.speed->framesPerSecond, 3);
        row.speedTimecode = event.speed->entry.ToString(true);
    }
    // A missing note gives an empty cell. JSON leaves `clip` out and lists the notes in full
    // instead.
    row.clip = std::string(NoteValue(event, "FROM CLIP NAME").value_or(""));
    return row;
}

constexpr const char* kColumns[] = {"line",   "event",     "reel",           "track",     "transition",
                                    "length", "source-in", "source-out",     "record-in", "record-out",
                                    "frames", "speed",     "speed-timecode", "clip"};

// Must keep the order and number of kColumns, fourteen of each. The header comes from there, and
// ListText sizes `widths` by kColumns but indexes it by cell, so a cell added here alone would
// write past its end.
std::vector<std::string> Cells(const Row& row) {
    return {row.line,      row.event,    row.reel,      row.track,  row.transition, row.length,        row.sourceIn,
            row.sourceOut, row.recordIn, row.recordOut, row.frames, row.speed,      row.speedTimecode, row.clip};
}

// Any `format` other than json and tsv comes out as text. An empty list gives no JSON at all, but
// still a header line in the other two.
std::string ListText(const Edl& list, const std::string& format) {
    std::string out;
    if (format == "json") {
        for (const EdlEvent& event : list.events) {
            const Row row = RowOf(event);
            out += "{\"line\":" + row.line + ",\"event\":" + row.event + ",\"reel\":";
            AppendJsonText(out, row.reel);
            out += ",\"track\":";
            AppendJsonText(out, row.track);
            out += ",\"transition\":\"" + row.transition + "\",\"length\":" + row.length;
            // The first pair fixes the element type and the braced ones convert to it. They hold
            // pointers into `row`, which outlives the loop, so no string is copied.
            for (const auto& [name, value] : {std::pair{"sourceIn", &row.sourceIn},
                                              {"sourceOut", &row.sourceOut},
                                              {"recordIn", &row.recordIn},
                                              {"recordOut", &row.recordOut}})
                out += std::string(",\"") + name + "\":\"" + *value + "\"";
            out += ",\"frames\":" + row.frames + ",\"speed\":";
            if (event.speed) {
                out += "{\"framesPerSecond\":\"" + row.speed + "\",\"reel\":";
                AppendJsonText(out, event.speed->reel);
                out += ",\"timecode\":\"" + row.speedTimecode + "\"}";
            } else {
                out += "null";
            }
            out += ",\"notes\":[";
            for (std::size_t i = 0; i < event.notes.size(); ++i) {
                if (i > 0)
                    out += ',';
                AppendJsonText(out, event.notes[i]);
            }
            out += "],\"notesBefore\":" + std::to_string(event.notesBefore) + "}\n";
        }
        return out;
    }
    std::vector<std::vector<std::string>> table;
    table.emplace_back(std::begin(kColumns), std::end(kColumns));
    for (const EdlEvent& event : list.events)
        table.push_back(Cells(RowOf(event)));
    if (format == "tsv") {
        for (const std::vector<std::string>& cells : table) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (i > 0)
                    out += '\t';
                AppendTsvField(out, cells[i]);
            }
            out += '\n';
        }
        return out;
    }
    // Text for a terminal: control characters and bytes that are not UTF-8 escaped, columns padded to
    // their widest cell (in bytes), the last one as it is.
    for (std::vector<std::string>& cells : table)
        for (std::string& cell : cells)
            cell = Escaped(cell, cell.size());
    // Widths are measured after escaping, which can lengthen a cell. Measured before it, the
    // subtraction below could go under zero and wrap to a huge count of blanks.
    std::vector<std::size_t> widths(std::size(kColumns), 0);
    for (const std::vector<std::string>& cells : table)
        for (std::size_t i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], cells[i].size());
    for (const std::vector<std::string>& cells : table) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            line += cells[i];
            // Columns stand one blank apart at their widest cell: "7" under "event" gets 5 - 1 + 1
            // = 5 blanks when no event number is longer than the heading.
            if (i + 1 < cells.size())
                line.append(widths[i] - cells[i].size() + 1, ' ');
        }
        // An empty last cell would otherwise leave the padding of the column before it at the end
        // of the line.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line;
        out += '\n';
    }
    return out;
}

int RunCheck(const EdlOptions& options) {
    std::optional<Edl> list;
    if (const int loaded = Load(options, list); loaded != kExitOk)
        return loaded;
    std::string out;
    const std::vector<EdlFinding> findings = CheckEdl(*list);
    for (const EdlFinding& finding : findings)
        out += Printable(Where(options) + ":" + std::to_string(finding.line) + ": " + finding.message) + "\n";
    // Findings count as a refusal in the exit status although the list was read, so a script can
    // test for them without parsing the output.
    const int status = Finish(out, findings.empty() ? kExitOk : kExitRefused);
    // The findings are the answer; standard error says why the run ends in 1.
    if (status == kExitRefused)
        std::fprintf(stderr, "tavro: %s: %zu %s\n", Printable(Where(options)).c_str(), findings.size(),
                     findings.size() == 1 ? "finding" : "findings");
    return status;
}

int RunList(const EdlOptions& options) {
    if (options.format != "text" && options.format != "tsv" && options.format != "json")
        return UsageError("--format: " + Quoted(options.format) + " is none of text, tsv and json");
    std::optional<Edl> list;
    if (const int loaded = Load(options, list); loaded != kExitOk)
        return loaded;
    return Finish(ListText(*list, options.format), kExitOk);
}

std::string ReportText(const Edl& before, const EdlConformed& conformed) {
    std::string out =
        "line\tevent\trecord-in\tnew-record-in\tin-frames\tin-samples\trecord-out\tnew-record-out\t"
        "out-frames\tout-samples\tspeed\n";
    // The moves, the old events and the new ones are matched by index, so this relies on
    // ConformEdl keeping the order and number of events. No reel or clip text is shown, so the
    // fields are joined without AppendTsvField.
    for (std::size_t i = 0; i < conformed.moves.size(); ++i) {
        const EdlEventMove& move = conformed.moves[i];
        const EdlEvent& old = before.events[i];
        const EdlEvent& now = conformed.list.events[i];
        out += std::to_string(move.line) + '\t' + std::to_string(move.event) + '\t' + old.recordIn.ToString(true) +
               '\t' + now.recordIn.ToString(true) + '\t' + ToString(move.recordIn.frames) + '\t' +
               std::to_string(move.recordIn.samples) + '\t' + old.recordOut.ToString(true) + '\t' +
               now.recordOut.ToString(true) + '\t' + ToString(move.recordOut.frames) + '\t' +
               std::to_string(move.recordOut.samples) + '\t' + (move.speedRounded ? "rounded" : "") + '\n';
    }
    return out;
}

int RunConvert(const EdlOptions& options) {
    const Result<FrameRate> to = RateOption("--to-fps", options.toFps);
    if (!to)
        return FailWith(to.error(), "");
    EdlConformSettings settings;
    settings.rate = *to;
    settings.sampleRate = options.sampleRate;
    // An event of 48 frames at 24 fps lasts 2 s. Keeping the instant makes it 50 frames at 25 fps;
    // keeping the frames leaves 48, which then last 1.92 s. "instant" assigns nothing and relies
    // on the default in EdlConformSettings.
    if (options.keep == "frames")
        settings.keep = Keep::kFrames;
    else if (options.keep != "instant")
        return UsageError("--keep: " + Quoted(options.keep) + " is neither instant nor frames");
    // `rounding` is optional so that a given value can be told from the default: --rounding
    // nearest is refused with --keep frames too. Below, "nearest" passes without an assignment, so
    // the default in EdlConformSettings has to be nearest.
    if (options.rounding) {
        if (settings.keep == Keep::kFrames)
            return UsageError("--rounding: keeping the frames rounds nothing");
        if (*options.rounding == "down")
            settings.rounding = Rounding::kDown;
        else if (*options.rounding == "up")
            settings.rounding = Rounding::kUp;
        else if (*options.rounding != "nearest")
            return UsageError("--rounding: " + Quoted(*options.rounding) + " is none of nearest, down and up");
    }
    if (options.anchor && settings.keep != Keep::kFrames)
        return UsageError("--anchor: keeping the instant has no anchor");
    if (options.sampleRate <= 0)
        return UsageError("--rate: " + std::to_string(options.sampleRate) + " is not a positive sample rate");
    if (!options.report && options.output.empty() && options.force)
        return UsageError("--force: there is no output file to replace");

    std::optional<Edl> list;
    if (const int loaded = Load(options, list); loaded != kExitOk)
        return loaded;
    if (options.anchor) {
        // The anchor is a label of the list being read, so it is parsed at that list's rate and
        // not at --to-fps. Its failure goes through Fail with kExitUsage, as FailWith would blame
        // the list for a mistake in an option.
        const Result<Timecode> anchor = Timecode::Parse(*options.anchor, list->rate);
        if (!anchor)
            return Fail(kExitUsage, "--anchor: " + Describe(anchor.error()));
        settings.anchor = *anchor;
    }
    const Result<EdlConformed> conformed = ConformEdl(*list, settings);
    if (!conformed)
        return FailWith(conformed.error(), Where(options));
    // The file is written before the report, so when both are asked for, a report on standard
    // output means that the file is already in place.
    if (!options.output.empty()) {
        if (const Status written = WriteEdlFile(options.output, conformed->list, options.force); !written) {
            const Error& error = written.error();
            // A path that exists or is a directory is a refusal, as is an error that does not come
            // from the file system. Other file errors, such as a full disk, end in
            // kExitInputOutput. EEXIST also gets the hint about --force.
            return Fail(error.code == ErrorCode::kFile && error.errorNumber != EEXIST && error.errorNumber != EISDIR
                            ? kExitInputOutput
                            : kExitRefused,
                        Describe(error) + (error.errorNumber == EEXIST ? " (with --force)" : ""));
        }
    }
    if (options.report)
        return Finish(ReportText(*list, *conformed), kExitOk);
    if (!options.output.empty())
        return kExitOk;
    // The text is built completely before Finish sees it, so a list that cannot be written puts
    // nothing on standard output.
    const Result<std::string> bytes = WriteEdl(conformed->list);
    if (!bytes)
        return FailWith(bytes.error(), Where(options));
    return Finish(*bytes, kExitOk);
}

constexpr char kEdlFooter[] = R"(
An edit decision list (CMX 3600) carries no frame rate: give it with --fps.
Its FCM lines say where its labels are drop-frame. Lists are read strictly,
or with --lenient as real lists are written (lower case, tabs and extra
blanks, no TITLE or FCM, long event numbers and reels, unknown lines kept).
FILE "-" is standard input. Every refusal names the line and the reason.
Run "tavro edl SUBCOMMAND --help" for each subcommand's options.)";

// The exit statuses here and in the footers below restate what the Run functions and Finish
// return, and have to change with them.
constexpr char kCheckFooter[] = R"(
One finding a line, as FILE:LINE: MESSAGE: record and source lasting
differently with no speed line to say why, overlaps and gaps between events
on each track, labels that drop-frame skips (read with --lenient).
Example: tavro edl check cut.edl --fps 25
Exit status: 0 nothing found; 1 a finding, or the list cannot be read;
2 usage error; 3 writing the output failed.)";

constexpr char kListFooter[] = R"(
One event a line: as aligned text, as TSV with a header (--format tsv; a
tab, line end or backslash in a field as \t, \n, \r, \\), or as JSON lines
(--format json; bytes that are not UTF-8 as \udc80 to \udcff, which
Python's surrogateescape reads back to the same bytes).
Example: tavro edl list cut.edl --fps 29.97 --format json
Exit status: 0 listed; 1 the list cannot be read; 2 usage error;
3 writing the output failed.)";

constexpr char kConvertFooter[] = R"(
Keeping the instant (the default), each edit point moves to the nearest
frame of --to-fps (or --rounding down or up). With --keep frames every frame
stays a frame: the record side counts its frames from --anchor, by default
the list's earliest record in, which keeps its label; each source keeps its
source in's label. The list goes to standard output, or to --output FILE,
written beside it and renamed over it once complete (an existing file only
with --force). --report prints how far each event moved instead, in frames
of the new rate and in samples at --rate.
Examples: tavro edl convert cut.edl --fps 24 --to-fps 25 --keep frames -o pal.edl
          tavro edl convert cut.edl --fps 25 --to-fps 29.97df --report
Exit status: 0 converted; 1 the list cannot be read or converted, or FILE
exists (without --force); 2 usage error; 3 writing failed.)";

} // namespace

void AddEdlCommand(CLI::App& app, int& status) {
    // One set of options serves the three subcommands, which works because at most one of them can
    // be chosen. The callbacks hold the shared_ptr by copy, as they run after this function
    // returns; `status` is a reference and must live until then.
    auto options = std::make_shared<EdlOptions>();
    CLI::App* edl = app.add_subcommand("edl", "Check, list and convert edit decision lists (CMX 3600)");
    // No subcommand and unknown words are both let through here, so that the callback below can
    // answer them with the three choices. For "edl foo", remaining() holds "foo" and the message
    // quotes it.
    edl->require_subcommand(0, 1);
    edl->allow_extras();
    edl->footer(kEdlFooter);
    // Runs after the subcommands' callbacks, so that only a word that is none of them is left over here.
    edl->callback([edl, &status] {
        // The chosen subcommand's callback has already set `status`, which must not be overwritten
        // here.
        if (!edl->get_subcommands().empty())
            return;
        const std::vector<std::string> extras = edl->remaining();
        status = UsageError(extras.empty()
                                ? "edl needs a subcommand: check, list or convert"
                                : "unknown edl subcommand " + Quoted(extras.front()) + " (check, list or convert)");
    });
    const auto common = [&](CLI::App* command) {
        command->add_option("FILE", options->path, "the list, or - for standard input")->required();
        command->add_option("--fps", options->fps, "the list's frame rate: 24, 25, 29.97, 30, 23.976, ...")->required();
        command->add_flag("--lenient", options->lenient, "read the list as real lists are written");
    };
    CLI::App* check = edl->add_subcommand("check", "Report what an editor wants to know about a list");
    common(check);
    check->footer(kCheckFooter);
    check->callback([options, &status] { status = RunCheck(*options); });
    CLI::App* list = edl->add_subcommand("list", "Show the events of a list");
    common(list);
    list->add_option("--format,-f", options->format, "text (the default), tsv or json");
    list->footer(kListFooter);
    list->callback([options, &status] { status = RunList(*options); });
    CLI::App* convert = edl->add_subcommand("convert", "Write a list at another frame rate");
    common(convert);
    convert->add_option("--to-fps", options->toFps, "the new frame rate")->required();
    convert->add_option("--keep", options->keep, "instant (the default) or frames");
    convert->add_option(
        "--anchor", options->anchor,
        "with --keep frames: the record timecode that keeps its label (default the earliest record in)");
    convert->add_option("--rounding", options->rounding, "keeping the instant: nearest (the default), down or up");
    convert->add_option("--rate", options->sampleRate, "samples per second of the report (default 48000)");
    convert->add_option("--output,-o", options->output, "the file to write instead of standard output");
    convert->add_flag("--force", options->force, "replace an existing output file");
    convert->add_flag("--report", options->report, "print how far each event moved instead of the list");
    convert->footer(kConvertFooter);
    convert->callback([options, &status] { status = RunConvert(*options); });
}

} // namespace tavro::cli
