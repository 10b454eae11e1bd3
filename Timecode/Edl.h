#pragma once

// Edit decision lists in the CMX 3600 form, read, checked, conformed to
// another rate and written. A list is read from its bytes and written back
// to bytes: what is not changed is written back exactly as it was read (its
// bytes, line ends and encoding), so a list read and written with no change
// comes back byte for byte, and a conformed list changes only the lines that
// say something new.
//
// The lines of a list, as the reader takes them:
//   TITLE: text                      the list's title (first line)
//   FCM: DROP FRAME                  the drop-frame labelling of the events after it (or NON-DROP FRAME)
//   001  AX       V     C        00:00:00:00 00:00:05:00 01:00:00:00 01:00:05:00
//        an event: number, reel, track, transition (C, D, Wnnn, K, KB, KO, with a length in frames
//        after all but C and KB), source in and out, record in and out (outs excluded)
//   M2   AX       048.0                00:00:05:00
//        a speed line: the reel's source plays at 48 frames a second from source timecode 00:00:05:00
//   * FROM CLIP NAME: shot.mov       comments, and the other lines of real lists (SPLIT:, AUD, ...),
//                                    kept with their event as notes
// A dissolve, wipe or key is two event lines with one number: the outgoing source as a cut of no
// length, then the incoming one with the transition. Each line is one EdlEvent here.
//
// Lists carry labels of a day. Each label is placed in the day that keeps the record side going
// forward: an out before its in is on the next day (an event across midnight), and a record in more
// than twelve hours before the previous one starts the next day, so that a list crossing midnight
// has record positions that run on. The writer writes labels of the day again.
//
// Text is bytes: titles, reels and notes are kept as they are, UTF-8 or not.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Timecode/Export.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Ratio.h"
#include "Timecode/Result.h"
#include "Timecode/SpeedChange.h"
#include "Timecode/Timecode.h"

namespace tavro::timecode {

namespace detail {
struct EdlSource;
struct EdlOriginAccess;
} // namespace detail

struct EdlTransition {
    enum class Kind { kCut, kDissolve, kWipe, kKey, kKeyBackground, kKeyOut };
    Kind kind = Kind::kCut;
    int wipe = 0;            // kWipe: the pattern number, 0 to 999 ("W001" is 1)
    std::int64_t frames = 0; // the transition's length in frames; 0 for a cut and a key background

    friend bool operator==(const EdlTransition&, const EdlTransition&) = default;
};

// "C", "D", "W001", "K", "KB", "KO": the transition as an event line writes it, without its length.
TAVRO_TIMECODE_API std::string ToString(const EdlTransition& transition);

// A speed line (M2): the reel's source plays at framesPerSecond (negative: backwards, 0: a freeze
// frame) from the source timecode `entry`. Normal speed is the list's nominal rate.
struct EdlSpeed {
    std::string reel;
    Ratio framesPerSecond; // exactly as written: "048.0" is 48, "-012.5" is -25/2
    Timecode entry;
};

// Where an event or a list was read from, so that the writer can write what was not changed as it was
// read. Events and lists made in code have none and are written in the standard layout.
class EdlOrigin {
public:
    EdlOrigin() = default;

private:
    friend struct detail::EdlOriginAccess;
    std::shared_ptr<const detail::EdlSource> mSource;
    std::size_t mIndex = 0;
};

struct EdlEvent {
    std::int64_t number = 0;
    std::string reel;  // "AX", "BL" (black), ... as written
    std::string track; // "V", "A", "A2", "AA", "B", "AA/V", ... as written
    EdlTransition transition;
    // At the list's rate, drop-frame as the FCM line before the event says; the outs are excluded.
    Timecode sourceIn, sourceOut, recordIn, recordOut;
    std::optional<EdlSpeed> speed;
    // The event's other lines, as bytes without their line ends, in order: comments ("* FROM CLIP
    // NAME: shot.mov"), SPLIT: and AUD lines, blank lines, and in lenient reading any line the reader
    // does not know. The first notesBefore of them stand before the event line (a SPLIT: line and what
    // follows it), the rest after it.
    std::vector<std::string> notes;
    std::size_t notesBefore = 0;
    // The line of the event line in the list read (from 1), for messages; 0 for an event made in code.
    std::size_t line = 0;
    EdlOrigin origin;

