// Lines are views into the bytes read; fields are views into lines. Numbers
// are digit runs of at most 18 digits, so that they fit 64 bits; timecodes are
// read by the strict label reader, labels of a day (hours 0 to 23), first by
// its fast form of two digits a field.
#include "Timecode/private/EdlLines.h"

#include <algorithm>
#include <array>

#include "Timecode/private/Errors.h"
#include "Timecode/private/Labels.h"
#include "Timecode/private/Ratio.h"
#include "Timecode/private/Scan.h"

namespace tavro::timecode::detail {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The largest such number, 10^18 - 1, is below 2^63, while 19 digits could go beyond it.
constexpr std::size_t kLongestNumber = 18;

bool IsLineBlank(char c, Reading reading) { return c == ' ' || (reading == Reading::kLenient && c == '\t'); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only the text is folded to upper case, so the word must be given in upper case. Strict reading
// compares the bytes as they are.
bool SameWord(std::string_view text, std::string_view word, Reading reading) {
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((reading == Reading::kLenient ? Upper(text[i]) : text[i]) != word[i])
            return false;
    return true;
}

bool StartsWithWord(std::string_view text, std::string_view word, Reading reading) {
    return text.size() >= word.size() && SameWord(text.substr(0, word.size()), word, reading);
}

// The line as its kind is told: lenient reading looks past a byte order mark and blanks.
std::string_view Significant(std::string_view text, Reading reading) {
    // Strict reading keeps the line whole, so a title line with a blank in front is not taken for
    // a title.
    if (reading == Reading::kLenient) {
        if (text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        while (!text.empty() && IsLineBlank(text.front(), reading))
            text.remove_prefix(1);
    }
    return text;
}

struct Fields {
    // One more than the nine fields of the longest valid line.
    static constexpr int kMost = 10;
    // Left unset beyond count: a line is split for every event, and clearing them would cost more.
    struct Item {
        const char* data;
        std::size_t size;
        operator std::string_view() const { return {data, size}; }
    } items[kMost];
    // Only the items below the count may be read, and at kMost + 1 there are still just kMost of
    // them, so callers check the count first.
    int count = 0; // kMost + 1 when there are more
};

Fields SplitFields(std::string_view text, Reading reading) {
    Fields fields;
    // Strict lines have no tab: a tab is then part of a field, which the field's reader refuses.
    const char tab = reading == Reading::kLenient ? '\t' : ' ';
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        if (*at == ' ' || *at == tab) {
            ++at;
            continue;
        }
        const char* const start = at;
        while (at < end && *at != ' ' && *at != tab)
            ++at;
        // An eleventh field ends the split: the line is wrong whatever follows, and the items are
        // full.
        if (fields.count == Fields::kMost) {
            fields.count = Fields::kMost + 1;
            break;
        }
        fields.items[fields.count++] = {start, static_cast<std::size_t>(at - start)};
    }
    return fields;
}

// Strict lines separate their fields by spaces and nothing else.
std::optional<std::string> LayoutProblem(std::string_view text) {
    // Several blanks between two fields pass, as SplitFields skips runs of them.
    if (text.find('\t') != std::string_view::npos)
        return "holds a tab: fields are separated by blanks";
    if (!text.empty() && text.front() == ' ')
        return "starts with a blank";
    if (!text.empty() && text.back() == ' ')
        return "ends with a blank";
    return std::nullopt;
}

// A run of at most kLongestNumber digits and nothing else.
std::optional<std::int64_t> Number(std::string_view text) {
    // The length is tested before any digit is read, so the value cannot overflow.
    if (text.empty() || text.size() > kLongestNumber || !IsAllDigits(text))
        return std::nullopt;
    std::size_t at = 0;
    return static_cast<std::int64_t>(ReadDigitRun(text, at).value);
}

bool IsPrintableAscii(std::string_view text) {
    // The blank, 0x20, is refused too. Bytes above 0x7F fail whether char is signed or not: as
    // negative numbers they are below 0x21, otherwise above 0x7E.
    for (const char c : text)
        if (c < 0x21 || c > 0x7E)
            return false;
    return true;
}

// Strict reading compares a track with these exactly, case included; lenient reading takes any
// track.
constexpr std::string_view kTracks[] = {"V", "A", "A2", "AA", "B", "A/V", "A2/V", "AA/V"};

// Sets wipe only for a wipe and leaves it alone otherwise, so the caller gives it its starting
// value.
std::optional<EdlTransition::Kind> TransitionKind(std::string_view text, Reading reading, int& wipe) {
    using Kind = EdlTransition::Kind;
    static const struct {
        std::string_view word;
        Kind kind;
    } kWords[] = {{"C", Kind::kCut},
                  {"D", Kind::kDissolve},
                  {"K", Kind::kKey},
                  {"KB", Kind::kKeyBackground},
                  {"KO", Kind::kKeyOut}};
    for (const auto& word : kWords)
        if (SameWord(text, word.word, reading))
            return word.kind;
    // W and the wipe's pattern number: three digits, or leniently one to three.
    if (text.size() >= 2 && SameWord(text.substr(0, 1), "W", reading)) {
        const std::string_view digits = text.substr(1);
        // At least one digit is there, since the text has two characters or more. "W001" is wipe 1
        // in both readings, "w1" only in lenient reading.
        const bool shaped = reading == Reading::kStrict ? digits.size() == 3 : digits.size() <= 3;
        if (shaped && IsAllDigits(digits)) {
            // One to three digits passed the test above, so Number has a value here and it fits an
            // int.
            wipe = static_cast<int>(*Number(digits));
            return Kind::kWipe;
        }
    }
    return std::nullopt;
}

// Asked only in strict reading, where a length must be given for exactly these kinds; lenient
// reading takes the line with or without one.
bool TakesLength(EdlTransition::Kind kind) {
    return kind != EdlTransition::Kind::kCut && kind != EdlTransition::Kind::kKeyBackground;
}

// The label with its frames replaced by the first frame that a drop-frame minute has.
std::string FirstFrameOfMinute(std::string_view text, const FrameRate& rate) {
    // Only the digits at the end are replaced, so the separator before them stays as written. The
    // first frame is 2 at a nominal rate of 30 and 4 at 60: 01:01:00:00 becomes 01:01:00:02 or
    // 01:01:00:04.
    std::size_t digitsAt = text.size();
    while (digitsAt > 0 && IsDigit(text[digitsAt - 1]))
        --digitsAt;
    std::string label(text.substr(0, digitsAt));
    const int first = rate.Nominal() / 30 * 2;
    label += static_cast<char>('0' + first / 10);
    label += static_cast<char>('0' + first % 10);
    return label;
}

// A timecode field; `name` and `of` say which in a message ("source in", " of event 001"), made only
// when it is needed.
Result<Timecode> ReadTimecodeField(std::string_view text, const FrameRate& rate, const EdlLineContext& line,
                                   std::string_view lineText, std::string_view name, std::string_view of, int& skipped,
                                   int bit) {
    // A negative result means that the text is not a valid label in the padded form; the slower
    // reader then either reads it or says what is wrong.
    const std::int64_t padded = ReadPaddedLabel(text, rate, true);
    if (padded >= 0)
        return Timecode(padded, rate);
    const std::string what = std::string(name) + std::string(of);
    const ReadLabelOptions options{rate, true};
    Result<SignedCount> label = ReadLabel(text, options);
    if (!label && label.error().code == ErrorCode::kNoSuchDropFrameLabel && line.reading == Reading::kLenient) {
        // As a host reads it: the first frame of its minute.
        label = ReadLabel(FirstFrameOfMinute(text, rate), options);
        // The bit tells the caller which timecode was replaced. Should the second reading fail as
        // well, the next test reports its error.
        skipped |= bit;
    }
    if (!label)
        return EdlLineError(line, lineText, label.error().code, what + ": " + label.error().message);
    if (label->negative)
        return EdlLineError(line, lineText, ErrorCode::kStrayCharacter,
                            what + " " + Quote(text) + " has a sign: labels of a list run from 00:00:00:00");
    // The label itself is valid, but the padded form would have returned at the top, so here a
    // field is not two digits wide.
    if (line.reading == Reading::kStrict)
        return EdlLineError(line, lineText, ErrorCode::kWrongFieldCount,
                            what + " " + Quote(text) + " is not HH:MM:SS:FF, two digits a field");
    return Timecode(static_cast<std::int64_t>(label->count), rate);
}

std::optional<std::string> ReelProblem(std::string_view reel, Reading reading) {
    // Lenient reading takes any reel that the split into fields gives.
    if (reading == Reading::kLenient)
        return std::nullopt;
    if (reel.size() > 8)
        return "is longer than 8 characters";
    if (!IsPrintableAscii(reel))
        return "holds a character that is not printable ASCII";
    return std::nullopt;
}

// A speed: strictly digits, a point and 1 to 3 decimals, "-" allowed; leniently a sign, digits and any
// decimals, 18 digits in all.
std::optional<Ratio> Speed(std::string_view text, Reading reading) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || (reading == Reading::kLenient && text.front() == '+'))) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    // Without a point, find gives npos and the whole text is taken as the integer part.
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (!whole.empty() && !IsAllDigits(whole))
        return std::nullopt;
    if (!fraction.empty() && !IsAllDigits(fraction))
        return std::nullopt;
    // The strict form needs digits on both sides of the point; leniently "48", "48." and ".5" are
    // read too.
    if (reading == Reading::kStrict &&
        (whole.empty() || point == std::string_view::npos || fraction.empty() || fraction.size() > 3))
        return std::nullopt;
    // Refuses a sign or a point with no digit. Leading zeros count towards the 18 digits, and the
    // limit keeps both digits and unit within 64 bits.
    if (whole.size() + fraction.size() == 0 || whole.size() + fraction.size() > kLongestNumber)
        return std::nullopt;
    std::int64_t digits = 0, unit = 1;
    // The digits are gathered as one integer over a power of ten: "-012.5" gives 125 over 10 and
    // is reduced to -25/2.
    for (const char c : whole)
        digits = digits * 10 + (c - '0');
    for (const char c : fraction) {
        digits = digits * 10 + (c - '0');
        unit *= 10;
    }
    return ReducedRatio(negative ? -Int128{digits} : Int128{digits}, unit);
}

