// The reader keeps one copy of the bytes, shared by the list and every event
// read from it, and for each event where its lines lie in them. Record
// positions are labels of a day placed in days (below 2^40 frames a day, so
// any list of fewer than 2^20 days of events stays far inside 64 bits).
#include <string>

#include "Timecode/Edl.h"
#include "Timecode/private/EdlLines.h"
#include "Timecode/private/EdlSource.h"
#include "Timecode/private/Errors.h"
#include "Timecode/private/Labels.h"

namespace tavro::timecode {

namespace {

using detail::EdlBlock;
using detail::EdlLine;
using detail::EdlLineContext;
using detail::EdlLineKind;
using detail::kNoLine;

// "1 A V C 00:00:00:00 00:00:00:00 00:00:00:00 00:00:00:00" and its line end: about the shortest event
// line of a list (only lenient reading takes fewer digits, and the events of such a list grow their
// vectors as they are read).
constexpr std::size_t kShortestEventLine = 56;

// The result of Whole is dereferenced without a check, so ask for drop-frame only at a rate that
// has it. TakeFcm makes sure of that with HasDropFrame before it calls this.
FrameRate WithDropFrame(const FrameRate& rate, bool dropFrame) {
    return *FrameRate::Whole(rate.Nominal(), rate.IsFractional(), dropFrame);
}

// True for 30 and 60 nominal when fractional (29.97, 59.94). A fractional 24 (23.976) gives 24 %
// 30 = 24 and so has no drop-frame.
bool HasDropFrame(const FrameRate& rate) { return rate.IsFractional() && rate.Nominal() % 30 == 0; }

// Reads in one pass. A line belongs to the header until an event line is taken, then to the latest
// event, except that an FCM: or SPLIT: line opens a pending stretch which goes to the next event.
// The source's blocks and the list's events grow in step, so one index serves both.
class Reader {
public:
    Reader(std::string_view bytes, const EdlReadSettings& settings)
            : mSource(std::make_shared<detail::EdlSource>()), mReading(settings.reading), mRate(settings.rate) {
        // The bytes are copied here because the offsets in the blocks, and the writer later, refer
        // to them after the caller's view may be gone.
        mSource->bytes.assign(bytes);
        mSource->reading = settings.reading;
        mList.rate = settings.rate;
    }

    Result<Edl> Read();

private:
    Status Take(const EdlLine& line, EdlLineKind kind, const EdlLineContext& context);
    Status TakeFcm(const EdlLine& line, const EdlLineContext& context);
    Status TakeEvent(const EdlLine& line, const EdlLineContext& context);
    Status TakeSpeed(const EdlLine& line, const EdlLineContext& context);
    void TakeNote(std::string_view text);
    // Marks where the next event's lines begin. Later calls change nothing until TakeEvent resets
    // the mark, so a SPLIT: line followed by an FCM: line begins at the SPLIT: line.
    void StartLinesBefore(const EdlLine& line, std::size_t number) {
        if (mPendingBegin == kNoLine) {
            mPendingBegin = line.offset;
            mPendingLine = number;
        }
    }

