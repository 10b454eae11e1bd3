// tavro pulldown and tavro fields: the library's pulldown, fields, exact
// seconds and binary timecode, one answer a line.
#include "FrameCommands.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "Inputs.h"
#include "Quoting.h"
#include "Timecode/Fields.h"
#include "Timecode/Pulldown.h"

namespace tavro::cli {

using namespace timecode;

namespace {

// One instance is shared by the four pulldown subcommands. The anchors are optional so that
// RunPulldown can leave the defaults of PulldownSettings in place when they are not given.
struct PulldownOptions {
    std::vector<std::string> inputs;
    std::string fps = "29.97";
    std::string cadence = "2:3";
    std::optional<std::string> videoAnchor;
    std::optional<std::string> filmAnchor;
};

enum class PulldownQuestion { kFilm, kVideo, kRemove, kAdd };

// Checks the settings once, in the order rate, cadence, anchors, and reports the first bad one as
// a usage error before any input is read. The inputs then go through AnswerEach, with the question
// choosing both the rate they are parsed at and the form of the answer.
int RunPulldown(const PulldownOptions& options, PulldownQuestion question) {
    PulldownSettings settings;
    const Result<FrameRate> video = FrameRate::Parse(options.fps);
    if (!video)
        return UsageError("--fps: " + Describe(video.error()));
    settings.video = *video;
    const Result<Cadence> cadence = CadenceFromText(options.cadence);
    if (!cadence)
        return UsageError("--cadence: " + Describe(cadence.error()));
    settings.cadence = *cadence;
    // The film rate is four fifths of the video rate; the pulldown says which, and so reads the film anchor.
    const Result<Pulldown> plain = Pulldown::Make(settings);
    // The cadence has parsed and the anchors still have their defaults at this point, so a refusal
    // is reported against --fps.
    if (!plain)
        return UsageError("--fps: " + Describe(plain.error()));
    if (options.videoAnchor) {
        // Each anchor is parsed at the rate of its own side, video here and film below; the film
        // rate is known only once the plain pulldown exists.
        const Result<Timecode> anchor = Timecode::Parse(*options.videoAnchor, plain->VideoRate());
        if (!anchor)
            return UsageError("--video-anchor: " + Describe(anchor.error()));
        settings.videoAnchor = *anchor;
    }
    if (options.filmAnchor) {
        const Result<Timecode> anchor = Timecode::Parse(*options.filmAnchor, plain->FilmRate());
        if (!anchor)
            return UsageError("--film-anchor: " + Describe(anchor.error()));
        settings.filmAnchor = *anchor;
    }
    // Built again because the plain pulldown was made before the anchors were read into the
    // settings.
    const Pulldown pulldown = *Pulldown::Make(settings);
    // The film and add questions take film timecodes, while video and remove take video timecodes.
    // Parsing at the wrong side's rate would read the label as a different frame.
    const bool film = question == PulldownQuestion::kFilm || question == PulldownQuestion::kAdd;
    const FrameRate inputRate = film ? pulldown.FilmRate() : pulldown.VideoRate();
    return AnswerEach(options.inputs, [&](std::string_view input, std::string& output, Refusal& refusal) {
        const Result<Timecode> timecode = Timecode::Parse(input, inputRate);
        if (!timecode)
            return Refuse(timecode.error(), refusal);
        switch (question) {
        case PulldownQuestion::kFilm: {
            const Result<PulldownFilmFrame> frame = pulldown.FilmFrame(*timecode);
            if (!frame)
                return Refuse(frame.error(), refusal);
            // With the default settings film frame 00:00:00:01 is a B of three fields: it starts
            // in field 1 of video frame 00:00:00:01 and ends in field 1 of 00:00:00:02, and the
            // line gives the letter, then each video frame followed by its field number.
            output += frame->letter;
            output += ' ' + frame->firstVideo.ToString() + ' ' + std::to_string(frame->firstField) + ' ' +
                      frame->lastVideo.ToString() + ' ' + std::to_string(frame->lastField);
            return true;
        }
        case PulldownQuestion::kVideo: {
            const Result<PulldownVideoFrame> frame = pulldown.VideoFrame(*timecode);
            if (!frame)
                return Refuse(frame.error(), refusal);
            // With the default settings video frame 00:00:00:02 is BC, so the line pairs B with
            // film frame 00:00:00:01 and C with 00:00:00:02. A frame such as AA gives the same
            // letter and film frame twice.
            output += frame->firstLetter;
            output += ' ' + frame->firstField.ToString() + ' ';
            output += frame->secondLetter;
            output += ' ' + frame->secondField.ToString();
            return true;
        }
        case PulldownQuestion::kRemove:
        case PulldownQuestion::kAdd:
        // The default label shares the last two questions' branch, so the lambda returns a value
        // whichever way the switch goes.
        default: {
            // With the default settings, removing at video frame 00:00:00:02 (BC) gives film frame
            // 00:00:00:02, the C that starts there. Video frames 00:00:00:03 (CD) and 00:00:00:04
            // (DD) both remove to D, 00:00:00:03, and adding at that D gives the earlier of the
            // two.
            const Result<Timecode> point = question == PulldownQuestion::kRemove ? pulldown.FilmEditPoint(*timecode)
                                                                                 : pulldown.VideoEditPoint(*timecode);
            if (!point)
                return Refuse(point.error(), refusal);
            output += point->ToString();
            return true;
        }
        }
    });
}

// Attached to each of the four subcommands, so the text explains them together. It repeats the
// default rate's film counterpart and the default anchors, and has to change along with them.
constexpr char kPulldownFooter[] = R"(
Film at 23.976 fps (24 for --fps 30) spread over video at --fps, four film
frames A B C D to five video frames, counted from the video frame
--video-anchor whose first field starts the A frame --film-anchor (both
00:00:00:00 unless given). 2:3 gives A B C D 2, 3, 2 and 3 fields (video
frames AA BB BC CD DD), 2:3:3:2 gives 2, 3, 3 and 2 (AA BB BC CC DD).
  film    the film frame's letter, and the video frame and field (1 or 2)
          of its first and of its last field
  video   the letter and film frame of the video frame's first field, then
          of its second
  remove  the film edit point of a video edit point: the film frame in the
          video frame's first field, or where the frame's two fields hold
          two film frames, the one that starts in it (BC goes to C, CD to D)
  add     the video edit point of a film edit point, the first video frame
          whose edit point removes to it
Example: tavro pulldown remove 01:00:00;02 --fps 29.97df --video-anchor 01:00:00;00 --film-anchor 01:00:00:00
Exit status: 0 every timecode answered; 1 a timecode refused; 2 usage error;
3 reading or writing failed.)";

// The two directions use different options: with fromBinary set, RunFields does not look at
// wrap24Hours or colourFrame.
struct FieldsOptions {
    std::vector<std::string> inputs;
    std::string fps = "30";
    bool wrap24Hours = false;
    bool fromBinary = false;
    bool colourFrame = false;
};

// "0x44030201" or "44030201": one to eight hexadecimal digits.
std::optional<std::uint32_t> BinaryWord(std::string_view text) {
    // std::from_chars takes no "0x" prefix in base 16; it would read the 0 and stop at the x.
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The length test runs on what is left after the prefix, so "0x" alone is refused, and so are
    // nine digits such as 000000001, whose value would fit. A sign or a trailing character is
    // refused too, as from_chars does not take a minus for an unsigned type.
    if (text.empty() || text.size() > 8 || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Writes eight upper-case digits behind a lower-case "0x", padding on the left: 0x4a gives two
// digits, so six zeros go in front and the result is 0x0000004A.
std::string Hex(std::uint32_t value) {
    // Eight digits hold the largest 32-bit value, FFFFFFFF, so to_chars cannot run out of room.
    char digits[8];
    std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value, 16);
    std::string text = "0x" + std::string(8 - static_cast<std::size_t>(written.ptr - digits), '0');
    text.append(digits, written.ptr);
    for (char& c : text)
        c = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    text[1] = 'x';
    return text;
}

// Parses the rate once for the run, then answers each input in one of two directions: a binary
// word to its label, or a timecode to its fields, exact seconds and binary word.
int RunFields(const FieldsOptions& options) {
    const Result<FrameRate> rate = FrameRate::Parse(options.fps);
    if (!rate)
        return UsageError("--fps: " + Describe(rate.error()));
    return AnswerEach(options.inputs, [&](std::string_view input, std::string& output, Refusal& refusal) {
        if (options.fromBinary) {
            const std::optional<std::uint32_t> word = BinaryWord(input);
            if (!word) {
                // This refusal is written by hand because BinaryWord gives no error to describe.
                // It leaves unusableSetting false, so the run goes on with the next input.
                refusal.message = Quoted(input) + " is not a 32-bit word in hexadecimal, such as 0x44030201";
                return false;
            }
            const Result<SmpteBinary> read = FromSmpteBinary(*word, *rate);
            if (!read)
                return Refuse(read.error(), refusal);
            output += read->timecode.ToString();
            if (read->colourFrame)
                output += " colour-frame";
            return true;
        }
        const Result<Timecode> timecode = Timecode::Parse(input, *rate);
        if (!timecode)
            return Refuse(timecode.error(), refusal);
        const Result<Ratio> seconds = ExactSeconds(*timecode);
        if (!seconds)
            return Refuse(seconds.error(), refusal);
        // A failure here does not refuse the input, unlike one in the exact seconds above; the
        // result is tested when the line is put together. The wrap option goes to Fields alone, so
        // the exact seconds and the binary word are worked out from the timecode as it was parsed.
        const Result<std::uint32_t> binary = ToSmpteBinary(*timecode, options.colourFrame);
        const TimecodeFields fields = Fields(*timecode, options.wrap24Hours);
        // The std::string around the sign makes the following + join text, as two string literals
        // cannot be added. The numbers carry no leading zeros, so five minutes reads minutes=5.
        output += std::string(fields.negative ? "negative " : "") + "hours=" + std::to_string(fields.hours) +
                  " minutes=" + std::to_string(fields.minutes) + " seconds=" + std::to_string(fields.seconds) +
                  " frames=" + std::to_string(fields.frames) + " exact-seconds=" + ToString(*seconds);
        // Above 60 fps binary timecode has no frame numbers to hold the label: it is left out.
        if (binary)
            output += " binary=" + Hex(*binary);
        return true;
    });
}

constexpr char kFieldsFooter[] = R"(
Each timecode as its fields, the exact time its frame starts in seconds (a
ratio in lowest terms), and SMPTE 12M binary timecode as FFmpeg's
av_timecode_get_smpte writes it (BCD digits, bit 30 drop-frame, bit 31 the
colour-frame flag with --colour-frame; the label of the day; above 30 fps
the field bit holds the odd frame of a pair; none above 60 fps).
With --from-binary the inputs are binary timecode read back to a label.
Examples: tavro fields 01:00:00;00 --fps 29.97df
          tavro fields --from-binary 0x44030201 --fps 29.97df
Exit status: 0 every input answered; 1 an input refused; 2 usage error;
3 reading or writing failed.)";

} // namespace