    // Equal when they say the same: every field above but line and origin. Timecodes are equal when
    // they are the same frame at the same rate (drop-frame labelling included).
    friend TAVRO_TIMECODE_API bool operator==(const EdlEvent& left, const EdlEvent& right);
};

// The value of the event's first comment "* KEY: value", without the blanks around it; nothing when it
// has none. The key is matched as written:
//   NoteValue(event, "FROM CLIP NAME") → "opening.mov" for the note "* FROM CLIP NAME: opening.mov"
TAVRO_TIMECODE_API std::optional<std::string_view> NoteValue(const EdlEvent& event, std::string_view key);

struct Edl {
    std::optional<std::string> title;
    // The rate of the list; drop-frame as its first FCM line says (as given to ReadEdl when it has none).
    FrameRate rate;
    // The lines before the first event other than TITLE and FCM, as bytes without their line ends.
    std::vector<std::string> notes;
    std::vector<EdlEvent> events;
    // How the lines that the writer makes end: the list's first line end as read ("\r\n", "\n", "\r").
    std::string lineEnd = "\n";
    EdlOrigin origin;
};

struct EdlReadSettings {
    // The list's frame rate, which CMX 3600 does not write: 24, 25, 29.97, ... Its drop-frame labelling
    // is the FCM lines'; a rate given as drop-frame ("29.97df") is what a list without FCM lines has.
    FrameRate rate;
    // Strict refuses every line that is not one of the standard forms; lenient reads what real lists
    // hold. The rules of each are those of ReadEdl.
    Reading reading = Reading::kStrict;
};

// Reads a list. Strict reading takes exactly:
// - TITLE: on the first line; an FCM line (FCM: DROP FRAME or FCM: NON-DROP FRAME) before the first
//   event, and anywhere between events where the labelling changes;
// - event lines of blank-separated fields: a number of three digits; a reel of 1 to 8 printable ASCII
//   characters; a track of V, A, A2, AA, B, A/V, A2/V or AA/V; a transition of C, D, W and three digits,
//   K, KB or KO, with a length of three digits after D, W, K and KO and none after C and KB; four
//   timecodes HH:MM:SS:FF of two digits a field, hours 0 to 23, that exist at the FCM's labelling;
// - speed lines M2, the reel of their event (or of the other line of its transition), a speed of digits,
//   a point and 1 to 3 decimals with an optional "-", and a timecode as above;
// - comments ("*" first), SPLIT: and AUD lines, and empty lines;
// and nothing else: no blanks around a line or a field but the single blanks that separate fields (any
// number of them, as the standard layout pads its columns), no tabs, no line of only blanks.
// Lenient reading takes, beyond that: blanks and tabs anywhere between fields and around a line, lower
// case keywords, transitions and tracks, no TITLE and no FCM, event numbers and lengths of any number
// of digits, any reel and track, timecodes of any number of digits a field, speeds of any number of
// decimals, a byte order mark, and lines it does not know (kept as notes). A label that drop-frame skips
// is read as the first frame of its minute, as a host reads it, and CheckEdl reports it.
// Every refusal names the line and the reason, in the message of an Error whose text is the line:
//   "line 7: source out of event 002: '00:00:05:30': frame 30 does not exist at 25 fps (frames run 0 to 24)"
// with the code of the timecode's error, or kBadEdl for the rest ("line 3: event number '12' is not
// three digits"). A drop-frame FCM at a rate without drop-frame is kNoDropFrameAtRate.
TAVRO_TIMECODE_API Result<Edl> ReadEdl(std::string_view bytes, const EdlReadSettings& settings);

// Writes a list. Lines of a list that was read and that still say what they said are written as they
// were read; the others in the standard layout, with the list's line end:
//   001  AX       V     C        00:00:00:00 00:00:05:00 01:00:00:00 01:00:05:00
// An FCM line is written wherever the drop-frame labelling of the events changes, and FCM lines that
// were read say the labelling of the event after them. Refused (kBadEdl): what no reader could read
// back as it is, such as an empty reel or track, a reel, track, title or note holding a line end, a
// reel or track holding a blank, a negative number or length, an out before its in, an event longer
// than a day, a speed that has no decimal form (1/3), a source in beyond the first day, and a record in
// that its label would place on another day (see the top of this file).
TAVRO_TIMECODE_API Result<std::string> WriteEdl(const Edl& list);

// ReadEdl and WriteEdl on files, where the system can read and write them (not in the WebAssembly
// build). A file that cannot be read or written is kFile, with the errno of the failed call in
// Error::errorNumber ("cannot read 'cut.edl': No such file or directory"). The list is written as
// careful tools write: into "<name>.tavro-partial-XXXXXX" beside the file, renamed over it once
// complete and on disk, so that the old file stays intact until then and a failure leaves nothing;
// an existing file is replaced only with `overwrite` (EEXIST otherwise), a directory never (EISDIR).
TAVRO_TIMECODE_API Result<Edl> ReadEdlFile(const std::string& path, const EdlReadSettings& settings);
TAVRO_TIMECODE_API Status WriteEdlFile(const std::string& path, const Edl& list, bool overwrite = false);

// What CheckEdl finds: nothing that stops a list from being read, but what an editor wants to know.
struct EdlFinding {
    enum class Kind {
        kDurationMismatch, // the record and the source last differently, and no speed line says why
        kOverlap,          // an event starts before the one before it on a track has ended
        kGap,              // an event starts after the one before it on a track has ended
        kNoSuchLabel,      // a timecode names a label that drop-frame skips (read leniently)
    };
    Kind kind;
    std::size_t line;    // of the event line; 0 for an event made in code
    std::int64_t event;  // its number
    std::string message; // "event 003: the record lasts 125 frames and the source 100, ..."
};

// Checks a list: for every event, its record duration against its source duration, unless a speed line
// explains it (the source lasting the record × speed / the list's nominal rate, within a frame, or the
// same as the record, as lists that leave the speed to the speed line write it); on each track (V, A1
// to A4; A2, AA and B are the tracks they name), overlaps and gaps between consecutive events in the
// order of the list, leaving out events of no length; and timecodes that name skipped labels.
TAVRO_TIMECODE_API std::vector<EdlFinding> CheckEdl(const Edl& list);

struct EdlConformSettings {
    // The new rate; its drop-frame labelling becomes every event's.
    FrameRate rate;
    // kInstant: every timecode moves to the nearest frame of the new rate (as `rounding` says), the
    // record side by both ends of each event, so that events that touched still touch; the source out
    // follows the source in by the new record duration where source and record lasted alike, and is
    // converted itself where a speed line makes them differ.
    // kFrames: every frame stays a frame. The record side keeps its frame counts from `anchor`, whose
    // label is kept (the earliest record in of the list when none is given); each event's source keeps
    // its source in's label and its length in frames (a source's own start is not in the list), and a
    // speed line's entry its distance from the source in.
    // A source label past midnight at the new rate (the last minutes of a day at 29.97 are beyond 24
    // hours) is the next day's label, as the source's own timecode would show it.
    // Either way a transition's length is the same time (kInstant, to the nearest frame) or the same
    // frames (kFrames), and a speed line's speed stays the same multiple of the nominal rate, rounded to
    // three decimals where it has no such decimal (EdlEventMove::speedRounded says so).
    Keep keep = Keep::kInstant;
    Rounding rounding = Rounding::kNearest;
    std::optional<Timecode> anchor;
    // The sample rate of the report's sample counts.
    int sampleRate = 48000;
};

// How far a point of an event moved, in time: the new instant minus the old.
struct EdlMove {
    Ratio frames;         // in frames of the new rate, exactly
    std::int64_t samples; // the first sample of the new frame minus that of the old, at the report's rate
};

struct EdlEventMove {
    std::size_t line;
    std::int64_t event;
    EdlMove recordIn, recordOut, sourceIn, sourceOut;
    bool speedRounded = false;
};

struct EdlConformed {
    Edl list;
    std::vector<EdlEventMove> moves; // one for each event, in order
};

// The list at another rate, and how far each event moved. Refused: an anchor label that does not exist
// at the new rate and a source in whose label does not (kFrames: "line 9: event 004: its source in
// '00:00:00:29' at 30 fps has no label at 25 fps: ..."), an event that holds frames and would hold none
// (kInstant: kEmptyRange), a bad sample rate, and positions beyond 64 bits.
//   24 → 25 keeping the frames: record 01:00:00:00-01:00:01:00 → 01:00:00:00-01:00:00:24, moved
//   0 and -1 frame (-1920 samples at 48 kHz) at the out
// The list is taken by value: pass it with std::move when it is not needed after.
TAVRO_TIMECODE_API Result<EdlConformed> ConformEdl(Edl list, const EdlConformSettings& settings);

} // namespace tavro::timecode
