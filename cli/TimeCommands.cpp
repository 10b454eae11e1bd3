// The time subcommands: options become the general interface's settings,
// texts and positions go through its displays, and its errors become
// messages. Every conversion of time is the library's.
#include "TimeCommands.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Inputs.h"
#include "Quoting.h"
#include "Timecode/Convert.h"
#include "Timecode/Display.h"
#include "Timecode/Footage.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Timecode.h"

namespace tavro::cli {

namespace tc = tavro::timecode;

namespace {

// One set of values for format, parse and convert, which AddTimeCommands binds to all three. The
// defaults are repeated by hand in the help texts there, so the two have to be changed together.
struct TimeOptions {
    std::vector<std::string> inputs;
    // Bound to --format in format and parse and to --from in convert, so it is the side being
    // shown in the first and the side being read in the other two.
    std::string format = "smpte";
    std::string to = "decimal";
    int sampleRate = 48000;
    // The optional rates tell "not given" from a value, so that RunConvert can fall back to --rate
    // or --fps for each side on its own.
    std::optional<int> fromSampleRate;
    std::optional<int> toSampleRate;
    std::string frameRate = "30";
    std::optional<std::string> fromFrameRate;
    std::optional<std::string> toFrameRate;
    // Has no default: ReadMeter is told whether a tempo was given at all.
    std::optional<double> tempo;
    std::string meter = "4/4";
    std::string ticks = "100";
    double offsetMs = 0.0;
    int decimals = 3;
    std::optional<std::string> rounding;
    std::string dropFrameStyle = "frames";
    std::string gauge = "35mm-4perf";
    std::string keep = "instant";
    std::optional<std::string> anchor;
    bool duration = false;
    bool wrap24Hours = false;
    bool plain = false;
    bool lenient = false;
};

// The options of one side of a conversion: what is read, or what is shown.
struct Side {
    const char* formatOption; // "--format", "--from" or "--to"
    // The texts are referred to and not copied, so a Side is meant for a single ResolveSide call
    // and must not be kept longer than the strings it was made from.
    const std::string& format;
    // The name of the option the rate came from, so that an error names what the user typed:
    // --from-fps if that was given, otherwise --fps.
    const char* fpsOption;
    const std::string& fps;
    int sampleRate;
};

template <class Number>
bool ReadWhole(std::string_view text, Number& value) {
    // Succeeds when the number fills the whole text: "48000x" stops at the x and fails, as do
    // empty text and a number too large for the type. For "48000x" value has been changed all the
    // same, so use it after a true result alone.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Returns a view into the same characters, without copying. Text made of blanks and tabs becomes
// empty, which ReadWhole then refuses.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The display of one side, checked by the interface; the problem, if any.
std::optional<std::string> ResolveSide(const TimeOptions& options, const Side& side,
                                       std::optional<tc::DisplayFormat>& format) {
    // Returns nullopt on success and a message on failure, so callers test for a problem; format
    // is filled on success and otherwise left as it was. The display is resolved first because the
    // meter and the last message need it. Style and gauge are checked even for a display that has
    // no use for them, so a misspelt --gauge is refused with smpte too.
    const tc::Result<tc::Display> display = tc::DisplayFromText(side.format);
    if (!display)
        return "unknown format " + Quoted(side.format) + " (see 'tavro formats')";
    const tc::Result<tc::FrameRate> rate = tc::FrameRate::Parse(side.fps);
    if (!rate)
        return std::string(side.fpsOption) + ": " + Describe(rate.error());
    const tc::Result<tc::DropFrameStyle> style = tc::DropFrameStyleFromText(options.dropFrameStyle);
    if (!style)
        return "--drop-frame-style: " + Describe(style.error());
    const tc::Result<tc::FilmGauge> gauge = tc::GaugeFromText(options.gauge);
    if (!gauge)
        return "--gauge: " + Describe(gauge.error());
    tc::DisplaySettings settings;
    settings.display = *display;
    settings.sampleRate = side.sampleRate;
    settings.frameRate = *rate;
    settings.duration = options.duration;
    settings.wrap24Hours = options.wrap24Hours;
    settings.decimals = options.decimals;
    settings.dropFrameStyle = *style;
    settings.plainNumbers = options.plain;
    settings.gauge = *gauge;
    const tc::Result<tc::Meter> meter = tc::ReadMeter(*display, options.tempo, options.meter, options.ticks);
    if (!meter)
        return Describe(meter.error());
    settings.meter = *meter;
    // Set after the meter has been assigned, since that assignment replaces the whole meter and
    // would wipe out an offset stored earlier.
    settings.meter.offsetMs = options.offsetMs;
    // Judges the settings as a whole, after each was read on its own. A format may be given by
    // number, so the message uses the display's name, as in "--to bars-beats: ...". The result is
    // not const because its value is moved out below.
    tc::Result<tc::DisplayFormat> made = tc::DisplayFormat::Make(settings);
    if (!made)
        return std::string(side.formatOption) + " " + std::string(tc::DisplayName(*display)) + ": " +
               Describe(made.error());
    // Builds the format inside the caller's empty optional, which is how a caller can declare it
    // before there are settings to make it from.
    format.emplace(std::move(made).value());
    return std::nullopt;
}

// The display of format and parse: --format at --fps and --rate.
std::optional<std::string> ResolveFormat(const TimeOptions& options, std::optional<tc::DisplayFormat>& format) {
    // The braces make a temporary Side that lasts for this call, which is as long as ResolveSide
    // needs it.
    return ResolveSide(options, {"--format", options.format, "--fps", options.frameRate, options.sampleRate}, format);
}

tc::Reading ReadingOf(const TimeOptions& options) {
    return options.lenient ? tc::Reading::kLenient : tc::Reading::kStrict;
}

int RunFormat(const TimeOptions& options) {
    // The options are resolved once, before any input is looked at, so a bad option is a usage
    // error with no answers written. The format then serves all the inputs.
    std::optional<tc::DisplayFormat> format;
    if (auto problem = ResolveFormat(options, format))
        return UsageError(*problem);
    return AnswerEach(options.inputs, [&](std::string_view input, std::string& output, Refusal& refusal) {
        std::int64_t position = 0;
        // Blanks around the number are dropped, so "  48000 " is read as 48000, but the rest has
        // to be a whole number: "4.5" stops at the point and "1e3" at the e, and both are refused.
        if (!ReadWhole(Trim(input), position)) {
            refusal.message = Quoted(input) + " is not a sample position (a whole number of samples)";
            return false;
        }
        // Appends straight to the output text, so no string is made for each position.
        const tc::Status shown = format->AppendTo(output, position);
        return shown ? true : Refuse(shown.error(), refusal);
    });
}

int RunParse(const TimeOptions& options) {
    std::optional<tc::DisplayFormat> format;
    if (auto problem = ResolveFormat(options, format))
        return UsageError(*problem);
    const tc::Reading reading = ReadingOf(options);
    return AnswerEach(options.inputs, [&](std::string_view input, std::string& output, Refusal& refusal) {
        // The text is passed on as it came, without Trim: what blanks mean is decided by the
        // format's own reading, strict or lenient.
        const tc::Result<std::int64_t> position = format->Parse(input, reading);
        if (!position)
            return Refuse(position.error(), refusal);
        AppendNumber(output, *position);
        return true;
    });
}

int RunConvert(const TimeOptions& options) {
    // Each side falls back separately: --rate 48000 with --to-rate 44100 reads at 48000 and shows
    // at 44100.
    const int fromSampleRate = options.fromSampleRate.value_or(options.sampleRate);
    const int toSampleRate = options.toSampleRate.value_or(options.sampleRate);
    std::optional<tc::DisplayFormat> from;
    std::optional<tc::DisplayFormat> to;
    // value_or makes a temporary string that Side merely refers to. It lives until ResolveSide has
    // returned, which is enough because the finished format, not the Side, is what is kept.
    // Storing the Side in a variable with a longer life would need the string stored as well.
    if (auto problem = ResolveSide(options,
                                   {"--from", options.format, options.fromFrameRate ? "--from-fps" : "--fps",
                                    options.fromFrameRate.value_or(options.frameRate), fromSampleRate},
                                   from))
        return UsageError(*problem);
    if (auto problem = ResolveSide(options,
                                   {"--to", options.to, options.toFrameRate ? "--to-fps" : "--fps",
                                    options.toFrameRate.value_or(options.frameRate), toSampleRate},
                                   to))
        return UsageError(*problem);
    tc::ConvertOptions convert;
    convert.reading = ReadingOf(options);
    convert.keep = tc::KeepFromText(options.keep).value(); // --keep lets no other name through
    if (options.anchor) {
        // The anchor is a timecode of the text being read, so it is parsed at the rate the from
        // format counts in. That makes from a precondition: it has to be resolved before this
        // line. A bad anchor is refused even when --keep is instant.
        const tc::Result<tc::Timecode> anchor = tc::Timecode::Parse(*options.anchor, from->CountingRate());
        if (!anchor)
            return UsageError("--anchor: " + Describe(anchor.error()));
        convert.anchor = *anchor;
    }
    // Without --rounding the field keeps the default of ConvertOptions.
    if (options.rounding) {
        const tc::Result<tc::Rounding> rounding = tc::RoundingFromText(*options.rounding);
        if (!rounding)
            return UsageError("--rounding: " + Describe(rounding.error()));
        convert.rounding = *rounding;
    }
    // Both formats and the settings are fixed by now, so each input is a single Convert call; the
    // references the function holds stay valid because AnswerEach is called within this scope.
    return AnswerEach(options.inputs, [&](std::string_view input, std::string& output, Refusal& refusal) {
        const tc::Result<std::string> shown = tc::Convert(input, *from, *to, convert);
        if (!shown)
            return Refuse(shown.error(), refusal);
        output += *shown;
        return true;
    });
}

void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    // The comparison guards the subtraction, which would wrap round to a huge count for a text
    // longer than its column. Such a text is written whole and pushes the rest of the row along.
    // With width 6, "name" gets two blanks here and one more as the separator. Widths are counted
    // in bytes.
    out.append(width > text.size() ? width - text.size() : 0, ' ');
    out += ' ';
}

// Prints a table with one row for each display, all showing the same position: 3723 seconds times
// 48000 is 178704000 samples, and 4 frames of 1600 samples add 6400, which gives 178710400.
int RunFormats() {
    // 1 hour, 2 minutes, 3 seconds and 4 frames at 30 frames per second.
    constexpr std::int64_t kExamplePosition = 178710400;
    const auto displays = tc::AllDisplays();
    // The starting widths are the lengths of the headings "name" and "shows", so a column is wide
    // enough for its heading even if each entry is shorter. The first pass over the displays
    // widens them, the second prints.
    std::size_t nameWidth = 4;
    std::size_t shownWidth = 5;
    for (const tc::DisplayInfo& info : displays) {
        nameWidth = std::max(nameWidth, info.name.size());
        shownWidth = std::max(shownWidth, info.description.size());
    }
    std::string listing;
    AppendPadded(listing, "#", 3);
    AppendPadded(listing, "name", nameWidth);
    AppendPadded(listing, "shows", shownWidth);
    listing += "example: 178710400 samples at 48 kHz, 30 fps\n";
    // Only the display is changed from row to row; the other settings stay at the defaults of
    // DisplaySettings. The heading and the closing note put those defaults into words, so they
    // have to be changed along with them.
    tc::DisplaySettings settings;
    for (const tc::DisplayInfo& info : displays) {
        settings.display = info.display;
        const tc::Result<std::string> example = tc::Format(kExamplePosition, settings);
        AppendPadded(listing, std::to_string(static_cast<int>(info.display)), 3);
        AppendPadded(listing, info.name, nameWidth);
        AppendPadded(listing, info.description, shownWidth);
        // A display that cannot show the position keeps its row, with the example left out.
        if (example)
            listing += *example;
        // Removes the padding at the end of a row without an example. The loop stops at the latest
        // at the row's number, so it cannot run the text empty.
        while (listing.back() == ' ')
            listing.pop_back();
        listing += '\n';
    }
    listing += "\nbeats and bars-beats examples at --tempo 120, --meter 4/4, --ticks 100; seconds with --decimals 3.\n";
    return WriteOut(listing);
}

// The drop-frame examples follow from 2882880 / 1601.6 = 1800 frames at 30000/1001 fps: labels 00
// and 01 are skipped at the start of minute one, so frame 1800 reads 00:01:00;02. The "--" before
// -1 ends the options, so that the negative position is taken as an input.
constexpr char kFormatExamples[] = R"(
A position shows the frame (or unit) that holds it, before zero too; the
rules every surface shares are in docs/rules.md.

Examples:
  tavro format 178710400 --format smpte            01:02:03:04
  tavro format 2882880 --format smpte-drop         00:01:00;02
  tavro format 2882880 --fps 29.97df --drop-frame-style all
                                                   00;01;00;02
  tavro format --fps 25 -- -1                      -00:00:00:01
  tavro format 172800000 --fps 23.976              00:59:56:09
  tavro format 12345 --format ms                   257.2
  tavro format 172799828 --format ms --plain       3599996.4
  tavro format 168000 --format seconds --decimals 1
                                                   3.5
  tavro format 300345 --format bars-beats --tempo 120
                                                   4:1.51
  seq 0 48000 480000 | tavro format --format decimal
)";

constexpr char kParseExamples[] = R"(
Examples:
  tavro parse 01:02:03:04                          178710400
  tavro parse "00:01:00;02" --fps 29.97df          2882880
  tavro parse -- -00:00:01:00                      -48000
  tavro parse 00:00:00:30                          refused: frame 30 does not exist at 30 fps
  tavro parse 00:00:00:30 --lenient                48000
  tavro parse 01:00:00.00 --lenient                2880000 (one minute: "." starts a fraction)
  tavro parse "2:1.50" --format bars-beats --tempo 120
                                                   108000
)";

