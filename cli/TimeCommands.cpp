// The time subcommands: a thin layer over the library's conversions. The
// only arithmetic of its own is the sign of parsed text: the library reads
// "-" as a field separator, and here a leading "-" negates the position.
#include "TimeCommands.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "FormatNames.h"
#include "Inputs.h"
#include "Quoting.h"
#include "Utf8.h"
#include "Utility/TimeConversionUtils.h"

namespace tavro::cli {

using namespace utility;

namespace {

struct TimeOptions {
    std::vector<std::string> inputs;
    std::string format = "smpte";
    std::string to = "decimal";
    int sampleRate = 48000;
    int frameRate = 30;
    std::optional<double> tempo;
    std::string meter = "4/4";
    std::string ticks = "100";
    double offsetMs = 0.0;
    bool duration = false;
};

// Options resolved and checked once, before any input is read.
struct Settings {
    TimecodeFormat from;
    TimecodeFormat to;
    int sampleRate;
    int frameRate;
    BeatInfo beats;
    bool duration;
};

constexpr char kRateHelp[] = "samples per second (default 48000)";

void AddRateOptions(CLI::App& command, TimeOptions& options) {
    command.add_option("--rate", options.sampleRate, kRateHelp);
    command.add_option("--fps", options.frameRate, "nominal frames per second: 30 also for 29.97 (default 30)");
    command.add_option("--tempo", options.tempo, "quarter notes per minute, for beats and bars-beats");
    command.add_option("--meter", options.meter, "beats per bar / beat unit, for bars-beats (default 4/4)");
    command.add_option("--ticks", options.ticks,
                       "ticks per beat for bars-beats, or \"decimal\" for a decimal beat fraction (default 100)");
    command.add_option("--offset-ms", options.offsetMs, "where bar 1 begins, in milliseconds (default 0)");
    command.add_flag("--duration", options.duration, "bars-beats text is a length, counted from 0:0");
}

template <class Number>
bool ReadWhole(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<std::string> ResolveFormat(const std::string& text, TimecodeFormat& format) {
    const auto found = FormatFromText(text);
    if (!found)
        return "unknown format '" + text + "' (see 'tavro formats')";
    format = *found;
    return std::nullopt;
}

// Checks the options that the chosen formats use; returns the problem, if any.
std::optional<std::string> Resolve(const TimeOptions& options, const std::string& from, const std::string& to,
                                   Settings& settings) {
    if (auto problem = ResolveFormat(from, settings.from))
        return problem;
    if (auto problem = ResolveFormat(to, settings.to))
        return problem;
    if (options.sampleRate <= 0)
        return "--rate must be a positive number of samples per second, not " + std::to_string(options.sampleRate);
    if (options.frameRate <= 0)
        return "--fps must be a positive number of frames per second, not " + std::to_string(options.frameRate);
    settings.sampleRate = options.sampleRate;
    settings.frameRate = options.frameRate;
    settings.duration = options.duration;
    settings.beats = BeatInfo{100, 120.0, 4, 4, 0.0};
    if (!IsMusicalFormat(settings.from) && !IsMusicalFormat(settings.to))
        return std::nullopt;

    if (!options.tempo)
        return "--tempo is needed for the " + FormatLabel(IsMusicalFormat(settings.from) ? settings.from : settings.to) +
               " format";
    if (!std::isfinite(*options.tempo) || *options.tempo <= 0)
        return "--tempo must be a positive number of quarter notes per minute";
    settings.beats.dTempo = *options.tempo;
    const std::size_t slash = options.meter.find('/');
    int perBar = 0;
    int unit = 0;
    if (slash == std::string::npos || !ReadWhole(std::string_view(options.meter).substr(0, slash), perBar) ||
        !ReadWhole(std::string_view(options.meter).substr(slash + 1), unit) || perBar <= 0 || unit <= 0)
        return "--meter must be beats per bar and beat unit, such as 4/4 or 6/8, not '" + options.meter + "'";
    settings.beats.iBeatsPerBar = perBar;
    settings.beats.iBeatUnit = unit;
    int ticks = -1;
    if (options.ticks != "decimal" && (!ReadWhole(std::string_view(options.ticks), ticks) || ticks <= 0))
        return "--ticks must be a positive whole number or \"decimal\", not '" + options.ticks + "'";
    settings.beats.iTicksPerBeat = ticks;
    if (!std::isfinite(options.offsetMs))
        return "--offset-ms must be a finite number of milliseconds";
    settings.beats.dOffsetMs = options.offsetMs;
    return std::nullopt;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool FormatPosition(const Settings& s, std::int64_t position, TimecodeFormat format, WideString& text,
                    std::string& output, std::string& error) {
    if (!ConvertSamplesToTimecode(text, position, s.sampleRate, format, s.frameRate, &s.beats, s.duration)) {
        error = "cannot show position " + std::to_string(position) + " as " + FormatLabel(format);
        return false;
    }
    AppendUtf8(output, text);
    return true;
}

bool ParseText(const Settings& s, std::string_view input, WideString& wide, std::int64_t& position,
               std::string& error) {
    std::string_view text = Trim(input);
    if (text.find_first_of("0123456789") == std::string_view::npos) {
        error = "no number in " + Quoted(input);
        return false;
    }
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    AssignUtf16(wide, text);
    BeatInfo beats = s.beats;
    ConvertTimecodeToSamples(position, wide, s.from, s.sampleRate, s.frameRate, &beats, s.duration);
    if (negative)
        position = position == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                                        : -position;
    return true;
}

bool AnswerFormat(const Settings& s, WideString& text, std::string_view input, std::string& output,
                  std::string& error) {
    std::int64_t position = 0;
    if (!ReadWhole(Trim(input), position)) {
        error = Quoted(input) + " is not a sample position (a whole number of samples)";
        return false;
    }
    return FormatPosition(s, position, s.from, text, output, error);
}

bool AnswerParse(const Settings& s, WideString& text, std::string_view input, std::string& output,
                 std::string& error) {
    std::int64_t position = 0;
    if (!ParseText(s, input, text, position, error))
        return false;
    char digits[24];
    output.append(digits, std::to_chars(digits, digits + sizeof digits, position).ptr);
    return true;
}

bool AnswerConvert(const Settings& s, WideString& text, std::string_view input, std::string& output,
                   std::string& error) {
    std::int64_t position = 0;
    return ParseText(s, input, text, position, error) && FormatPosition(s, position, s.to, text, output, error);
}

using AnswerWithSettings = bool (*)(const Settings&, WideString&, std::string_view, std::string&, std::string&);

// Resolves the options once (text is read in --format or --from and shown
// in shownIn), then answers each input with them. The wide string is reused
// across inputs, so that batch mode allocates nothing per line.
int Run(const TimeOptions& options, const std::string& shownIn, AnswerWithSettings answer) {
    Settings settings;
    if (auto problem = Resolve(options, options.format, shownIn, settings))
        return UsageError(*problem);
    WideString text;
    return AnswerEach(options.inputs, [&](std::string_view input, std::string& output, std::string& error) {
        return answer(settings, text, input, output, error);
    });
}

int RunFormat(const TimeOptions& options) { return Run(options, options.format, AnswerFormat); }
int RunParse(const TimeOptions& options) { return Run(options, options.format, AnswerParse); }
int RunConvert(const TimeOptions& options) { return Run(options, options.to, AnswerConvert); }

int RunFormats() {
    // 1 hour, 2 minutes, 3 seconds and 4 frames at 30 frames per second.
    constexpr std::int64_t kExamplePosition = 178710400;
    const BeatInfo beats{100, 120.0, 4, 4, 0.0};
    std::printf("%-3s %-17s %-64s %s\n", "#", "name", "shows", "example: 178710400 samples at 48 kHz, 30 fps");
    for (const FormatName& entry : AllFormats()) {
        WideString text;
        ConvertSamplesToTimecode(text, kExamplePosition, 48000, entry.mFormat, 30, &beats, false);
        std::string example;
        AppendUtf8(example, text);
        std::printf("%-3d %-17s %-64s %s\n", static_cast<int>(entry.mFormat), entry.mName ? entry.mName : "-",
                    entry.mShows, example.c_str());
    }
    std::printf("\nbeats and bars-beats examples at --tempo 120, --meter 4/4, --ticks 100.\n");
    return 0;
}

constexpr char kFormatExamples[] = R"(
Examples:
  tavro format 178710400 --format smpte            01:02:03:04
  tavro format 2882880 --format smpte-drop         00;01;00;02
  tavro format 12345 --format ms                   257.2
  tavro format 300345 --format bars-beats --tempo 120
                                                   4:1.51
  seq 0 48000 480000 | tavro format --format decimal
)";

constexpr char kParseExamples[] = R"(
A leading "-" makes the position negative. (The library itself reads "-"
only as a field separator, as hosts expect; this command adds the sign.)
Text that holds no digit is an error.

Examples:
  tavro parse 01:02:03:04                          178710400
  tavro parse "00:01:00;00" --format smpte-drop    2882880
  tavro parse -- -00:00:01:00                      -48000
  tavro parse "2:1.50" --format bars-beats --tempo 120
                                                   108000
)";

constexpr char kConvertExamples[] = R"(
Parses each text in the --from format, then shows the position in the --to
format. A leading "-" makes the position negative.

Examples:
  tavro convert 01:00:00:00 --from smpte --to smpte-drop
                                                   01;00;00;00
  tavro convert "01:00:00;00" --from smpte-drop --to decimal
                                                      59:59.996
  (drop-frame hour 1 is 3.6 ms short of a clock hour)
)";

} // namespace

