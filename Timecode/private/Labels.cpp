// Fields of labels are checked before they are combined: minutes and seconds
// below 60, frames below the nominal rate, so the count is at most
// hours × labels per hour plus one hour; hours of up to 18 digits times at
// most 3.6 × 10^9 labels an hour stay far inside 128 bits.
#include "Timecode/private/Labels.h"

#include "Timecode/private/Errors.h"
#include "Timecode/private/Scan.h"

namespace tavro::timecode::detail {

namespace {

// Digits in a field beyond which it cannot be part of a 64-bit position.
constexpr std::size_t kLongestField = 18;

// The value must not be negative. Digits are produced from the last to the first and then copied
// in reverse; the do-while gives zero its one digit, and 40 characters hold the 39 digits of the
// largest 128-bit value.
void AppendNumber(std::string& out, Int128 value, int width) {
    char digits[40];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    for (int pad = length; pad < width; ++pad)
        out += '0';
    while (length > 0)
        out += digits[--length];
}

// perHour and perTenMinutes count the labels that exist, after dropping, while perMinute and
// perSecond are the full counts before it. Mixing the two kinds shifts labels by the dropped
// numbers.
struct DropFrameShape {
    Int128 perHour, perTenMinutes;
    std::uint64_t perMinute, perSecond, dropped;
};

// The figures are those of nominal 30, scaled by unit. Ten minutes hold 10 × 1800 - 9 × 2 = 17982
// labels, and an hour six times that, 107892. At nominal 60 unit is 2, so a minute drops 4
// numbers. The rate must be a multiple of 30, or the division truncates.
DropFrameShape ShapeOf(int nominal) {
    const std::uint64_t unit = static_cast<std::uint64_t>(nominal / 30);
    return {Int128{107892} * unit, Int128{17982} * unit, 1800 * unit, 30 * unit, 2 * unit};
}

std::string Number(std::uint64_t value) { return std::to_string(value); }

// Hosts and people write any of these between the fields of a label.
bool IsLabelSeparator(char c) { return c == ':' || c == ';' || c == ',' || c == '.'; }

} // namespace

// Frames must be a magnitude, not a signed count: a negative remainder cast to unsigned would give
// a huge field. Hours are not wrapped here; a caller wanting a 24-hour day reduces the count by
// LabelsPerDay first.
LabelFields SplitLabel(Int128 frames, int nominal, bool dropFrame) {
    const auto fps = static_cast<std::uint64_t>(nominal);
    if (!dropFrame) {
        const Int128 seconds = frames / fps;
        return {seconds / 3600, static_cast<std::uint64_t>(seconds / 60 % 60), static_cast<std::uint64_t>(seconds % 60),
                static_cast<std::uint64_t>(frames % fps)};
    }
    const DropFrameShape shape = ShapeOf(nominal);
    // The pattern of dropped numbers repeats every ten minutes, so hours and tens of minutes come
    // from plain division and only the rest within ten minutes needs correcting.
    const Int128 hours = frames / shape.perHour;
    const auto inHour = static_cast<std::uint64_t>(frames % shape.perHour);
    const auto perTen = static_cast<std::uint64_t>(shape.perTenMinutes);
    std::uint64_t minutes = inHour / perTen * 10;
    std::uint64_t rest = inHour % perTen;
    // The first minute of ten keeps all its numbers; in the nine after it the
    // count is moved on by the numbers skipped, so that it runs from 2 × unit.
    if (rest >= shape.perMinute) {
        const std::uint64_t perDroppingMinute = shape.perMinute - shape.dropped;
        // Frame 1800 at nominal 30 gives 0 / 1798 + 1 = 1 dropping minute, and rest becomes 1800 -
        // 1798 = 2, the label 00:01:00;02. The last frame of the ten minutes, 17981, gives 9
        // minutes and rest 1799, which is 59 seconds and frame 29.
        const std::uint64_t droppingMinutes = (rest - shape.perMinute) / perDroppingMinute + 1;
        minutes += droppingMinutes;
        rest -= perDroppingMinute * droppingMinutes;
    }
    return {hours, minutes, rest / shape.perSecond, rest % shape.perSecond};
}

Int128 LabelsPerDay(int nominal, bool dropFrame) {
    // At nominal 30 a drop-frame day has 107892 × 24 = 2589408 labels, against 2592000 without
    // dropping.
    return dropFrame ? ShapeOf(nominal).perHour * 24 : Int128{nominal} * 3600 * 24;
}

std::string RateName(const FrameRate& rate) {
    if (rate.IsDropFrame()) {
        std::string name = rate.ToString();
        // Relies on FrameRate::ToString ending a drop-frame rate in the two characters "df".
        name.resize(name.size() - 2);
        return name + " drop-frame";
    }
    return rate.ToString() + " fps";
}

// Checks run from form to value: fields, separators, field ranges, dropped labels, then the total.
// A text with several faults is therefore reported by the earliest of these. The count returned is
// a magnitude, with the sign kept apart in negative.
Result<SignedCount> ReadLabel(std::string_view text, const ReadLabelOptions& options) {
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty())
        return EmptyText(text, "timecode");
    SignedCount result;
    std::string_view body = trimmed;
    // One minus sign is taken. A second one, or a blank after it, is met where a digit must stand
    // and is reported as a stray character.
    if (body.front() == '-') {
        result.negative = true;
        body.remove_prefix(1);
    }

