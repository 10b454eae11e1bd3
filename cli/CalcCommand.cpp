// calc: the interface's timecode arithmetic on the command line. Sums are
// evaluated and differences taken by the library; this file only splits a
// line into its two timecodes and chooses how to show the answer.
#include <optional>
#include <string>
#include <vector>

#include "Inputs.h"
#include "Quoting.h"
#include "TimeCommands.h"
#include "Timecode/Fields.h"
#include "Timecode/Footage.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Timecode.h"

namespace tavro::cli {

namespace tc = tavro::timecode;

namespace {

// Registers the calc subcommand and answers it with sums or differences of timecodes. The parser
// fills one CalcOptions and its callback hands that to RunCalc, which checks the options before
// the first input is read, so a bad one ends the run with a usage error and no answers. Both modes
// then go through AnswerEach with a function that appends one answer or fills in a refusal.
// Without --diff the input goes to evaluate as it stands; with it SplitPair cuts the line and the
// two terms are subtracted. Both finish in show, so an answer looks the same however it was
// reached.
struct CalcOptions {
    std::vector<std::string> inputs;
    std::string frameRate = "30";
    std::string dropFrameStyle = "frames";
    bool diff = false;
    bool frames = false;
    bool feet = false;
    bool samples = false;
    bool seconds = false;
    std::optional<std::string> gauge;
    int sampleRate = 48000;
    bool wrap24Hours = false;
    bool noNegative = false;
    bool lenient = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The two blank-separated words of a line, or false when it has another number of them.
bool SplitPair(std::string_view line, std::string_view& first, std::string_view& second) {
    // The words are views into `line`, so they are good no longer than it is. The search stops at
    // a third word, which is enough to know the line is no pair: "a b c d" is turned down without
    // looking at d.
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < line.size() && words.size() < 3;) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !IsBlank(line[end]))
            ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    // An empty or blank line has no words and fails here too. `first` and `second` are left
    // untouched on failure, so look at the result before using them.
    if (words.size() != 2)
        return false;
    first = words[0];
    second = words[1];
    return true;
}

int RunCalc(const CalcOptions& options) {
    const tc::Result<tc::FrameRate> rate = tc::FrameRate::Parse(options.frameRate);
    if (!rate)
        return UsageError("--fps: " + Describe(rate.error()));
    const tc::Result<tc::DropFrameStyle> style = tc::DropFrameStyleFromText(options.dropFrameStyle);
    if (!style)
        return UsageError("--drop-frame-style: " + Describe(style.error()));
    // The second value says whether negative answers are allowed, the reverse of the flag, hence
    // the negation: without --no-negative it is true.
    const tc::ArithmeticOptions arithmetic{options.wrap24Hours, !options.noNegative};
    const tc::TextOptions text{options.wrap24Hours, *style};
    const tc::Reading reading = options.lenient ? tc::Reading::kLenient : tc::Reading::kStrict;
    // Feet+frames terms are read with a gauge, or where the answer is feet+frames.
    std::optional<tc::FilmGauge> gauge;
    // --feet without --gauge still needs a film, so 35mm-4perf stands in. show relies on this
    // block, as it dereferences `gauge` under --feet. With neither option `gauge` stays empty and
    // evaluate passes none on.
    if (options.gauge || options.feet) {
        const tc::Result<tc::FilmGauge> named = tc::GaugeFromText(options.gauge.value_or("35mm-4perf"));
        if (!named)
            return UsageError("--gauge: " + Describe(named.error()));
        gauge = *named;
    }
    // Checked even when --samples is not asked for, so a zero or negative --rate is a usage error
    // in either mode.
    if (options.sampleRate <= 0)
        return UsageError("--rate: " + std::to_string(options.sampleRate) + " is not a positive sample rate");
    auto evaluate = [&](std::string_view expression, const tc::ArithmeticOptions& with) {
        return gauge ? tc::Evaluate(expression, *rate, with, reading, *gauge)
                     : tc::Evaluate(expression, *rate, with, reading);
    };
    // The four flags exclude each other in AddCalcCommand, so the order of the tests decides
    // nothing. Steps that can fail are checked before anything is appended, so a refused answer
    // leaves `output` as it was.
    auto show = [&](const tc::Timecode& answer, std::string& output, Refusal& refusal) {
        if (options.frames) {
            AppendNumber(output, answer.Frames());
        } else if (options.feet) {
            output += tc::ToString(tc::FootageOf(answer.Frames(), *gauge));
        } else if (options.samples) {
            const tc::Result<std::int64_t> first = answer.FirstSample(options.sampleRate);
            if (!first)
                return Refuse(first.error(), refusal);
            AppendNumber(output, *first);
        } else if (options.seconds) {
            const tc::Result<tc::Ratio> exact = tc::ExactSeconds(answer);
            if (!exact)
                return Refuse(exact.error(), refusal);
            output += tc::ToString(*exact);
        } else {
            output += answer.ToString(text);
        }
        return true;
    };

    if (!options.diff)
        return AnswerEach(options.inputs, [&](std::string_view input, std::string& output, Refusal& refusal) {
            const tc::Result<tc::Timecode> answer = evaluate(input, arithmetic);
            if (!answer)
                return Refuse(answer.error(), refusal);
            return show(*answer, output, refusal);
        });

    auto difference = [&](std::string_view fromText, std::string_view toText, std::string& output, Refusal& refusal) {
        // A term of footage is an expression of one term.
        const auto term = [&](std::string_view word) {
            return gauge ? evaluate(word, {}) : tc::Timecode::Parse(word, *rate, reading);
        };
        const tc::Result<tc::Timecode> from = term(fromText);
        if (!from)
            return Refuse(from.error(), refusal);
        const tc::Result<tc::Timecode> to = term(toText);
        if (!to)
            return Refuse(to.error(), refusal);
        // TO minus FROM, in that order: from 00:00:02:00 to 00:00:01:00 is minus one second, the
        // case that the last of kCalcExamples refuses.
        const tc::Result<tc::Timecode> difference = to->Minus(*from, arithmetic);
        if (!difference)
            return Refuse(difference.error(), refusal);
        return show(*difference, output, refusal);
    };
    // FROM and TO given as arguments are answered as one line of the two.
    std::vector<std::string> pairs;
    // Two arguments are joined to pass through the same SplitPair as a batch line, so a blank
    // inside one counts: "1 2" and "3" become "1 2 3", three words, and are refused. With no
    // argument, or a single "-", `pairs` stays empty, which is what sends AnswerEach to standard
    // input.
    if (options.inputs.size() == 2)
        pairs.push_back(options.inputs[0] + ' ' + options.inputs[1]);
    else if (!options.inputs.empty() && !(options.inputs.size() == 1 && options.inputs[0] == "-"))
        return UsageError("--diff takes two timecodes, FROM and TO, or none to read a pair from each line of stdin");
    return AnswerEach(pairs, [&](std::string_view line, std::string& output, Refusal& refusal) {
        std::string_view fromText;
        std::string_view toText;
        if (!SplitPair(line, fromText, toText)) {
            refusal.message = Quoted(line) + " is not two timecodes, FROM and TO, separated by blanks";
            return false;
        }
        return difference(fromText, toText, output, refusal);
    });
}

constexpr char kCalcFooter[] = R"(
An expression is timecodes and frame counts joined by "+" and "-", all at
--fps; the answer is a timecode at --fps, or with --frames its frame
count, with --feet its footage, with --samples its first sample at --rate,
with --seconds the exact time its frame starts (a ratio in lowest terms).
With --gauge, or --feet, terms are also feet+frames of that film (35mm-4perf
unless given): FEET+FF with no blank around the "+", so that "1+08" is one
foot and eight frames while "1 + 08" is nine frames.
With --diff the answer is the time from FROM to TO (TO - FROM); in batch
mode each line holds FROM and TO separated by blanks. --wrap-24h,
--no-negative, --frames and --drop-frame-style apply to every answer, sums
and differences alike. An answer beyond -(2^63 - 1) to 2^63 - 1 frames is
refused, as no reader takes it back.
)";

