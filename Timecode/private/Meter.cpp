// The musical options read from text. Counts are read as digit runs in 64
// bits and must fit a positive int, the type of Meter's fields.
#include <climits>
#include <optional>
#include <string>

#include "Timecode/Display.h"
#include "Timecode/private/Errors.h"
#include "Timecode/private/Scan.h"

namespace tavro::timecode {

namespace {

using detail::MakeError;
using detail::Quote;

// A whole number from 1 to INT_MAX, blanks around it allowed.
std::optional<int> ReadCount(std::string_view text) {
    text = detail::TrimBlanks(text);
    // IsAllDigits also refuses an empty text, a sign and a point, so the digit run below takes in
    // the whole text and needs no check of where it stopped.
    if (!detail::IsAllDigits(text))
        return std::nullopt;
    std::size_t at = 0;
    const detail::DigitRun run = detail::ReadDigitRun(text, at);
    // The overflow flag has to be tested too, since a wrapped value could land back in range. Up
    // to INT_MAX the cast below is exact: 2147483647 passes, 2147483648 does not.
    if (run.overflow || run.value == 0 || run.value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(run.value);
}

} // namespace

Result<Meter> ReadMeter(Display display, std::optional<double> tempo, std::string_view meter, std::string_view ticks) {
    Meter read;
    const std::size_t slash = meter.find('/');
    // Without a slash, substr(0, npos) is the whole text, so "4" gives a count here but no beat
    // unit, and is refused. In "6/8/4" the second part is "8/4", which is not all digits.
    const std::optional<int> beatsPerBar = ReadCount(meter.substr(0, slash));
    const std::optional<int> beatUnit =
        slash == std::string_view::npos ? std::nullopt : ReadCount(meter.substr(slash + 1));
    if (!beatsPerBar || !beatUnit)
        return MakeError(ErrorCode::kBadMeter,
                         "meter " + Quote(meter) + " is not a time signature: beats per bar and beat unit, " +
                             "1 to 2147483647, such as 4/4 or 6/8",
                         meter);
    read.beatsPerBar = *beatsPerBar;
    read.beatUnit = *beatUnit;
    if (detail::TrimBlanks(ticks) == "decimal") {
        // Counts start at 1, so -1 cannot be mistaken for one.
        read.ticksPerBeat = -1;
    } else if (const std::optional<int> count = ReadCount(ticks)) {
        read.ticksPerBeat = *count;
    } else {
        return MakeError(ErrorCode::kBadMeter,
                         "ticks " + Quote(ticks) +
                             " is not a number of ticks per beat: give 1 to 2147483647, or decimal for thousandths",
                         ticks);
    }
    // A display that is not musical may go without a tempo; read.tempo then keeps its initial
    // value.
    if (tempo) {
        read.tempo = *tempo;
    } else if (IsMusical(display)) {
        const std::string name(DisplayName(display));
        return MakeError(ErrorCode::kBadMeter,
                         "the " + name + " display needs a tempo: quarter notes per minute, such as 120", name);
    }
    return read;
}

} // namespace tavro::timecode