    std::uint64_t fields[4] = {};
    std::size_t fieldLengths[4] = {};
    char separators[3] = {};
    std::size_t count = 0;
    std::size_t at = 0;
    const auto stray = [&] {
        return MakeError(ErrorCode::kStrayCharacter,
                         StrayCharacter(body, at) + " in " + Quote(trimmed) + ": a timecode is HH:MM:SS:FF", text);
    };
    while (true) {
        // A field must begin here. A separator or the end of the text means the field is empty, as
        // in "01::02" or after a trailing colon; other characters are stray.
        if (at == body.size() || !IsDigit(body[at])) {
            if (at < body.size() && !IsLabelSeparator(body[at]))
                return stray();
            return MakeError(ErrorCode::kWrongFieldCount,
                             Quote(trimmed) + " has an empty field: a timecode is HH:MM:SS:FF", text);
        }
        // Reading the run moves at past its digits, so the code after it looks at the separator or
        // the end.
        const DigitRun run = ReadDigitRun(body, at);
        if (count == 4)
            return MakeError(ErrorCode::kWrongFieldCount,
                             Quote(trimmed) + " has more than 4 fields: a timecode is HH:MM:SS:FF", text);
        // With at most 18 digits the value fits 64 bits, which is why the run's overflow flag need
        // not be looked at.
        if (run.length > kLongestField)
            return MakeError(ErrorCode::kOutOfRange, Quote(trimmed) + " is beyond the range of a position", text);
        fields[count] = run.value;
        fieldLengths[count] = run.length;
        ++count;
        if (at == body.size())
            break;
        const char c = body[at];
        if (!IsLabelSeparator(c))
            return stray();
        // There is room for three separators. One after the fourth field is not stored, since the
        // next turn of the loop ends in an error whatever follows it.
        if (count <= 3)
            separators[count - 1] = c;
        ++at;
    }
    if (count != 4)
        return MakeError(ErrorCode::kWrongFieldCount,
                         Quote(trimmed) + " has " + std::to_string(count) + (count == 1 ? " field" : " fields") +
                             ": a timecode is HH:MM:SS:FF",
                         text);

    // The array has no terminating zero, so the length is given explicitly.
    const std::string_view seps(separators, 3);
    // The plain form is accepted at drop-frame rates too, and is then counted as drop-frame: the
    // rate, not the separator, decides the arithmetic below. The reverse, a drop-frame form at
    // another rate, is refused.
    const bool plain = seps == ":::";
    const bool dropFrameForm = seps == "::;" || seps == "::," || seps == "::." || seps == ";;;";
    if (!plain && !dropFrameForm) {
        // "01.02.03.04" mixes nothing: say which separator is wrong.
        const std::string what = seps[0] == seps[1] && seps[1] == seps[2]
                                     ? " separates its fields with '" + std::string(1, seps[0]) + "'"
                                     : " mixes separators";
        return MakeError(ErrorCode::kWrongSeparator,
                         Quote(trimmed) + what + ": HH:MM:SS:FF, or for drop-frame HH:MM:SS;FF or HH;MM;SS;FF", text);
    }
    if (dropFrameForm && !options.rate.IsDropFrame())
        return MakeError(ErrorCode::kWrongSeparator,
                         Quote(trimmed) + ": '" + std::string(1, separators[2]) +
                             "' marks a drop-frame timecode, and " + RateName(options.rate) +
                             " has no drop-frame (write HH:MM:SS:FF)",
                         text);