// The answers can be checked by hand. At 25 fps 250 frames are 10 s, so 01:10:00:00 becomes
// 01:09:50:00. At 29.97df the minute from 00:59:00 skips two labels, leaving 1800 - 2 = 1798
// frames. 90+08 in feet of 16 frames is 1448 frames, and a second at 24 makes 1472, or 92+00.
// Thirty frames at 30000/1001 last 1001/1000 s.
constexpr char kCalcExamples[] = R"(
Examples:
  tavro calc "01:00:00:00 + 00:10:00:00 - 250" --fps 25
                                                   01:09:50:00
  tavro calc "00:59:59;29 + 1" --fps 29.97df       01:00:00;00
  tavro calc "23:00:00:00 + 02:00:00:00" --wrap-24h
                                                   01:00:00:00
  tavro calc --diff "00:59:00;02" "01:00:00;00" --fps 29.97df --frames
                                                   1798
  printf "00:00:00:00 00:00:01:00\n" | tavro calc --diff --fps 25
                                                   00:00:01:00
  tavro calc "90+08 + 00:00:01:00" --fps 24 --feet
                                                   92+00
  tavro calc "00:00:01:00" --fps 29.97 --seconds   1001/1000
  tavro calc --diff 00:00:02:00 00:00:01:00 --no-negative
                                                   refused: before 00:00:00:00
)";

} // namespace