// Made from the table itself, so the message names just the tracks that are accepted.
std::string TrackList() {
    std::string list;
    for (const std::string_view track : kTracks) {
        if (!list.empty())
            list += ", ";
        list += track;
    }
    return list;
}

} // namespace

// Gives the next line, its ending and its offset in the bytes, and moves on past the ending. A
// last line without an ending is still given, while an ending at the very end adds no empty line
// after it.
bool EdlLineCursor::Next(EdlLine& line) {
    if (mAt >= mBytes.size())
        return false;
    // The first "\n", then any "\r" before it: both searches run a word at a time.
    std::size_t end = mBytes.find('\n', mAt);
    if (end == std::string_view::npos)
        end = mBytes.size();
    // The search stops at the "\n" already found; otherwise a distant "\r" would be looked for
    // again from every line before it. With mCarriageReturns false this is skipped, and a "\r"
    // would stay in the line's text.
    if (mCarriageReturns) {
        const std::size_t carriageReturn = mBytes.substr(0, end).find('\r', mAt);
        if (carriageReturn != std::string_view::npos)
            end = carriageReturn;
    }
    std::size_t next = end;
    // "\r\n" is one ending of two bytes, and "\r" or "\n" alone is one of a single byte. For
    // "A\r\nB" the first line ends at 1 and the next starts at 3; "\r\r\n" ends a line and then an
    // empty one.
    if (next < mBytes.size())
        next += mBytes[next] == '\r' && next + 1 < mBytes.size() && mBytes[next + 1] == '\n' ? 2 : 1;
    line = {mBytes.substr(mAt, end - mAt), mBytes.substr(end, next - end), mAt};
    mAt = next;
    return true;
}

