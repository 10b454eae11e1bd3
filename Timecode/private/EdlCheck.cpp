// Durations and track positions are frame counts at the list's rate (whose
// drop-frame labelling does not change a count), below 2^40 for the labels
// of any list read; speeds are compared exactly, as 128-bit products.
#include <string>

#include "Timecode/Edl.h"
#include "Timecode/private/EdlLines.h"
#include "Timecode/private/EdlSource.h"
#include "Timecode/private/Exact.h"
#include "Timecode/private/Labels.h"

namespace tavro::timecode {

namespace {

using detail::Int128;

constexpr int kTracks = 5;
constexpr const char* kTrackNames[kTracks] = {"V", "A1", "A2", "A3", "A4"};

// The tracks an event's track field names: V, A or A1, A2, AA (A1 and A2), B (V and A1), and A3 and A4,
// joined by "/"; a field with another part names none that can be checked.
unsigned TracksOf(std::string_view track) {
    unsigned tracks = 0;
    while (true) {
        const std::size_t slash = track.find('/');
        std::string part(track.substr(0, slash));
        for (char& c : part)
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (part == "V")
            tracks |= 1u;
        else if (part == "A" || part == "A1")
            tracks |= 2u;
        else if (part == "A2")
            tracks |= 4u;
        else if (part == "AA")
            tracks |= 6u;
        else if (part == "B")
            tracks |= 3u;
        else if (part == "A3")
            tracks |= 8u;
        else if (part == "A4")
            tracks |= 16u;
        else
            return 0;
        if (slash == std::string_view::npos)
            return tracks;
        track.remove_prefix(slash + 1);
    }
}

// AUD lines name audio tracks 3 and 4: "AUD  3", "AUD  3    4".
unsigned TracksOfNotes(const EdlEvent& event) {
    unsigned tracks = 0;
    for (std::size_t i = event.notesBefore; i < event.notes.size(); ++i) {
        const std::string_view note = event.notes[i];
        if (!note.starts_with("AUD"))
            continue;
        for (const char c : note.substr(3)) {
            if (c == '3')
                tracks |= 8u;
            else if (c == '4')
                tracks |= 16u;
        }
    }
    return tracks;
}

std::string Frames(std::int64_t frames) { return std::to_string(frames) + (frames == 1 ? " frame" : " frames"); }

// Whether the speed line says why the source lasts `source` frames for `record`: the source at
// |speed| / nominal of the record, within a frame.
bool SpeedExplains(const EdlSpeed& speed, std::int64_t record, std::int64_t source, int nominal) {
    const Int128 numerator = speed.framesPerSecond.numerator < 0 ? -Int128{speed.framesPerSecond.numerator}
                                                                 : Int128{speed.framesPerSecond.numerator};
    // |source × nominal × q - record × |p|| <= nominal × q, for a speed p/q.
    Int128 difference = Int128{source} * nominal * speed.framesPerSecond.denominator - Int128{record} * numerator;
    if (difference < 0)
        difference = -difference;
    return difference <= Int128{nominal} * speed.framesPerSecond.denominator;
}

struct TrackEnd {
    bool known = false;
    std::int64_t end = 0;
    std::int64_t event = 0;
};

void CheckTracks(const EdlEvent& event, TrackEnd (&ends)[kTracks], std::vector<EdlFinding>& findings) {
    const std::int64_t in = event.recordIn.Frames(), out = event.recordOut.Frames();
    if (out <= in)
        return;
    const unsigned tracks = TracksOf(event.track) | TracksOfNotes(event);
    // One finding for the tracks that meet the same event the same way.
    struct Meeting {
        EdlFinding::Kind kind;
        std::int64_t other, frames;
        std::string tracks;
    };
    std::vector<Meeting> meetings;
    for (int track = 0; track < kTracks; ++track) {
        if ((tracks & 1u << track) == 0)
            continue;
        TrackEnd& last = ends[track];
        // Lines of one event number are one edit: a key's background and foreground share their time.
        if (last.known && in != last.end && last.event != event.number) {
            const Meeting meeting{in < last.end ? EdlFinding::Kind::kOverlap : EdlFinding::Kind::kGap, last.event,
                                  in < last.end ? last.end - in : in - last.end, kTrackNames[track]};
            bool joined = false;
            for (Meeting& other : meetings)
                if (other.kind == meeting.kind && other.other == meeting.other && other.frames == meeting.frames) {
                    other.tracks += std::string(", ") + kTrackNames[track];
                    joined = true;
                }
            if (!joined)
                meetings.push_back(meeting);
        }
        if (!last.known || out > last.end)
            last = {true, out, event.number};
    }
    const std::string name = "event " + detail::EventName(event.number);
    for (const Meeting& meeting : meetings) {
        const std::string other = "event " + detail::EventName(meeting.other);
        findings.push_back(
            {meeting.kind, event.line, event.number,
             meeting.kind == EdlFinding::Kind::kOverlap
                 ? name + " starts " + Frames(meeting.frames) + " before " + other + " ends, on " + meeting.tracks
                 : name + " starts " + Frames(meeting.frames) + " after " + other + " ends, on " + meeting.tracks +
                       ": a gap"});
    }
}

// The timecodes that a lenient reading read from labels that drop-frame skips, while the event still
// holds what was read.
void CheckSkippedLabels(const EdlEvent& event, std::vector<EdlFinding>& findings) {
    const detail::EdlSource* source = detail::EdlOriginAccess::Source(event.origin);
    if (source == nullptr)
        return;
    const detail::EdlBlock& block = source->events[detail::EdlOriginAccess::Index(event.origin)];
    if (block.skippedLabels == 0)
        return;
    detail::EdlLineCursor cursor(source->bytes, block.eventLine, block.end);
    detail::EdlLine line;
    cursor.Next(line);
    Result<detail::EdlEventLine> read = detail::ReadEventLine(line.text, block.rate, {block.line, source->reading});
    if (!read)
        return;
    detail::PlaceInDays(read.value(), block.recordDay);
    const struct {
        const char* name;
        const Timecode& read;
        const Timecode& now;
    } timecodes[] = {{"source in", read->sourceIn, event.sourceIn},
                     {"source out", read->sourceOut, event.sourceOut},
                     {"record in", read->recordIn, event.recordIn},
                     {"record out", read->recordOut, event.recordOut}};
    const std::string name = "event " + detail::EventName(event.number);
    const std::string rate = detail::RateName(block.rate);
    for (int i = 0; i < 4; ++i)
        if ((block.skippedLabels & 1 << i) != 0 && detail::SameTimecode(timecodes[i].read, timecodes[i].now))
            findings.push_back({EdlFinding::Kind::kNoSuchLabel, event.line, event.number,
                                name + ": its " + timecodes[i].name + " names a label that " + rate +
                                    " skips, read as " + timecodes[i].now.ToString(true)});
    if ((block.skippedLabels & 1 << 4) != 0 && event.speed)
        findings.push_back({EdlFinding::Kind::kNoSuchLabel, event.line, event.number,
                            name + ": its speed line's timecode names a label that " + rate + " skips, read as " +
                                event.speed->entry.ToString(true)});
}

} // namespace

std::vector<EdlFinding> CheckEdl(const Edl& list) {
    std::vector<EdlFinding> findings;
    TrackEnd ends[kTracks];
    const int nominal = list.rate.Nominal();
    for (const EdlEvent& event : list.events) {
        const std::int64_t record = event.recordOut.Frames() - event.recordIn.Frames();
        const std::int64_t source = event.sourceOut.Frames() - event.sourceIn.Frames();
        if (record != source && !(event.speed && SpeedExplains(*event.speed, record, source, nominal))) {
            std::string message = "event " + detail::EventName(event.number) + ": the record lasts " + Frames(record) +
                                  " and the source " + Frames(source);
            message += event.speed ? ", which its speed line of " + ToDecimal(event.speed->framesPerSecond, 3) +
                                         " frames a second does not explain"
                                   : ", and no speed line explains it";
            findings.push_back({EdlFinding::Kind::kDurationMismatch, event.line, event.number, std::move(message)});
        }
        CheckTracks(event, ends, findings);
        CheckSkippedLabels(event, findings);
    }
    return findings;
}

} // namespace tavro::timecode
