#pragma once

// The lines of an edit decision list one by one, what kind each is, and the
// fields of the lines that carry values. The reader and the writer (which
// reads a line again to see whether it still says what its event says) share
// them, so that both take a line alike.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Timecode/Edl.h"

namespace tavro::timecode::detail {

struct EdlLine {
    std::string_view text; // without its line end
    std::string_view end;  // "\r\n", "\n", "\r", or nothing at the end of the bytes
    std::size_t offset;    // of its first byte
};

// Hands out the lines of bytes from `offset` up to `limit`.
class EdlLineCursor {
public:
    EdlLineCursor(std::string_view bytes, std::size_t offset, std::size_t limit)
            : mBytes(bytes.substr(0, limit)),
              mAt(offset),
              mCarriageReturns(mBytes.find('\r', offset) != std::string_view::npos) {}
    bool Next(EdlLine& line);

private:
    std::string_view mBytes;
    std::size_t mAt;
    // Whether a "\r" is left to find: most lists end their lines in "\n" alone.
    bool mCarriageReturns;
};

enum class EdlLineKind {
    kEmpty,   // nothing
    kBlanks,  // only blanks
    kTitle,   // TITLE:
    kFcm,     // FCM:
    kEvent,   // a number first
    kSpeed,   // M2
    kComment, // "*" first
    kSplit,   // SPLIT:
    kAudio,   // AUD
    kOther,   // none of these
};

// The kind of a line (lenient: in any case, after any blanks and a byte order mark).
EdlLineKind ClassifyEdlLine(std::string_view text, Reading reading);

// What the writer of a line needs to name it in an error.
struct EdlLineContext {
    std::size_t number; // of the line, from 1
    Reading reading;
};

// "line 7: " + message, as an Error of the line.
Error EdlLineError(const EdlLineContext& line, std::string_view text, ErrorCode code, const std::string& message);

// Whether a TITLE: or FCM: line says drop-frame, and the title of a TITLE: line.
Result<bool> ReadFcmLine(std::string_view text, const EdlLineContext& line);
std::string_view ReadTitleLine(std::string_view text, Reading reading);

// The fields of an event line, its timecodes as labels of the first day (outs not yet placed).
struct EdlEventLine {
    std::int64_t number = 0;
    std::string_view reel, track;
    EdlTransition transition;
    Timecode sourceIn, sourceOut, recordIn, recordOut;
    int skippedLabels = 0; // lenient: timecodes that named labels drop-frame skips
};
Result<EdlEventLine> ReadEventLine(std::string_view text, const FrameRate& rate, const EdlLineContext& line);

struct EdlSpeedLine {
    std::string_view reel;
    Ratio framesPerSecond;
    Timecode entry;
    int skippedLabels = 0;
};
Result<EdlSpeedLine> ReadSpeedLine(std::string_view text, const FrameRate& rate, const EdlLineContext& line);

// "003": an event's number as lists write it, in at least three digits.
std::string EventName(std::int64_t number);

// Labels in a day at the rate.
std::int64_t LabelsInDay(const FrameRate& rate);

// The days that the record ins of a list are placed in, event by event: the day of the one before, or
// the next day for a label more than half a day before that one's.
class EdlRecordDays {
public:
    // The day of the next event, whose record in is `label` frames into its day at `rate`.
    std::int64_t Next(std::int64_t label, const FrameRate& rate);

private:
    bool mAny = false;
    std::int64_t mDay = 0;
    std::int64_t mLast = 0; // the last record in, placed
};

// The event's timecodes placed in their days: the record in `recordDay` days on, each out on the
// next day when its label is before its in's.
void PlaceInDays(EdlEventLine& line, std::int64_t recordDay);

// Whether two timecodes are the same frame at the same rate, drop-frame labelling included.
inline bool SameTimecode(const Timecode& a, const Timecode& b) {
    return a.Frames() == b.Frames() && a.Rate() == b.Rate();
}

// Whether the speed line says the speed.
bool SameSpeed(const EdlSpeedLine& line, const EdlSpeed& speed);

} // namespace tavro::timecode::detail