    const std::uint64_t hours = fields[0], minutes = fields[1], seconds = fields[2], frames = fields[3];
    const auto nominal = static_cast<std::uint64_t>(options.rate.Nominal());
    // Without wrap24Hours, hours are limited only by the field length and by the range of the
    // total.
    if (options.wrap24Hours && hours >= 24)
        return MakeError(
            ErrorCode::kFieldOutOfRange,
            Quote(trimmed) + ": hour " + Number(hours) + " does not exist in a 24-hour day (hours run 0 to 23)", text);
    if (minutes >= 60)
        return MakeError(ErrorCode::kFieldOutOfRange,
                         Quote(trimmed) + ": minute " + Number(minutes) + " does not exist (minutes run 0 to 59)",
                         text);
    if (seconds >= 60)
        return MakeError(ErrorCode::kFieldOutOfRange,
                         Quote(trimmed) + ": second " + Number(seconds) + " does not exist (seconds run 0 to 59)",
                         text);
    if (frames >= nominal)
        return MakeError(ErrorCode::kFieldOutOfRange,
                         Quote(trimmed) + ": frame " + Number(frames) + " does not exist at " + RateName(options.rate) +
                             " (frames run 0 to " + Number(nominal - 1) + ")",
                         text);

    Int128 total;
    if (!options.rate.IsDropFrame()) {
        total = ((Int128{hours} * 60 + minutes) * 60 + seconds) * nominal + frames;
    } else {
        const DropFrameShape shape = ShapeOf(options.rate.Nominal());
        const std::uint64_t tens = minutes / 10;
        const std::uint64_t units = minutes % 10;
        // Minutes 0, 10, 20, 30, 40 and 50 keep all their numbers. In the others the first numbers
        // of second 0 do not exist: 0 and 1 at nominal 30, 0 to 3 at nominal 60.
        if (units != 0 && seconds == 0 && frames < shape.dropped) {
            // The label with the same hours, minutes and seconds, and the
            // first frame number that the minute has, written as given.
            const std::size_t framesAt = body.size() - fieldLengths[3];
            // What trimmed has in front of body is the minus sign or nothing, so the suggested
            // label keeps the sign of the input.
            std::string first(trimmed.substr(0, trimmed.size() - body.size()));
            first += body.substr(0, framesAt);
            // The suggestion keeps the width of the frames field as typed, but at least two
            // digits: "01:01:00;01" is answered with "01:01:00;02".
            AppendNumber(first, shape.dropped, static_cast<int>(fieldLengths[3] < 2 ? 2 : fieldLengths[3]));
            return MakeError(ErrorCode::kNoSuchDropFrameLabel,
                             Quote(trimmed) + " does not exist at " + RateName(options.rate) + ": minute " +
                                 Number(minutes) + " starts at " + Quote(first),
                             text);
        }
        // This is the inverse of SplitLabel. At nominal 30, 01:01:00;02 gives 107892 + 1800 + 2 -
        // 2 = 109692, which splits back into hour 1, minute 1 and rest 2. Only units is charged
        // with dropped numbers, as perHour and perTenMinutes have theirs taken out already.
        total = Int128{hours} * shape.perHour + Int128{tens} * shape.perTenMinutes + Int128{units} * shape.perMinute +
                Int128{seconds} * shape.perSecond + frames - Int128{units} * shape.dropped;
    }
    // The same limit holds for both signs, so a caller can narrow the count to 64 bits and negate
    // it without overflow.
    if (total > INT64_MAX)
        return MakeError(ErrorCode::kOutOfRange, Quote(trimmed) + " is beyond the range of a position", text);
    result.count = total;
    return result;
}

} // namespace tavro::timecode::detail
