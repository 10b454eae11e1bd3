// The shared table of cases, answered by the general interface.
#include <charconv>
#include <string>

#include "Cases.h"
#include "Timecode/Convert.h"
#include "Timecode/Display.h"
#include "Timecode/MediaHandlers.h"
#include "Timecode/Notes.h"
#include "Timecode/Timecode.h"

namespace {

namespace tc = tavro::timecode;
using conformance::Case;

// Either half of an answer: the text, or "!" and the refusal's code.
struct Answer {
    std::string text;
    // Filled only by a refusal, so a case that expects a piece of message must also expect a
    // refusal.
    std::string message;
};

// Builds the same "!" and code form as Case::expect, so one string comparison checks answers and
// refusals alike.
Answer Refusal(const tc::Error& error) { return {"!" + std::string(tc::ErrorCodeName(error.code)), error.message}; }

// True means failure, with the refusal already written to answer; on success answer is left
// untouched. In Failed(a, answer) || Failed(b, answer) the short circuit therefore keeps the first
// refusal.
template <class T>
bool Failed(const tc::Result<T>& result, Answer& answer) {
    if (!result)
        answer = Refusal(result.error());
    return !result;
}

// The whole text must be consumed: "12x" stops early and is reported, as are a leading space or
// "+". The failure is non-fatal and the caller goes on with what was read, 12 for "12x" or 0 when
// there are no digits.
std::int64_t Whole(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "not a whole number: " << text;
    return value;
}

// The settings of one side of a conversion (prefix "from-" or "to-"), or of format and parse ("").
tc::Result<tc::DisplayFormat> DisplayOf(const Case& c, const std::string& formatName, const std::string& side) {
    // Only the target side of a conversion defaults to decimal; the source side, format and parse
    // default to smpte.
    const tc::Result<tc::Display> display =
        tc::DisplayFromText(c.Value(formatName, side == "to-" ? "decimal" : "smpte"));
    if (!display)
        return display.error();
    // The setting of the side wins over the shared one, and that over 30. With "from-fps=25
    // fps=24" the source runs at 25 and the target at 24. The sample rate below is looked up in
    // the same way.
    const tc::Result<tc::FrameRate> rate = tc::FrameRate::Parse(c.Value(side + "fps", c.Value("fps", "30")));
    if (!rate)
        return rate.error();
    std::optional<double> tempo;
    // Without the setting tempo stays empty, which lets ReadMeter tell a missing tempo from a
    // given one. The setting needs a number, as std::stod throws on an empty text.
    if (c.Has("tempo"))
        tempo = std::stod(c.Value("tempo", ""));
    const tc::Result<tc::Meter> meter =
        tc::ReadMeter(*display, tempo, c.Value("meter", "4/4"), c.Value("ticks", "100"));
    if (!meter)
        return meter.error();
    const tc::Result<tc::DropFrameStyle> style = tc::DropFrameStyleFromText(c.Value("drop-frame-style", "frames"));
    if (!style)
        return style.error();
    // Reached only once display, frame rate, meter and drop-frame style have been read, in that
    // order. The order decides which code a case with several bad settings gets; Make can still
    // refuse the combination.
    tc::DisplaySettings settings;
    settings.display = *display;
    settings.dropFrameStyle = *style;
    settings.plainNumbers = c.Has("plain");
    settings.sampleRate = static_cast<int>(Whole(c.Value(side + "rate", c.Value("rate", "48000"))));
    settings.frameRate = *rate;
    settings.meter = *meter;
    // Has to follow the assignment of the whole meter, which would otherwise overwrite the offset.
    settings.meter.offsetMs = std::stod(c.Value("offset-ms", "0"));
    settings.duration = c.Has("duration");
    settings.wrap24Hours = c.Has("wrap-24h");
    settings.decimals = static_cast<int>(Whole(c.Value("decimals", "3")));
    return tc::DisplayFormat::Make(settings);
}

tc::Reading ReadingOf(const Case& c) { return c.Has("lenient") ? tc::Reading::kLenient : tc::Reading::kStrict; }

// Reads "frames@rate": "30@25" is frame 30 at rate 25. The rate is parsed first, so a bad rate is
// returned before the frame count is looked at.
tc::Result<tc::Timecode> TimecodeValue(std::string_view text) {
    const std::size_t at = text.find('@');
    const tc::Result<tc::FrameRate> rate = tc::FrameRate::Parse(text.substr(at + 1));
    if (!rate)
        return rate.error();
    return tc::Timecode(Whole(text.substr(0, at)), *rate);
}

// Answers calc and diff. The input of calc is one expression handed to Evaluate; that of diff is
// two timecodes, and the answer is the second minus the first.
Answer Calc(const Case& c) {
    Answer answer;
    const tc::Result<tc::FrameRate> rate = tc::FrameRate::Parse(c.Value("fps", "30"));
    if (Failed(rate, answer))
        return answer;
    const tc::Result<tc::DropFrameStyle> style = tc::DropFrameStyleFromText(c.Value("drop-frame-style", "frames"));
    if (Failed(style, answer))
        return answer;
    const tc::ArithmeticOptions options{c.Has("wrap-24h"), !c.Has("no-negative")};
    // A starting value only: both branches below assign result or return before it is read.
    tc::Result<tc::Timecode> result = tc::Timecode();
    if (c.op == "calc") {
        result = tc::Evaluate(c.input, *rate, options, ReadingOf(c));
    } else {
        // The first space divides the two timecodes, so the first of them cannot contain a space.
        const std::size_t space = c.input.find(' ');
        const tc::Result<tc::Timecode> from = tc::Timecode::Parse(c.input.substr(0, space), *rate, ReadingOf(c));
        const tc::Result<tc::Timecode> to = tc::Timecode::Parse(c.input.substr(space + 1), *rate, ReadingOf(c));
        if (Failed(from, answer) || Failed(to, answer))
            return answer;
        result = to->Minus(*from, options);
    }
    if (Failed(result, answer))
        return answer;
    answer.text = c.Has("frames") ? std::to_string(result->Frames()) : result->ToString({c.Has("wrap-24h"), *style});
    return answer;
}

// Answers compare, identical and plus, each on two "frames@rate" values divided by the first
// space. The values carry their own rates, so no fps setting is read here.
Answer Compare(const Case& c) {
    Answer answer;
    const std::size_t space = c.input.find(' ');
    const tc::Result<tc::Timecode> a = TimecodeValue(c.input.substr(0, space));
    const tc::Result<tc::Timecode> b = TimecodeValue(c.input.substr(space + 1));
    if (Failed(a, answer) || Failed(b, answer))
        return answer;
    if (c.op == "identical") {
        answer.text = a->Identical(*b) ? "yes" : "no";
        return answer;
    }
    if (c.op == "plus") {
        const tc::Result<tc::Timecode> sum = a->Plus(*b);
        if (!Failed(sum, answer))
            answer.text = sum->ToString();
        return answer;
    }
    answer.text = *a < *b ? "<" : *a == *b ? "=" : ">";
    // Order and equality agree, and equal values hash alike.
    EXPECT_EQ(*a == *b, !(*a < *b) && !(*b < *a)) << conformance::Describe(c);
    // Hashed containers rely on equal keys having equal hashes. Unequal values may share a hash,
    // so nothing is checked for them.
    if (*a == *b) {
        EXPECT_EQ(a->Hash(), b->Hash()) << conformance::Describe(c);
    }
    return answer;
}

// Chooses the call by op and returns either its text or its refusal. An op that is not listed
// fails the test and gives an empty answer.
Answer AnswerOf(const Case& c) {
    Answer answer;
    if (c.op == "format" || c.op == "parse") {
        const tc::Result<tc::DisplayFormat> format = DisplayOf(c, "format", "");
        if (Failed(format, answer))
            return answer;
        if (c.op == "format") {
            const tc::Result<std::string> text = format->Format(Whole(c.input));
            if (!Failed(text, answer))
                answer.text = *text;
        } else {
            const tc::Result<std::int64_t> position = format->Parse(c.input, ReadingOf(c));
            if (!Failed(position, answer))
                answer.text = std::to_string(*position);
        }
    } else if (c.op == "convert") {
        // Both sides are built before either is checked; if both are bad, the refusal of the
        // source side is the one reported.
        const tc::Result<tc::DisplayFormat> from = DisplayOf(c, "from", "from-");
        const tc::Result<tc::DisplayFormat> to = DisplayOf(c, "to", "to-");
        if (Failed(from, answer) || Failed(to, answer))
            return answer;
        tc::ConvertOptions options;
        options.reading = ReadingOf(c);
        // Options are touched only when the case names a rounding, so the default of
        // ConvertOptions is exercised by the other cases.
        if (c.Has("rounding")) {
            const tc::Result<tc::Rounding> rounding = tc::RoundingFromText(c.Value("rounding", ""));
            if (Failed(rounding, answer))
                return answer;
            options.rounding = *rounding;
        }
        const tc::Result<std::string> text = tc::Convert(c.input, *from, *to, options);
        if (!Failed(text, answer))
            answer.text = *text;
    } else if (c.op == "calc" || c.op == "diff") {
        return Calc(c);
    } else if (c.op == "compare" || c.op == "identical" || c.op == "plus") {
        return Compare(c);
    } else if (c.op == "note") {
        const tc::Result<std::string> name = tc::NoteName(std::stod(c.input), {c.Has("flats"), c.Has("ascii")});
        if (!Failed(name, answer))
            answer.text = *name;
    } else if (c.op == "handler") {
        const tc::Result<std::string> translated = tc::TranslateMediaHandler(c.input);
        if (!Failed(translated, answer))
            answer.text = *translated;
    } else if (c.op == "rate") {
        const tc::Result<tc::FrameRate> rate = tc::FrameRate::Parse(c.input);
        if (!Failed(rate, answer))
            answer.text = rate->ToString();
    } else {
        ADD_FAILURE() << conformance::Describe(c) << ": no such op";
    }
    return answer;
}

TEST(Conformance, TheInterfaceAnswersEveryCase) {
    const std::vector<Case> cases = conformance::ReadCases();
    // Without this check a table with no cases would pass, as the loop would have nothing to
    // compare.
    EXPECT_FALSE(cases.empty());
    for (const Case& c : cases) {
        const Answer answer = AnswerOf(c);
        // Failures are non-fatal, so one run reports each case that differs. The message is
        // compared only as a fragment, which leaves the rest of its wording free.
        EXPECT_EQ(answer.text, c.expect) << conformance::Describe(c) << "\nmessage: " << answer.message;
        if (!c.message.empty()) {
            EXPECT_NE(answer.message.find(c.message), std::string::npos)
                << conformance::Describe(c) << "\nmessage: " << answer.message << "\nlacks: " << c.message;
        }
    }
}

} // namespace