// Tells the kind from the start of the line only. A line that is wrong further on still gets its
// kind, so that the reader for that kind can say what is wrong with it.
EdlLineKind ClassifyEdlLine(std::string_view text, Reading reading) {
    if (text.empty())
        return EdlLineKind::kEmpty;
    // Tabs count as blanks here in strict reading too.
    if (text.find_first_not_of(" \t") == std::string_view::npos)
        return EdlLineKind::kBlanks;
    const std::string_view line = Significant(text, reading);
    // The colon ends these words, so text may follow it directly: "TITLE:X" is a title line.
    if (StartsWithWord(line, "TITLE:", reading))
        return EdlLineKind::kTitle;
    if (StartsWithWord(line, "FCM:", reading))
        return EdlLineKind::kFcm;
    if (StartsWithWord(line, "SPLIT:", reading))
        return EdlLineKind::kSplit;
    if (!line.empty() && line.front() == '*')
        return EdlLineKind::kComment;
    // A tab ends the first word in either reading, so that strict reading can name it in the line.
    std::size_t wordEnd = 0;
    while (wordEnd < line.size() && !IsLineBlank(line[wordEnd], Reading::kLenient))
        ++wordEnd;
    const std::string_view word = line.substr(0, wordEnd);
    // Here the whole first word must match: "M2X" is no speed line.
    if (SameWord(word, "M2", reading))
        return EdlLineKind::kSpeed;
    if (SameWord(word, "AUD", reading))
        return EdlLineKind::kAudio;
    // Any number of digits will do; ReadEventLine checks how many there are and names a wrong
    // number in its error.
    if (IsAllDigits(word))
        return EdlLineKind::kEvent;
    return EdlLineKind::kOther;
}