// The rounding pair, worked through: 10:09:59:24 at 25 fps is frame 914999, or 36599.96 seconds,
// which is 1096901.898 frames at 30000/1001 fps. The nearest is 1096902, labelled 10:10:00;00;
// down gives 1096901, labelled 10:09:59;29. In the --keep frames example the text is 24 frames
// past the anchor, and 24 frames at 25 fps are still short of a second, hence 01:00:00:24.
constexpr char kConvertExamples[] = R"(
Reads each text in the --from format at --from-fps and --from-rate, then
shows it in the --to format at --to-fps and --to-rate (each defaulting to
--fps and --rate). Between two frame displays (smpte, smpte-fractional,
smpte-drop, frames, frames-drop, feet-frames) the frame moves to the
nearest frame boundary at --to-fps, halves to the later frame, exactly and
with no sample rate in it; --rounding down or up takes the frame at or
before, or at or after, the frame's start instead. Every other pair goes
through the sample position: a sample shows the frame that holds it, a
frame is its first sample, and between sample rates the instant goes to
the first sample at or after it. With --keep frames the frames stay, and
their speed changes: each frame keeps its count from --anchor, whose label
is kept (00:00:00:00 unless given), as a 24 fps film played at 25 for PAL
or a 23.976 file conformed to 24 keeps its frames.