    std::shared_ptr<detail::EdlSource> mSource;
    Reading mReading;
    FrameRate mRate; // drop-frame as the FCM line in force says
    Edl mList;
    // Set by the first FCM line that reads well. Strict reading refuses an event line before that,
    // since nothing has said how its labels count.
    bool mSawFcm = false;
    // The lines that go before the next event line: where they start, and the notes among them.
    std::size_t mPendingBegin = kNoLine;
    // The number of the line at mPendingBegin, kept for the error when the bytes end with no event
    // after it.
    std::size_t mPendingLine = 0;
    std::vector<std::string> mPendingNotes;
    std::size_t mPendingFcmLine = kNoLine;
    detail::EdlRecordDays mRecordDays;
};

// Takes the lines in order, then closes what the line by line pass left open: pending lines, the
// ends of the header and of the last block, and the origins that tie the list to its bytes.
Result<Edl> Reader::Read() {
    const std::string_view bytes = mSource->bytes;
    // Room for as many events as a list of the shortest lines holds, so that they are placed once.
    const std::size_t most = bytes.size() / kShortestEventLine + 1;
    // A list of 560 bytes reserves 560 / 56 + 1 = 11 places. It is a hint for speed: a list with
    // more events still reads, and its vectors grow.
    mList.events.reserve(most);
    mSource->events.reserve(most);
    detail::EdlLineCursor cursor(bytes, 0, bytes.size());
    EdlLine line;
    bool lineEndKnown = false;
    std::size_t number = 0;
    while (cursor.Next(line)) {
        ++number;
        // The first line that has an end decides the line end for lines written anew. A list that
        // mixes them, "\r\n" first and "\n" later, counts as "\r\n".
        if (!lineEndKnown && !line.end.empty()) {
            mList.lineEnd = std::string(line.end);
            lineEndKnown = true;
        }
        const EdlLineContext context{number, mReading};
        const EdlLineKind kind = detail::ClassifyEdlLine(line.text, mReading);
        if (number == 1 && mReading == Reading::kStrict && kind != EdlLineKind::kTitle)
            return detail::EdlLineError(context, line.text, ErrorCode::kBadEdl, "a list starts with a TITLE: line");
        if (const Status taken = Take(line, kind, context); !taken)
            return taken.error();
    }
    // Without any line the loop above does not run, so its check of the first line cannot catch an
    // empty list.
    if (number == 0 && mReading == Reading::kStrict)
        return detail::MakeError(ErrorCode::kBadEdl, "the list is empty: it starts with a TITLE: line", "");

    std::vector<EdlBlock>& blocks = mSource->events;
    if (mPendingBegin != kNoLine) {
        if (mReading == Reading::kStrict)
            return detail::EdlLineError({mPendingLine, mReading}, "", ErrorCode::kBadEdl,
                                        "an FCM: or SPLIT: line with no event after it");
        // Leniently the lines stay where they are: the notes among them become the list's or the last
        // event's, and FCM lines stay FCM lines that nothing follows.
        std::vector<std::string>& notes = mList.events.empty() ? mList.notes : mList.events.back().notes;
        // These notes come after those the list or event already has, which is the order of their
        // lines in the bytes. The writer pairs lines and notes by that order.
        for (std::string& note : mPendingNotes)
            notes.push_back(std::move(note));
    }
    // Header and blocks together cover all the bytes without gaps: the header runs to the first
    // block, each block to the next one's begin, and the last to the end of the bytes.
    mSource->header.begin = 0;
    mSource->header.end = blocks.empty() ? bytes.size() : blocks.front().begin;
    if (!blocks.empty())
        blocks.back().end = bytes.size();
    const std::shared_ptr<const detail::EdlSource> shared = mSource;
    // Done after the loop, when no block changes any more, because from here on the source is
    // shared as const. Event i and block i were added by the same TakeEvent call.
    for (std::size_t i = 0; i < mList.events.size(); ++i)
        mList.events[i].origin = detail::EdlOriginAccess::Make(shared, i);
    mList.origin = detail::EdlOriginAccess::Make(shared, 0);
    // mList is a member, so a plain return would copy it. The reader is spent afterwards.
    return std::move(mList);
}

// Cases that return have dealt with their line in full. Those that break hand it to TakeNote
// below, so a line without a field of its own is still kept as text.
Status Reader::Take(const EdlLine& line, EdlLineKind kind, const EdlLineContext& context) {
    const bool strict = mReading == Reading::kStrict;
    switch (kind) {
    case EdlLineKind::kTitle:
        // The title is the first line, or leniently the first TITLE: line before any event.
        if (!mList.title && mList.events.empty() && mPendingBegin == kNoLine && (!strict || context.number == 1)) {
            mList.title = std::string(detail::ReadTitleLine(line.text, mReading));
            mSource->header.titleLine = line.offset;
            return {};
        }
        // Leniently a TITLE: line that comes too late falls through and is kept as a note, leaving
        // the title as it is.
        if (strict)
            return detail::EdlLineError(context, line.text, ErrorCode::kBadEdl, "TITLE: stands on the first line only");
        break;
    case EdlLineKind::kFcm:
        return TakeFcm(line, context);
    case EdlLineKind::kEvent:
        return TakeEvent(line, context);
    case EdlLineKind::kSpeed:
        return TakeSpeed(line, context);
    case EdlLineKind::kSplit:
        // Opens the pending stretch before TakeNote runs, so that the SPLIT: line itself becomes a
        // note of the next event and not of the last one.
        StartLinesBefore(line, context.number);
        break;
    case EdlLineKind::kBlanks:
        if (strict)
            return detail::EdlLineError(context, line.text, ErrorCode::kBadEdl, "the line holds only blanks");
        break;
    case EdlLineKind::kOther:
        if (strict)
            return detail::EdlLineError(context, line.text, ErrorCode::kBadEdl,
                                        line.text.front() == ' ' || line.text.front() == '\t'
                                            ? std::string("the line starts with a blank")
                                            : detail::Quote(line.text) + " is not a line of an edit decision list");
        break;
    case EdlLineKind::kEmpty:
    case EdlLineKind::kComment:
    case EdlLineKind::kAudio:
        break;
    }
    // Empty lines are notes as well. The writer matches lines to notes one for one, so a line
    // dropped here would shift all the notes after it.
    TakeNote(line.text);
    return {};
}

// Switches the labelling for the event and speed lines that follow, until another FCM line. Where
// the line stands decides whether it also sets the rate of the list.
Status Reader::TakeFcm(const EdlLine& line, const EdlLineContext& context) {
    const Result<bool> dropFrame = detail::ReadFcmLine(line.text, context);
    if (!dropFrame)
        return dropFrame.error();
    if (*dropFrame && !HasDropFrame(mRate))
        return detail::EdlLineError(
            context, line.text, ErrorCode::kNoDropFrameAtRate,
            "FCM: DROP FRAME at " + detail::RateName(mRate) + ": drop-frame exists only at multiples of 29.97 fps");
    mRate = WithDropFrame(mRate, *dropFrame);
    mSawFcm = true;
    // The list's own FCM lines come before any event and any line of one; the others are the next event's.
    if (mList.events.empty() && mPendingBegin == kNoLine) {
        // Of several FCM lines in the header the last wins, over the earlier ones and over the
        // rate in the settings.
        mList.rate = mRate;
        mSource->header.fcmLine = line.offset;
    } else {
        StartLinesBefore(line, context.number);
        // A later FCM line before the same event overwrites this, while mPendingBegin stays at the
        // first. The writer thus knows which line is in force and which are overridden.
        mPendingFcmLine = line.offset;
    }
    return {};
}

// Reads an event line, places it in its day and gives it the pending lines. The block records
// where the lines lie and how they were read, so that the writer can repeat the reading.
Status Reader::TakeEvent(const EdlLine& line, const EdlLineContext& context) {
    Result<detail::EdlEventLine> read = detail::ReadEventLine(line.text, mRate, context);
    if (!read)
        return read.error();
    detail::EdlEventLine& fields = read.value();
    if (mReading == Reading::kStrict && !mSawFcm)
        return detail::EdlLineError(context, line.text, ErrorCode::kBadEdl,
                                    "event " + detail::EventName(fields.number) + " comes before any FCM: line");
    // Next remembers the record in before, so call it once per event, in list order. At 25 fps a
    // day has 2160000 labels: after 23:59:50:00 (2159750), 00:00:10:00 (250) is more than half a
    // day back and lands on the next day.
    const std::int64_t recordDay = mRecordDays.Next(fields.recordIn.Frames(), mRate);
    detail::PlaceInDays(fields, recordDay);

    EdlBlock block;
    block.begin = mPendingBegin != kNoLine ? mPendingBegin : line.offset;
    block.eventLine = line.offset;
    block.fcmLine = mPendingFcmLine;
    block.rate = mRate;
    block.recordDay = recordDay;
    block.skippedLabels = fields.skippedLabels;
    block.line = context.number;
    // The block before ends where the pending lines begin, not at this event line, so that FCM
    // lines and notes for this event are not written with the last one. This must come before the
    // push, while back() is still that block.
    if (!mSource->events.empty())
        mSource->events.back().end = block.begin;
    mSource->events.push_back(block);

    EdlEvent& event = mList.events.emplace_back();
    event.number = fields.number;
    event.reel = fields.reel;
    event.track = fields.track;
    event.transition = fields.transition;
    event.sourceIn = fields.sourceIn;
    event.sourceOut = fields.sourceOut;
    event.recordIn = fields.recordIn;
    event.recordOut = fields.recordOut;
    event.notes = std::move(mPendingNotes);
    // A vector that was moved from may hold anything, so it is cleared before it collects notes
    // for the next event.
    mPendingNotes.clear();
    // Counted while the notes hold just those read before the event line. Notes that TakeNote adds
    // later come after this mark.
    event.notesBefore = event.notes.size();
    event.line = context.number;
    // From here on, notes and a speed line go to this event, until the next FCM: or SPLIT: line.
    mPendingBegin = kNoLine;
    mPendingFcmLine = kNoLine;
    return {};
}

Status Reader::TakeSpeed(const EdlLine& line, const EdlLineContext& context) {
    const bool strict = mReading == Reading::kStrict;
    // Strict reading stops at a speed line that fits no event, and lenient reading keeps its text
    // as a note.
    const auto misplaced = [&](const std::string& why) -> Status {
        if (strict)
            return detail::EdlLineError(context, line.text, ErrorCode::kBadEdl, why);
        TakeNote(line.text);
        return {};
    };
    // Once an FCM: or SPLIT: line has opened the next event's lines, a speed line no longer
    // belongs to the event before it.
    if (mList.events.empty() || mPendingBegin != kNoLine)
        return misplaced("a speed line stands after the event line it belongs to");
    EdlEvent& event = mList.events.back();
    if (event.speed)
        return misplaced("event " + detail::EventName(event.number) + " has a speed line already");
    const Result<detail::EdlSpeedLine> speed = detail::ReadSpeedLine(line.text, mRate, context);
    if (!speed)
        return speed.error();
    // The reel of the event, or of the other line of its transition.
    const std::size_t count = mList.events.size();
    const bool ownReel = speed->reel == event.reel;
    // The two lines of a transition share a number. After 003 of reel A and 003 of reel B, a speed
    // line may name A although it follows B's line.
    const bool pairReel =
        count >= 2 && mList.events[count - 2].number == event.number && speed->reel == mList.events[count - 2].reel;
    if (strict && !ownReel && !pairReel)
        return detail::EdlLineError(context, line.text, ErrorCode::kBadEdl,
                                    "the speed line names reel " + detail::Quote(speed->reel) + ", and event " +
                                        detail::EventName(event.number) + " is of reel " + detail::Quote(event.reel));
    event.speed = EdlSpeed{std::string(speed->reel), speed->framesPerSecond, speed->entry};
    detail::EdlBlock& block = mSource->events.back();
    block.speedLine = line.offset;
    // Two counts share the field: the event line's in the low four bits, which hold its at most
    // four timecodes, and the speed line's above them. With 2 and 1 the value is 2 | 16 = 18.
    block.skippedLabels |= speed->skippedLabels << 4;
    return {};
}

// Pending lines come first: after an FCM: or SPLIT: line a note belongs to the event still to
// come, even when there are events already.
void Reader::TakeNote(std::string_view text) {
    if (mPendingBegin != kNoLine)
        mPendingNotes.emplace_back(text);
    else if (!mList.events.empty())
        mList.events.back().notes.emplace_back(text);
    else
        mList.notes.emplace_back(text);
}

} // namespace

// Compares what an event says. Its line number and origin are left out, so an event read from a
// list can equal one built in code.
bool operator==(const EdlEvent& left, const EdlEvent& right) {
    using detail::SameTimecode;
    const bool sameSpeed = left.speed.has_value() == right.speed.has_value() &&
                           (!left.speed || (left.speed->reel == right.speed->reel &&
                                            left.speed->framesPerSecond == right.speed->framesPerSecond &&
                                            SameTimecode(left.speed->entry, right.speed->entry)));
    return left.number == right.number && left.reel == right.reel && left.track == right.track &&
           left.transition == right.transition && SameTimecode(left.sourceIn, right.sourceIn) &&
           SameTimecode(left.sourceOut, right.sourceOut) && SameTimecode(left.recordIn, right.recordIn) &&
           SameTimecode(left.recordOut, right.recordOut) && sameSpeed && left.notes == right.notes &&
           left.notesBefore == right.notesBefore;
}

// Returns a view into the note, valid while the event's notes stay unchanged. The first match wins
// and case counts: with key "FROM CLIP NAME", "* FROM CLIP NAME: A001" gives "A001".
std::optional<std::string_view> NoteValue(const EdlEvent& event, std::string_view key) {
    const auto trimmed = [](std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        return text;
    };
    for (const std::string& note : event.notes) {
        if (!note.starts_with('*'))
            continue;
        const std::string_view comment = trimmed(std::string_view(note).substr(1));
        // The colon must follow the key at once, so "FROM CLIP" does not match "FROM CLIP NAME:
        // A001".
        if (comment.starts_with(key) && comment.substr(key.size()).starts_with(':'))
            return trimmed(comment.substr(key.size() + 1));
    }
    return std::nullopt;
}

Result<Edl> ReadEdl(std::string_view bytes, const EdlReadSettings& settings) { return Reader(bytes, settings).Read(); }

} // namespace tavro::timecode