// The options live in a shared_ptr that the callbacks capture by value, because CLI11 fills them
// and runs the callbacks during parsing, after this function has returned. status is held by
// reference and must outlive that parse.
void AddPulldownCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<PulldownOptions>();
    CLI::App* pulldown = app.add_subcommand("pulldown", "Film frames and video frames through 2:3 or 2:3:3:2");
    // Exactly one question has to be named. That also lets the four subcommands bind their options
    // to the same PulldownOptions, since a single one of them is used in a run.
    pulldown->require_subcommand(1);
    static const struct {
        const char* name;
        const char* description;
        PulldownQuestion question;
    } kQuestions[] = {
        {"film", "The video fields that carry each film frame", PulldownQuestion::kFilm},
        {"video", "The film frame in each field of each video frame", PulldownQuestion::kVideo},
        {"remove", "The film edit point of each video edit point", PulldownQuestion::kRemove},
        {"add", "The video edit point of each film edit point", PulldownQuestion::kAdd},
    };
    for (const auto& question : kQuestions) {
        CLI::App* command = pulldown->add_subcommand(question.name, question.description);
        command->add_option("TIMECODE", options->inputs, "timecodes; none or \"-\" reads one per line from stdin");
        command->add_option("--fps", options->fps, "the video rate: 29.97 (the default), 29.97df or 30");
        command->add_option("--cadence", options->cadence, "2:3 (the default) or 2:3:3:2");
        command->add_option("--video-anchor", options->videoAnchor, "a video frame that starts an A frame");
        command->add_option("--film-anchor", options->filmAnchor, "that A frame, at the film rate");
        command->footer(kPulldownFooter);
        // The question is captured by value, so each subcommand's callback keeps its own.
        const PulldownQuestion asked = question.question;
        command->callback([options, &status, asked] { status = RunPulldown(*options, asked); });
    }
}

// Follows the same scheme as AddPulldownCommand: shared options that outlive this call, and a
// status reference that must stay valid until parsing is done.
void AddFieldsCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<FieldsOptions>();
    CLI::App* fields = app.add_subcommand("fields", "The fields, exact seconds and SMPTE binary timecode of timecodes");
    fields->add_option("TIMECODE", options->inputs, "timecodes; none or \"-\" reads one per line from stdin");
    fields->add_option("--fps", options->fps, "frames per second: 25, 29.97df, ... (default 30)");
    fields->add_flag("--wrap-24h", options->wrap24Hours, "the fields of the label in the day");
    fields->add_flag("--from-binary", options->fromBinary, "read binary timecode (hexadecimal) to its label");
    // Both spellings set the one flag.
    fields->add_flag("--colour-frame,--color-frame", options->colourFrame, "set the colour-frame flag of binary");
    fields->footer(kFieldsFooter);
    fields->callback([options, &status] { status = RunFields(*options); });
}

} // namespace tavro::cli