Examples:
  tavro convert 01:00:00:00 --from smpte --to smpte-drop
                                                   01:00:00;00
  tavro convert 10:09:59:24 --to smpte --from-fps 25 --to-fps 29.97df
                                                   10:10:00;00
  tavro convert 10:09:59:24 --to smpte --from-fps 25 --to-fps 29.97df --rounding down
                                                   10:09:59;29
  tavro convert 00:00:00:23 --to frames --from-fps 24 --to-fps 25
                                                   24
  tavro convert 01:00:01:00 --from-fps 24 --to-fps 25 --to smpte --keep frames --anchor 01:00:00:00
                                                   01:00:00:24
  tavro convert 48000 --from samples --to samples --to-rate 44100
                                                   44100
  tavro convert "01:00:00;00" --from smpte-drop --to decimal
                                                      59:59.996
)";

} // namespace

// The accepted words are taken from the library's own names for the styles, so a renamed style
// needs no change here. Any other word is refused while the command line is parsed, before
// ResolveSide sees it.
CLI::IsMember DropFrameStyles() {
    return CLI::IsMember(
        std::vector<std::string>{std::string(tc::DropFrameStyleName(tc::DropFrameStyle::kSemicolonBeforeFrames)),
                                 std::string(tc::DropFrameStyleName(tc::DropFrameStyle::kAllSemicolons))});
}