Error EdlLineError(const EdlLineContext& line, std::string_view text, ErrorCode code, const std::string& message) {
    return MakeError(code, "line " + std::to_string(line.number) + ": " + message, text);
}

// True for drop-frame, false for non-drop; false is a value here and not a failure, so callers
// must test the result before its value. The line must have been classified as kFcm, because the
// four characters of "FCM:" are cut off unchecked.
Result<bool> ReadFcmLine(std::string_view text, const EdlLineContext& line) {
    std::string_view rest = Significant(text, line.reading).substr(4);
    if (line.reading == Reading::kStrict) {
        // Strictly one blank after the colon and upper case, with nothing behind.
        if (rest == " DROP FRAME")
            return true;
        if (rest == " NON-DROP FRAME")
            return false;
    } else {
        // Upper case, blanks around removed and runs of them made one: "non drop  frame" is NON DROP FRAME.
        std::string words;
        for (const char c : rest) {
            if (IsLineBlank(c, line.reading)) {
                // Blanks before the first word add nothing, as words is still empty, and a run
                // adds one blank. At most one can then be left at the end, which is removed below.
                if (!words.empty() && words.back() != ' ')
                    words += ' ';
            } else {
                words += Upper(c);
            }
        }
        if (!words.empty() && words.back() == ' ')
            words.pop_back();
        if (words == "DROP FRAME")
            return true;
        if (words == "NON-DROP FRAME" || words == "NON DROP FRAME")
            return false;
    }
    return EdlLineError(line, text, ErrorCode::kBadEdl,
                        Quote(text) + " is neither FCM: DROP FRAME nor FCM: NON-DROP FRAME");
}

// For lines classified as kTitle: the six characters of "TITLE:" are cut off unchecked. Blanks and
// tabs before the title go in both readings, those after it only in lenient reading. The result is
// a view into the line and may be empty.
std::string_view ReadTitleLine(std::string_view text, Reading reading) {
    std::string_view title = Significant(text, reading).substr(6);
    while (!title.empty() && IsLineBlank(title.front(), Reading::kLenient))
        title.remove_prefix(1);
    if (reading == Reading::kLenient)
        while (!title.empty() && IsLineBlank(title.back(), reading))
            title.remove_suffix(1);
    return title;
}

