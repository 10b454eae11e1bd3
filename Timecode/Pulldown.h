#pragma once

// Pulldown: film frames at 23.976 (or 24) spread over the fields of video
// at 29.97 (drop-frame or not, or 30), four film frames to five video
// frames, in one of two cadences counted from an A frame:
//   2:3      A B C D hold 2, 3, 2, 3 fields: video frames AA BB BC CD DD
//   2:3:3:2  A B C D hold 2, 3, 3, 2 fields: video frames AA BB BC CC DD
// Video frames are counted as frames, so drop-frame labels change nothing
// of the cadence. Fields are numbered 1 and 2 in the order they are shown.

#include <cstdint>
#include <optional>
#include <string_view>

#include "Timecode/Export.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Result.h"
#include "Timecode/Timecode.h"

namespace tavro::timecode {

enum class Cadence {
    k23,   // 2:3 (often called 3:2): the telecine cadence
    k2332, // 2:3:3:2 ("advanced" pulldown): one video frame in five holds two film frames and is dropped
           // when it is removed
};

// "2:3" and "2:3:3:2", the names the cadences are read by; "3:2" is read as 2:3 too, as it is often
// called. Any other text is kBadSettings.
TAVRO_TIMECODE_API std::string_view CadenceName(Cadence cadence);
TAVRO_TIMECODE_API Result<Cadence> CadenceFromText(std::string_view text);

struct PulldownSettings {
    Cadence cadence = Cadence::k23;
    // 29.97, 29.97df or 30; the film rate is four fifths of it (23.976, or 24 for 30).
    FrameRate video = *FrameRate::Whole(30, true);
    // A video frame whose first field is the first field of an A frame, at the video rate, and that
    // A frame, at the film rate; each 00:00:00:00 when not given.
    std::optional<Timecode> videoAnchor;
    std::optional<Timecode> filmAnchor;
};

// Where a film frame is in the video.
struct PulldownFilmFrame {
    char letter = 'A';   // its place in the cadence: 'A' to 'D'
    int fields = 2;      // 2 or 3
    Timecode firstVideo; // the video frame of its first field
    int firstField = 1;  // 1 or 2
    Timecode lastVideo;  // the video frame of its last field
    int lastField = 2;   // 1 or 2
};

// What a video frame holds: the film frame of each of its fields.
struct PulldownVideoFrame {
    Timecode firstField, secondField; // at the film rate
    char firstLetter = 'A', secondLetter = 'A';
    // Whether its fields hold two film frames (BC and CD in 2:3, BC in 2:3:3:2).
    bool IsSplit() const { return firstField.Frames() != secondField.Frames(); }
};

class TAVRO_TIMECODE_API Pulldown {
public:
    // Checks the settings: the video rate (kBadFrameRate for a nominal rate other than 30) and the
    // anchors' rates (kRateMismatch).
    static Result<Pulldown> Make(const PulldownSettings& settings);

    Cadence GetCadence() const { return mCadence; }
    FrameRate VideoRate() const { return mVideo; }
    FrameRate FilmRate() const { return mFilm; }

    // The fields that carry a film frame. A timecode at another rate than FilmRate() is kRateMismatch;
    // a video frame beyond 64 bits kOutOfRange (the same for every call below).
    //   2:3 from 00:00:00:00: film frame 2 (C) → fields 2 of video frame 2 and 1 of video frame 3
    Result<PulldownFilmFrame> FilmFrame(const Timecode& film) const;
    // The film frames in the fields of a video frame, which must be at VideoRate().
    //   2:3: video frame 3 → C in its first field, D in its second (split)
    Result<PulldownVideoFrame> VideoFrame(const Timecode& video) const;

    // Removing pulldown from an edit point (a boundary, the start of a video frame): it goes to the
    // start of the film frame in the video frame's first field, unless the video frame holds two film
    // frames, whose first began in the video frame before: then to the start of the second, the one
    // that begins in it. So a cut never starts on the last field of a film frame shown before it, and
    // every cut on a frame of whole film frames keeps that frame:
    //   2:3      video frames AA BB BC CD DD → film A B C D D (BC goes to C, CD to D)
    //   2:3:3:2  video frames AA BB BC CC DD → film A B C C D (BC goes to C: the dropped frame)
    // This is the nearest film boundary counted in fields, halves going to the later one, the shared
    // rounding rule applied to the cadence. A range of video frames keeps every film frame it shows
    // whole, and none that it shows less than half of; a range of only CD (2:3) or only BC (2:3:3:2)
    // keeps no film frame.
    Result<Timecode> FilmEditPoint(const Timecode& video) const;
    // Adding pulldown to an edit point: the first video frame whose edit point removes to this film
    // frame, so that FilmEditPoint(VideoEditPoint(f)) == f.
    //   2:3 film A B C D → video frames 0 1 2 3;  2:3:3:2 → 0 1 2 4
    Result<Timecode> VideoEditPoint(const Timecode& film) const;

private:
    Pulldown(Cadence cadence, FrameRate video, FrameRate film, std::int64_t videoAnchor, std::int64_t filmAnchor)
            : mCadence(cadence), mVideo(video), mFilm(film), mVideoAnchor(videoAnchor), mFilmAnchor(filmAnchor) {}

    Cadence mCadence;
    FrameRate mVideo, mFilm;
    std::int64_t mVideoAnchor, mFilmAnchor;
};

} // namespace tavro::timecode