// Lists the library's names for the three roundings; a rounding added to the library has to be
// added here before --rounding lets it through.
CLI::IsMember Roundings() {
    return CLI::IsMember(std::vector<std::string>{std::string(tc::RoundingName(tc::Rounding::kNearest)),
                                                  std::string(tc::RoundingName(tc::Rounding::kDown)),
                                                  std::string(tc::RoundingName(tc::Rounding::kUp))});
}

// Placed ahead of the examples in the help of parse and convert, the two commands that take
// --lenient. The carry it describes is the one shown in the parse examples: 30 frames at 30 fps
// become one second, 48000 samples.
const char kReadingHelp[] = R"(
Reading is strict: only the display's standard forms are read, and a text
with a frame, second or minute out of range, a drop-frame label that does
not exist, the wrong number of fields or a stray character is refused with
the reason. --lenient reads as the host's time display does: every
character that is not a digit separates fields, and "." starts a fraction
of the last field read, after which reading ends; the fields fill frames,
seconds, minutes and hours from the right, missing ones are 0, and a field
beyond its range carries into the next. So "01:00:00.00" is one minute,
"1.2.3.4" is frame 1 and 0.2 of a frame, "00:00:00:30" at 30 fps is the
next second. Empty and blank text is refused in both. The rules every
surface shares: docs/rules.md.
)";