// Reads one event line with the labels as they stand: an out may be smaller than its in here, and
// PlaceInDays settles the days. The line's shape is checked first, then its fields from left to
// right, so the first problem found is the one reported.
Result<EdlEventLine> ReadEventLine(std::string_view text, const FrameRate& rate, const EdlLineContext& line) {
    const Reading reading = line.reading;
    const auto fail = [&](const std::string& message) { return EdlLineError(line, text, ErrorCode::kBadEdl, message); };
    if (reading == Reading::kStrict)
        if (const std::optional<std::string> problem = LayoutProblem(text))
            return fail("the event line " + *problem);
    // Most lines end in four labels of two digits a field, one blank apart: those are read where they
    // stand, and only the fields before them are looked for.
    constexpr std::size_t kLabel = 11, kLabels = 4 * (kLabel + 1);
    // A label of -1 has not been read yet. After the quick way below, either all four are set or
    // none is.
    std::int64_t labels[4] = {-1, -1, -1, -1};
    Fields fields;
    // The tail is four times a blank and 11 characters, 48 in all; the line must be longer, so
    // that something stands before the labels.
    if (text.size() > kLabels && text[text.size() - kLabels] == ' ') {
        const std::string_view tail = text.substr(text.size() - kLabels + 1);
        bool padded = true;
        for (int i = 0; i < 4 && padded; ++i) {
            // The three blanks between the labels are checked as well; the last label ends with
            // the line.
            labels[i] = ReadPaddedLabel(tail.substr(i * (kLabel + 1), kLabel), rate, true);
            padded = labels[i] >= 0 && (i == 3 || tail[i * (kLabel + 1) + kLabel] == ' ');
        }
        if (padded) {
            fields = SplitFields(text.substr(0, text.size() - kLabels), reading);
            // A valid line has four or five fields before its labels, which makes 8 or 9 with
            // them. The bound on the count keeps the labels from being written past the end of
            // items.
            for (int i = 0; i < 4 && fields.count <= Fields::kMost - 1; ++i)
                fields.items[fields.count++] = {tail.data() + i * (kLabel + 1), kLabel};
        } else {
            // Some labels may have been read before one failed. Left set, they would skip the full
            // split below and be taken as final by the last loop.
            labels[0] = labels[1] = labels[2] = labels[3] = -1;
        }
    }
    if (labels[0] < 0)
        fields = SplitFields(text, reading);
    // The count is settled before any field is read, as items beyond it are unset.
    if (fields.count != 8 && fields.count != 9)
        return fail(
            "an event line has 8 or 9 fields (number, reel, track, transition, its length, source in and "
            "out, record in and out), and this one " +
            (fields.count > Fields::kMost ? std::string("more than 10") : std::to_string(fields.count)));
    EdlEventLine event;
    const std::string_view number = fields.items[0];
    const std::optional<std::int64_t> value = Number(number);
    if (!value || (reading == Reading::kStrict && number.size() != 3))
        return fail("event number " + Quote(number) +
                    (reading == Reading::kStrict ? " is not three digits" : " has more than 18 digits"));
    event.number = *value;
    // Names the event in messages; the number is at most 18 digits, so this stays in the string itself.
    char ofEvent[32] = " of event ";
    // The number is copied as written, with its leading zeros. Ten characters of prefix and at
    // most 18 digits fit the 32 bytes.
    number.copy(ofEvent + 10, number.size());
    const std::string_view of(ofEvent, 10 + number.size());

    event.reel = fields.items[1];
    if (const std::optional<std::string> problem = ReelProblem(event.reel, reading))
        return fail("reel " + Quote(event.reel) + std::string(of) + " " + *problem);
    event.track = fields.items[2];
    if (reading == Reading::kStrict &&
        std::find(std::begin(kTracks), std::end(kTracks), event.track) == std::end(kTracks))
        return fail("track " + Quote(event.track) + std::string(of) + " is none of " + TrackList());

    // Stays 0 for every transition that is not a wipe.
    int wipe = 0;
    const std::string_view transition = fields.items[3];
    const std::optional<EdlTransition::Kind> kind = TransitionKind(transition, reading, wipe);
    if (!kind)
        return fail("transition " + Quote(transition) + std::string(of) + " is none of C, D, Wnnn, K, KB and KO");
    event.transition.kind = *kind;
    event.transition.wipe = wipe;
    if (fields.count == 9) {
        const std::string_view length = fields.items[4];
        const std::optional<std::int64_t> frames = Number(length);
        // Leniently any run of up to 18 digits is a length, whatever the transition is.
        if (!frames || (reading == Reading::kStrict && length.size() != 3))
            return fail("the transition's length " + Quote(length) + std::string(of) +
                        (reading == Reading::kStrict ? " is not three digits" : " is not a number of frames"));
        if (reading == Reading::kStrict && !TakesLength(*kind))
            return fail("transition " + Quote(transition) + std::string(of) + " has no length, and the line gives " +
                        Quote(length));
        event.transition.frames = *frames;
    } else if (reading == Reading::kStrict && TakesLength(*kind)) {
        return fail("transition " + Quote(transition) + std::string(of) + " needs its length in frames");
    }

    static const char* const kNames[] = {"source in", "source out", "record in", "record out"};
    // In the order of the line's last four fields; kNames and the bits of skippedLabels follow the
    // same order, so the three must change together.
    Timecode* const targets[] = {&event.sourceIn, &event.sourceOut, &event.recordIn, &event.recordOut};
    for (int i = 0; i < 4; ++i) {
        if (labels[i] >= 0) {
            *targets[i] = Timecode(labels[i], rate);
            continue;
        }
        // Counted from the end, since the transition's length may or may not stand before the
        // labels: with 9 fields they are items 5 to 8, with 8 fields items 4 to 7. The bits are 1
        // and 2 for source in and out, 4 and 8 for record in and out.
        const Result<Timecode> timecode = ReadTimecodeField(fields.items[fields.count - 4 + i], rate, line, text,
                                                            kNames[i], of, event.skippedLabels, 1 << i);
        if (!timecode)
            return timecode.error();
        *targets[i] = *timecode;
    }
    return event;
}