void AddCalcCommand(CLI::App& app, int& status) {
    // The option fields are bound by address and the callback runs after this function has
    // returned, so the options live in a shared_ptr that the callback holds by copy. `status` is
    // held by reference and must outlive the parse.
    auto options = std::make_shared<CalcOptions>();
    CLI::App* calc = app.add_subcommand("calc", "Add and subtract timecodes and frame counts, or take differences");
    calc->add_option("EXPRESSION", options->inputs,
                     "expressions (with --diff: FROM TO); none or \"-\" reads one per line from stdin");
    calc->add_option("--fps", options->frameRate,
                     "frames per second of every timecode: 25, 29.97df, 23.976, 24000/1001, ... (default 30)");
    calc->add_flag("--diff", options->diff, "the time from FROM to TO");
    CLI::Option* frames = calc->add_flag("--frames", options->frames, "show the answer as a frame count");
    CLI::Option* feet = calc->add_flag("--feet", options->feet, "show the answer as feet+frames of --gauge");
    CLI::Option* samples =
        calc->add_flag("--samples", options->samples, "show the answer as its first sample at --rate");
    CLI::Option* seconds =
        calc->add_flag("--seconds", options->seconds, "show the answer as its exact seconds, a ratio");
    // Each of the six pairs among the four flags is named once, which is enough for CLI11 to
    // refuse the two together in either order. A fifth way to show answers would need excluding
    // from these four and a branch in show.
    frames->excludes(feet)->excludes(samples)->excludes(seconds);
    feet->excludes(samples)->excludes(seconds);
    samples->excludes(seconds);
    calc->add_option("--gauge", options->gauge,
                     "read feet+frames terms of this film: 35mm-4perf (the default of --feet), 35mm-3perf, "
                     "35mm-2perf or 16mm");
    calc->add_option("--rate", options->sampleRate, "samples per second of --samples (default 48000)");
    calc->add_flag("--wrap-24h", options->wrap24Hours, "answers are brought into one day, 00:00:00:00 to 23:59:59:FF");
    calc->add_flag("--no-negative", options->noNegative, "refuse an answer before 00:00:00:00");
    calc->add_flag("--lenient", options->lenient, "read timecodes as the host's time display does (see below)");
    calc->add_option("--drop-frame-style", options->dropFrameStyle,
                     "drop-frame answers: frames writes HH:MM:SS;FF (default), all writes HH;MM;SS;FF")
        ->check(DropFrameStyles());
    calc->footer(std::string(kCalcFooter) + kReadingHelp + kCalcExamples);
    calc->callback([options, &status] { status = RunCalc(*options); });
}

} // namespace tavro::cli
