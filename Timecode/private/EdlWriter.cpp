// The writer walks the lines each part of a list was read from and writes a
// line as it was read while it still says what the list says (read again with
// the settings it was read with), and in the standard layout otherwise, so
// that an unchanged list comes back byte for byte. Positions are written as
// labels of a day; the checks before writing keep them inside one.
#include <string>

#include "Timecode/Edl.h"
#include "Timecode/private/EdlLines.h"
#include "Timecode/private/EdlSource.h"
#include "Timecode/private/Errors.h"
#include "Timecode/private/Labels.h"

namespace tavro::timecode {

namespace {

using detail::EdlLine;
using detail::EdlLineKind;
using detail::SameTimecode;

// The wording for FCM lines written anew. A line that was read keeps its own wording as long as it
// says the same.
constexpr std::string_view kDropFrame = "FCM: DROP FRAME";
constexpr std::string_view kNonDropFrame = "FCM: NON-DROP FRAME";

// A field and the blanks that pad it to its column, at least one.
void AppendField(std::string& out, std::string_view text, std::size_t width) {
    // With width 8, "AX" gets 8 - 2 + 1 = 7 blanks, so the next field starts after 9 characters. A
    // text of 10 characters gets one blank and pushes the rest of the line right.
    out += text;
    out.append(text.size() < width ? width - text.size() + 1 : 1, ' ');
}

// 7 in width 3 becomes "007", and 1234 stays whole. The value must not be negative, or the zeros
// would go before its sign; Check refuses such numbers before any are written.
std::string ZeroPadded(std::int64_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

// "048.0", "-012.5", "023.976": three digits before the point at least, and as many decimals as the
// speed needs, one at least; nothing when it has no decimal form of 18 decimals or fewer.
std::optional<std::string> SpeedText(const Ratio& speed) {
    // Looks for the smallest power of ten that the denominator divides. 2997/125 needs 1000, so
    // three decimals: "023.976". 24000/1001 finds none. The stop at 18 also keeps unit within 64
    // bits, which 10 to the 19th would leave.
    std::int64_t unit = 1;
    int decimals = 0;
    while (unit % speed.denominator != 0 || decimals == 0) {
        if (decimals == 18)
            return std::nullopt;
        unit *= 10;
        ++decimals;
    }
    std::string text = ToDecimal(speed, decimals);
    const bool negative = text.front() == '-';
    // Counts the digits before the point without the sign. "-12.5" has 2, so one zero goes in
    // after the sign: "-012.5".
    const std::size_t whole = text.find('.') - (negative ? 1 : 0);
    if (whole < 3)
        text.insert(negative ? 1 : 0, 3 - whole, '0');
    return text;
}

std::string EventLineText(const EdlEvent& event) {
    std::string line;
    AppendField(line, detail::EventName(event.number), 4);
    AppendField(line, event.reel, 8);
    AppendField(line, event.track, 5);
    AppendField(line, ToString(event.transition), 4);
    // A cut or key background has no length, unless a lenient reading read one.
    const bool hasLength =
        event.transition.frames != 0 || (event.transition.kind != EdlTransition::Kind::kCut &&
                                         event.transition.kind != EdlTransition::Kind::kKeyBackground);
    // An empty field is still padded, to 4 blanks, so the timecodes of a cut start in the same
    // column as those of a dissolve.
    AppendField(line, hasLength ? ZeroPadded(event.transition.frames, 3) : "", 3);
    line += event.sourceIn.ToString(true);
    line += ' ';
    line += event.sourceOut.ToString(true);
    line += ' ';
    line += event.recordIn.ToString(true);
    line += ' ';
    line += event.recordOut.ToString(true);
    return line;
}

// "M2" and its blanks are as wide as the padded number of an event line, which puts both reels in
// one column. SpeedText is dereferenced unchecked, as Check has already refused speeds without a
// decimal form.
std::string SpeedLineText(const EdlSpeed& speed) {
    std::string line = "M2   ";
    AppendField(line, speed.reel, 8);
    AppendField(line, *SpeedText(speed.framesPerSecond), 20);
    line += speed.entry.ToString(true);
    return line;
}

Error Refused(const std::string& message) { return detail::MakeError(ErrorCode::kBadEdl, message, ""); }

// Returns the end of a sentence for the error message, or nothing when the text fits on a line.
// Notes and titles may hold blanks; reels and tracks may not, because blanks separate the fields.
std::optional<std::string> TextProblem(std::string_view text, bool blanksAllowed) {
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return "holds a line end";
    if (!blanksAllowed && text.find_first_of(" \t") != std::string_view::npos)
        return "holds a blank";
    return std::nullopt;
}

// What no reader could read back as it is.
Status Check(const Edl& list, const EdlEvent& event) {
    const std::string name = "event " + detail::EventName(event.number);
    if (event.number < 0)
        return Refused(name + " has a negative number");
    // An empty reel or track would leave just blanks, and a reader would take the next field in
    // its place.
    for (const auto& [what, text] : {std::pair{"reel", &event.reel}, std::pair{"track", &event.track}}) {
        if (text->empty())
            return Refused(name + " has no " + what);
        if (const std::optional<std::string> problem = TextProblem(*text, false))
            return Refused(name + ": its " + what + " " + detail::Quote(*text) + " " + *problem);
    }
    for (const std::string& note : event.notes)
        if (TextProblem(note, true))
            return Refused(name + ": its note " + detail::Quote(note) + " holds a line end");
    // WriteEvent uses notesBefore as a limit when it indexes the notes, so a larger value would
    // run past their end.
    if (event.notesBefore > event.notes.size())
        return Refused(name + " puts more notes before its line than it has");
    if (event.transition.frames < 0 || event.transition.wipe < 0 || event.transition.wipe > 999)
        return Refused(name + ": transition " + ToString(event.transition) + " " +
                       std::to_string(event.transition.frames) + " is not one a list can hold");
    // An event may differ from its list in drop-frame alone, since an FCM line can switch that
    // between events. No line could say another nominal rate.
    const FrameRate rate = event.recordIn.Rate();
    if (rate.Nominal() != list.rate.Nominal() || rate.IsFractional() != list.rate.IsFractional())
        return Refused(name + " is at " + detail::RateName(rate) + ", and the list at " + detail::RateName(list.rate));
    // The record in sets the rate the others are compared with. One FCM line governs the whole
    // event, so its timecodes cannot mix drop-frame and non-drop-frame.
    std::vector<const Timecode*> timecodes = {&event.sourceIn, &event.sourceOut, &event.recordOut};
    if (event.speed)
        timecodes.push_back(&event.speed->entry);
    for (const Timecode* timecode : timecodes)
        if (!(timecode->Rate() == rate))
            return Refused(name + " has timecodes at " + detail::RateName(rate) + " and at " +
                           detail::RateName(timecode->Rate()));
    const std::int64_t day = detail::LabelsInDay(rate);
    const auto span = [&](const Timecode& in, const Timecode& out, const char* side) -> Status {
        if (in.Frames() < 0)
            return Refused(name + ": its " + side + " starts before 00:00:00:00");
        if (out.Frames() < in.Frames())
            return Refused(name + ": its " + side + " ends before it starts");
        // A reader places an out on the next day at most. At 25 fps, an in at frame 100 and an out
        // at 2160100 have the same label and would come back as no length at all.
        if (out.Frames() - in.Frames() >= day)
            return Refused(name + ": its " + side + " lasts a day or more, which labels of a day cannot say");
        return {};
    };
    if (const Status record = span(event.recordIn, event.recordOut, "record"); !record)
        return record;
    if (const Status source = span(event.sourceIn, event.sourceOut, "source"); !source)
        return source;
    // A speed line's entry is not placed in days when it is read, so an entry beyond the first day
    // would come back as another position.
    if (event.speed) {
        if (event.speed->entry.Frames() < 0 || event.speed->entry.Frames() >= day)
            return Refused(name + ": its speed line's timecode " + event.speed->entry.ToString() +
                           " is not a label of the first day");
        if (const std::optional<std::string> problem = TextProblem(event.speed->reel, false);
            problem || event.speed->reel.empty())
            return Refused(name + ": its speed line's reel " + detail::Quote(event.speed->reel) + " " +
                           problem.value_or("is empty"));
        if (!SpeedText(event.speed->framesPerSecond))
            return Refused(name + ": its speed " + ToString(event.speed->framesPerSecond) +
                           " frames a second has no decimal form");
    }
    return {};
}

// Gathers the whole text in mOut, header first and then the events in order. Two pieces of state
// pass from line to line: the labelling in force, and whether the last line still lacks its end.
class Writer {
public:
    // Starts with the labelling of the list, which the header states. WriteEvent compares it with
    // each event's to see where a new FCM line is due.
    explicit Writer(const Edl& list) : mList(list), mDropFrame(list.rate.IsDropFrame()) {}
    Result<std::string> Write();

private:
    // A line with its end; a line read without one (the last of its list) gets the list's line end when
    // another line follows it. An empty line that ends in "\n" after a line ending in a lone "\r", which
    // a reader would take for one "\r\n", ends in "\r" too.
    void Put(std::string_view text, std::string_view end) {
        if (mOpenLine)
            mOut += mList.lineEnd;
        if (text.empty() && end.starts_with('\n') && !mOut.empty() && mOut.back() == '\r')
            end = "\r";
        mOut += text;
        mOut += end;
        // Stays true just while the last line written has no end, so a list read without a final
        // line end comes back without one.
        mOpenLine = end.empty();
    }
    void PutNew(std::string_view text) { Put(text, mList.lineEnd); }
    void PutFcm(bool dropFrame) { PutNew(dropFrame ? kDropFrame : kNonDropFrame); }
    // A line that was read as it was read, when it still says `text`; else `text` as a new line.
    void PutKept(const EdlLine& line, std::string_view text) {
        // Callers that have already found the line to say the right thing pass its own text, which
        // always matches and keeps its line end too.
        if (line.text == text)
            Put(line.text, line.end);
        else
            PutNew(text);
    }
    // An FCM line as it was read when it says `dropFrame`, else anew.
    void PutFcmKept(const EdlLine& line, Reading reading, bool dropFrame) {
        // The number 0 could show up in an error message alone, and the error is dropped here.
        const Result<bool> read = detail::ReadFcmLine(line.text, {0, reading});
        PutKept(line, read && *read == dropFrame ? line.text : dropFrame ? kDropFrame : kNonDropFrame);
    }
    // An FCM line that the next one overrides, as it was read where it can still be read at the rate.
    void PutSupersededFcm(const EdlLine& line, Reading reading, const FrameRate& rate) {
        const Result<bool> read = detail::ReadFcmLine(line.text, {0, reading});
        // A reader checks every FCM line against the rate, even one that the next line overrides.
        // DROP FRAME kept at a rate without drop-frame would make the whole list unreadable, so it
        // becomes NON-DROP FRAME.
        const bool readable = read && (!*read || (rate.IsFractional() && rate.Nominal() % 30 == 0));
        PutKept(line, readable ? line.text : kNonDropFrame);
    }
    void WriteHeader();
    void WriteEvent(const EdlEvent& event);

    const Edl& mList;
    bool mDropFrame; // what the FCM line in force says
    std::string mOut;
    bool mOpenLine = false;
};

// Every check runs before the first line is written, and the writing functions rely on them.
Result<std::string> Writer::Write() {
    if (mList.title && TextProblem(*mList.title, true))
        return Refused("the title " + detail::Quote(*mList.title) + " holds a line end");
    if (mList.title && !mList.title->empty() && (mList.title->front() == ' ' || mList.title->front() == '\t'))
        return Refused("the title " + detail::Quote(*mList.title) + " starts with a blank");
    for (const std::string& note : mList.notes)
        if (TextProblem(note, true))
            return Refused("the list's note " + detail::Quote(note) + " holds a line end");
    // The same placing as in the reader, fed with the same labels in the same order, so that both
    // find the same days.
    detail::EdlRecordDays days;
    for (const EdlEvent& event : mList.events) {
        if (const Status checked = Check(mList, event); !checked)
            return checked.error();
        // Labels say where an event is only as the reader places them in days.
        const FrameRate rate = event.recordIn.Rate();
        const std::int64_t day = detail::LabelsInDay(rate);
        const std::int64_t label = event.recordIn.Frames() % day;
        // At 25 fps a record in at 2160250 has label 250 and needs day 1. If the record in before
        // it was at 1000, Next gives day 0, the sum is 250, and the list is refused.
        if (label + days.Next(label, rate) * day != event.recordIn.Frames())
            return Refused("event " + detail::EventName(event.number) + ": its record in " + event.recordIn.ToString() +
                           " is not where its label places it: each record in of a list is on the day of the one "
                           "before it, or on the next when its label is more than half a day before that one's");
        // Nothing in a list tells which day a source in is on, so it has to be in the first. The
        // source out may still run into the second day.
        if (event.sourceIn.Frames() >= day)
            return Refused("event " + detail::EventName(event.number) + ": its source in " + event.sourceIn.ToString() +
                           " is beyond the first day, where a source's labels are");
    }
    WriteHeader();
    for (const EdlEvent& event : mList.events)
        WriteEvent(event);
    return std::move(mOut);
}

// Walks the header's lines as they were read and decides for each whether to keep, replace or drop
// it. Without a source it writes the title, one FCM line and the notes.
void Writer::WriteHeader() {
    const detail::EdlSource* source = detail::EdlOriginAccess::Source(mList.origin);
    const std::string title = mList.title ? "TITLE: " + *mList.title : "";
    if (source == nullptr) {
        if (mList.title)
            PutNew(title);
        PutFcm(mDropFrame);
        for (const std::string& note : mList.notes)
            PutNew(note);
        return;
    }
    const Reading reading = source->reading;
    const detail::EdlBlock& header = source->header;
    const std::size_t start = mOut.size();
    std::size_t note = 0;
    detail::EdlLineCursor cursor(source->bytes, header.begin, header.end);
    EdlLine line;
    while (cursor.Next(line)) {
        if (line.offset == header.titleLine) {
            // When the list has no title any more, nothing is put and the line is gone.
            if (mList.title)
                PutKept(line, detail::ReadTitleLine(line.text, reading) == *mList.title ? line.text : title);
        } else if (line.offset == header.fcmLine) {
            PutFcmKept(line, reading, mDropFrame);
        } else if (detail::ClassifyEdlLine(line.text, reading) == EdlLineKind::kFcm) {
            PutSupersededFcm(line, reading, mList.rate);
        } else if (note < mList.notes.size()) {
            // Lines and notes are paired by position. If lines A, B, C now have the notes A and C,
            // A is kept, B's place gets a new line C, and the old line C is dropped.
            PutKept(line, mList.notes[note++]);
        }
    }
    for (; note < mList.notes.size(); ++note)
        PutNew(mList.notes[note]);
    // A title given to a list that was read without one has no line to replace. It goes in front
    // of all that the header wrote, because strict reading wants it on the first line.
    if (header.titleLine == detail::kNoLine && mList.title)
        mOut.insert(start, title + mList.lineEnd);
}

// Writes the lines before the event line, the event line, the speed line and the notes after it,
// keeping read lines where it can. Whether an FCM line must go in front is settled last, so that
// line is inserted at start.
void Writer::WriteEvent(const EdlEvent& event) {
    const bool dropFrame = event.recordIn.Rate().IsDropFrame();
    const detail::EdlSource* source = detail::EdlOriginAccess::Source(event.origin);
    const std::size_t index = detail::EdlOriginAccess::Index(event.origin);
    const std::size_t start = mOut.size();
    // Put may add the missing line end of the line before, and that end then lies after start. The
    // insertion at the bottom needs to know this.
    const bool openBefore = mOpenLine;
    bool fcmWritten = false;
    std::size_t note = 0;
    const auto putEventLine = [&] {
        if (source == nullptr)
            return PutNew(EventLineText(event));
        const detail::EdlBlock& block = source->events[index];
        detail::EdlLineCursor cursor(source->bytes, block.eventLine, block.end);
        EdlLine line;
        cursor.Next(line);
        // Read at the block's rate and not at the event's present one. If the labelling of the
        // event has changed since, SameTimecode sees different rates and the line is written anew.
        Result<detail::EdlEventLine> read = detail::ReadEventLine(line.text, block.rate, {block.line, source->reading});
        // ReadEventLine gives labels of the first day. Without this step an unchanged event of a
        // later day would look changed and lose its own layout.
        if (read)
            detail::PlaceInDays(read.value(), block.recordDay);
        const bool same =
            read && read->number == event.number && read->reel == event.reel && read->track == event.track &&
            read->transition == event.transition && SameTimecode(read->sourceIn, event.sourceIn) &&
            SameTimecode(read->sourceOut, event.sourceOut) && SameTimecode(read->recordIn, event.recordIn) &&
            SameTimecode(read->recordOut, event.recordOut);
        if (same)
            return Put(line.text, line.end);
        PutNew(EventLineText(event));
    };
    // Without a speed nothing is put, which also drops a speed line that was read. A null line
    // means there is none to keep, and the text is made anew.
    const auto putSpeed = [&](const EdlLine* read, const detail::EdlBlock* block) {
        if (!event.speed)
            return;
        if (read != nullptr) {
            const Result<detail::EdlSpeedLine> speed =
                detail::ReadSpeedLine(read->text, block->rate, {block->line, source->reading});
            if (speed && detail::SameSpeed(*speed, *event.speed))
                return Put(read->text, read->end);
        }
        PutNew(SpeedLineText(*event.speed));
    };

    if (source == nullptr) {
        for (; note < event.notesBefore; ++note)
            PutNew(event.notes[note]);
        putEventLine();
        putSpeed(nullptr, nullptr);
    } else {
        const detail::EdlBlock& block = source->events[index];
        detail::EdlLineCursor cursor(source->bytes, block.begin, block.end);
        EdlLine line;
        bool speedWritten = false;
        while (cursor.Next(line)) {
            if (line.offset < block.eventLine) {
                if (line.offset == block.fcmLine) {
                    PutFcmKept(line, source->reading, dropFrame);
                    fcmWritten = true;
                } else if (detail::ClassifyEdlLine(line.text, source->reading) == EdlLineKind::kFcm) {
                    PutSupersededFcm(line, source->reading, event.recordIn.Rate());
                } else if (note < event.notesBefore) {
                    // Once the notes before the event are used up, further lines here belong to
                    // removed notes and are dropped.
                    PutKept(line, event.notes[note++]);
                }
                continue;
            }
            if (line.offset == block.eventLine) {
                // Notes added before the event have no line of their own, and this is the last
                // place where they still come before the event line.
                for (; note < event.notesBefore; ++note)
                    PutNew(event.notes[note]);
                putEventLine();
            } else if (line.offset == block.speedLine) {
                putSpeed(&line, &block);
                speedWritten = true;
            } else if (detail::ClassifyEdlLine(line.text, source->reading) == EdlLineKind::kFcm) {
                // Lenient reading keeps FCM lines that no event follows where they were.
                PutSupersededFcm(line, source->reading, event.recordIn.Rate());
            } else {
                // A speed given to an event that was read without one goes ahead of the first note
                // after the event line. If a speed line was read, its own place further down is
                // awaited instead.
                if (!speedWritten && event.speed && block.speedLine == detail::kNoLine) {
                    putSpeed(nullptr, nullptr);
                    speedWritten = true;
                }
                if (note < event.notes.size())
                    PutKept(line, event.notes[note++]);
            }
        }
        // Reached with nothing after the event line to trigger the speed, for instance an event of
        // a single line that was given one later.
        if (!speedWritten)
            putSpeed(nullptr, nullptr);
    }
    // Notes that found no line to replace. Without a source these are all the notes after the
    // event line.
    for (; note < event.notes.size(); ++note)
        PutNew(event.notes[note]);
    // An FCM line where the labelling changes, and where notes stand before the event line without a
    // SPLIT: line to open them, which a reader would give to the event before.
    const Reading reading = source != nullptr ? source->reading : Reading::kStrict;
    // notesBefore above zero means there is a first note, as Check has refused counts beyond the
    // notes, so front() is valid.
    const bool notesNeedOpening =
        event.notesBefore > 0 && detail::ClassifyEdlLine(event.notes.front(), reading) != EdlLineKind::kSplit;
    if (!fcmWritten && (dropFrame != mDropFrame || notesNeedOpening)) {
        // If the line before was open, Put has already added a line end after start. The text then
        // goes in as line end plus FCM line, and the end from Put closes the FCM line. Otherwise
        // the FCM line brings its own end.
        std::string fcm = openBefore ? mList.lineEnd : "";
        fcm += dropFrame ? kDropFrame : kNonDropFrame;
        fcm += openBefore ? "" : mList.lineEnd;
        mOut.insert(start, fcm);
    }
    // Kept for the next event, which needs no FCM line of its own while the labelling stays the
    // same.
    mDropFrame = dropFrame;
}

} // namespace

// The transition field of an event line, also used in error messages. A wipe carries its number in
// three digits, so wipe 1 is "W001", and a kind not listed is written as a cut.
std::string ToString(const EdlTransition& transition) {
    switch (transition.kind) {
    case EdlTransition::Kind::kDissolve:
        return "D";
    case EdlTransition::Kind::kWipe:
        return std::string("W") + ZeroPadded(transition.wipe, 3);
    case EdlTransition::Kind::kKey:
        return "K";
    case EdlTransition::Kind::kKeyBackground:
        return "KB";
    case EdlTransition::Kind::kKeyOut:
        return "KO";
    case EdlTransition::Kind::kCut:
    default:
        return "C";
    }
}

// A Writer serves one list once: Write moves its text out, and the list is held by reference until
// then.
Result<std::string> WriteEdl(const Edl& list) { return Writer(list).Write(); }

} // namespace tavro::timecode