// The first field is not looked at again, so the line must have been classified as kSpeed.
Result<EdlSpeedLine> ReadSpeedLine(std::string_view text, const FrameRate& rate, const EdlLineContext& line) {
    const auto fail = [&](const std::string& message) { return EdlLineError(line, text, ErrorCode::kBadEdl, message); };
    if (line.reading == Reading::kStrict)
        if (const std::optional<std::string> problem = LayoutProblem(text))
            return fail("the speed line " + *problem);
    const Fields fields = SplitFields(text, line.reading);
    // As for events, the count comes first: the items read below exist only when there are four.
    if (fields.count != 4)
        return fail("a speed line has 4 fields (M2, reel, speed in frames a second, source timecode), and this one " +
                    (fields.count > Fields::kMost ? std::string("more than 10") : std::to_string(fields.count)));
    EdlSpeedLine speed;
    speed.reel = fields.items[1];
    if (const std::optional<std::string> problem = ReelProblem(speed.reel, line.reading))
        return fail("reel " + Quote(speed.reel) + " of the speed line " + *problem);
    const std::optional<Ratio> framesPerSecond = Speed(fields.items[2], line.reading);
    if (!framesPerSecond)
        return fail("speed " + Quote(fields.items[2]) + " is not frames a second" +
                    (line.reading == Reading::kStrict ? " such as 048.0 or -012.5" : ""));
    speed.framesPerSecond = *framesPerSecond;
    // The line has a single timecode, so bit 1 is the only one that skippedLabels can get.
    const Result<Timecode> entry =
        ReadTimecodeField(fields.items[3], rate, line, text, "the speed line's timecode", "", speed.skippedLabels, 1);
    if (!entry)
        return entry.error();
    speed.entry = *entry;
    return speed;
}

// Pads to three digits and never cuts: 7 is "007", 1234 stays "1234". Negative numbers are not
// padded.
std::string EventName(std::int64_t number) {
    std::string digits = std::to_string(number);
    if (number >= 0 && digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

// A drop-frame day has fewer labels: 2589408 at 29.97, against 2592000 without dropping.
std::int64_t LabelsInDay(const FrameRate& rate) {
    return static_cast<std::int64_t>(LabelsPerDay(rate.Nominal(), rate.IsDropFrame()));
}

// Takes the record labels in list order and gives the day each belongs to. Only a fall of more
// than half a day counts as midnight, so events slightly out of order stay in their day. At 25 a
// day is 2160000 labels: after 23:59:50:00, which is 2159750, the label 00:00:10:00, which is 250,
// starts day 1 and is remembered as 2160250.
std::int64_t EdlRecordDays::Next(std::int64_t label, const FrameRate& rate) {
    const std::int64_t day = LabelsInDay(rate);
    if (mAny && label + mDay * day + day / 2 < mLast)
        ++mDay;
    mAny = true;
    mLast = label + mDay * day;
    return mDay;
}

// Turns labels of a day into positions that run on. The record is moved to its day, the source
// stays in the first day, and an out that is smaller than its in belongs to the day after. Equal
// ends stay an empty range.
void PlaceInDays(EdlEventLine& line, std::int64_t recordDay) {
    const std::int64_t day = LabelsInDay(line.recordIn.Rate());
    const FrameRate rate = line.recordIn.Rate();
    const std::int64_t in = line.recordIn.Frames() + recordDay * day;
    std::int64_t out = line.recordOut.Frames() + recordDay * day;
    // At 25 and on day 0, a record from 2159750 to 250 gets its out at 2160250 and is 500 frames
    // long.
    if (out < in)
        out += day;
    line.recordIn = Timecode(in, rate);
    line.recordOut = Timecode(out, rate);
    if (line.sourceOut.Frames() < line.sourceIn.Frames())
        line.sourceOut = Timecode(line.sourceOut.Frames() + day, rate);
}

// Reel, speed and entry must all agree. Speeds are read into reduced ratios, so "048.0" and "48"
// give the same one.
bool SameSpeed(const EdlSpeedLine& line, const EdlSpeed& speed) {
    return line.reel == speed.reel && line.framesPerSecond == speed.framesPerSecond &&
           SameTimecode(line.entry, speed.entry);
}

} // namespace tavro::timecode::detail