// Adds format, parse, convert and formats to app. CLI11 writes to the option fields when it
// parses, after this function has returned, so the callbacks of the three conversions share
// ownership of the options. status is held by reference and must outlive the parse.
void AddTimeCommands(CLI::App& app, int& status) {
    auto options = std::make_shared<TimeOptions>();
    // The three conversions share their inputs and display options.
    auto addConversion = [&](const char* name, const char* description, const char* inputs, const char* inputsHelp,
                             const std::string& footer, int (*run)(const TimeOptions&)) {
        CLI::App* command = app.add_subcommand(name, description);
        command->add_option(inputs, options->inputs, inputsHelp);
        command->add_option("--rate", options->sampleRate, "samples per second (default 48000)");
        command->add_option(
            "--fps", options->frameRate,
            "frames per second: 24, 25, 30, 23.976, 29.97, 59.94, 24000/1001, 29.97df (drop-frame), ... "
            "(default 30)");
        // No default is named because there is none: the field stays unset until the option is
        // given.
        command->add_option("--tempo", options->tempo, "quarter notes per minute, for beats and bars-beats");
        command->add_option("--meter", options->meter, "beats per bar / beat unit, for bars-beats (default 4/4)");
        command->add_option("--ticks", options->ticks,
                            "ticks per beat for bars-beats, or \"decimal\" for a decimal beat fraction (default 100)");
        command->add_option("--offset-ms", options->offsetMs, "where bar 1 begins, in milliseconds (default 0)");
        // A flag here, unlike the --duration of ltc write, which takes a timecode.
        command->add_flag("--duration", options->duration, "bars-beats text is a length, counted from 0:0");
        command->add_option("--decimals", options->decimals, "decimals of the seconds format, 0 to 9 (default 3)");
        command
            ->add_option("--drop-frame-style", options->dropFrameStyle,
                         "drop-frame text: frames writes HH:MM:SS;FF (default), all writes HH;MM;SS;FF as the "
                         "host does; both are read")
            ->check(DropFrameStyles());
        command->add_flag("--plain", options->plain,
                          "plain numbers: ms in full with no exponent (3599996.4, not 3.6e+06), decimal clock time "
                          "without its padding blanks");
        command->add_option("--gauge", options->gauge,
                            "film of feet-frames: 35mm-4perf (16 frames a foot, the default), 35mm-3perf (feet of "
                            "21, 21 and 22), 35mm-2perf (32) or 16mm (40)");
        command->add_flag("--wrap-24h", options->wrap24Hours,
                          "timecode hours run modulo 24, a day of labels; a negative position shows the time before "
                          "midnight");
        command->footer(footer);
        // options and run are copied into the callback because both are local to calls that will
        // have ended when it runs; capturing them by reference would leave it with dangling
        // references.
        command->callback([options, run, &status] { status = run(*options); });
        // Handed back so that each command can add the options the others do not have, as the
        // calls below do.
        return command;
    };

    constexpr char kTextsHelp[] = "display texts; none or \"-\" reads one per line from stdin";
    constexpr char kLenientHelp[] = "read as the host's time display does (see below)";
    addConversion("format", "Show sample positions as display text", "POSITION",
                  "sample positions; none or \"-\" reads one per line from stdin", kFormatExamples, RunFormat)
        ->add_option("--format,-f", options->format,
                     "display format, by name or number (see 'tavro formats'; default smpte)");
    // One operand has to be a std::string for the plus to join the two texts, since both are
    // character arrays.
    CLI::App* parse = addConversion("parse", "Read display text back into sample positions", "TEXT", kTextsHelp,
                                    std::string(kReadingHelp) + kParseExamples, RunParse);
    parse->add_option("--format,-f", options->format, "format of the text, by name or number (default smpte)");
    parse->add_flag("--lenient", options->lenient, kLenientHelp);
    CLI::App* convert = addConversion("convert", "Read display text and show it in another format or at other rates",
                                      "TEXT", kTextsHelp, std::string(kReadingHelp) + kConvertExamples, RunConvert);
    // Fills the same field as --format in the other two commands, so its default is the same
    // smpte.
    convert->add_option("--from", options->format, "format of the text (default smpte)");
    convert->add_option("--to", options->to, "format to show (default decimal)");
    // These four stay unset unless given, and RunConvert then uses --fps or --rate for that side.
    convert->add_option("--from-fps", options->fromFrameRate, "frame rate of the text (default --fps)");
    convert->add_option("--to-fps", options->toFrameRate, "frame rate to show (default --fps)");
    convert->add_option("--from-rate", options->fromSampleRate, "sample rate of the text (default --rate)");
    convert->add_option("--to-rate", options->toSampleRate, "sample rate to show (default --rate)");
    // The default named in the help is not stored in TimeOptions; it comes from ConvertOptions
    // when the field stays unset.
    convert
        ->add_option("--rounding", options->rounding,
                     "how a frame becomes a frame at --to-fps between frame displays: nearest (the default, halves "
                     "to the later frame), down or up")
        ->check(Roundings());
    // RunConvert takes the value of KeepFromText without testing it and relies on this check, so a
    // name allowed here must be one that KeepFromText knows.
    convert
        ->add_option("--keep", options->keep,
                     "what a change of frame rate keeps: instant (the default) or frames (the same frames played at "
                     "--to-fps: a speed change)")
        ->check(CLI::IsMember(std::vector<std::string>{std::string(tc::KeepName(tc::Keep::kInstant)),
                                                       std::string(tc::KeepName(tc::Keep::kFrames))}));
    convert->add_option("--anchor", options->anchor,
                        "with --keep frames: the timecode at --from-fps that keeps its label (default 00:00:00:00)");
    convert->add_flag("--lenient", options->lenient, kLenientHelp);

    CLI::App* formats = app.add_subcommand("formats", "List the display formats with an example each");
    formats->footer("\nExamples:\n  tavro formats\n");
    // Takes no options, so its callback needs the status alone.
    formats->callback([&status] { status = RunFormats(); });
}

} // namespace tavro::cli