void AddTimeCommands(CLI::App& ioApp, int& outStatus) {
    auto options = std::make_shared<TimeOptions>();
    // The three conversions share their inputs and rate options.
    auto addConversion = [&](const char* name, const char* description, const char* inputs, const char* inputsHelp,
                             const char* footer, int (*run)(const TimeOptions&)) {
        CLI::App* command = ioApp.add_subcommand(name, description);
        command->add_option(inputs, options->inputs, inputsHelp);
        AddRateOptions(*command, *options);
        command->footer(footer);
        command->callback([options, run, &outStatus] { outStatus = run(*options); });
        return command;
    };

    constexpr char kTextsHelp[] = "display texts; none or \"-\" reads one per line from stdin";
    addConversion("format", "Show sample positions as display text", "POSITION",
                  "sample positions; none or \"-\" reads one per line from stdin", kFormatExamples, RunFormat)
        ->add_option("--format,-f", options->format, "display format, by name or number 0-14 (default smpte)");
    addConversion("parse", "Read display text back into sample positions", "TEXT", kTextsHelp, kParseExamples, RunParse)
        ->add_option("--format,-f", options->format, "format of the text, by name or number 0-14 (default smpte)");
    CLI::App* convert = addConversion("convert", "Read display text and show it in another format", "TEXT", kTextsHelp,
                                      kConvertExamples, RunConvert);
    convert->add_option("--from", options->format, "format of the text (default smpte)");
    convert->add_option("--to", options->to, "format to show (default decimal)");

    CLI::App* formats = ioApp.add_subcommand("formats", "List the fifteen display formats with an example each");
    formats->callback([&outStatus] { outStatus = RunFormats(); });
}

} // namespace tavro::cli
