// Frame positions are int64; distances from the anchors are formed in 128
// bits and split into groups of four film frames and five video frames (ten
// fields) with floor division, so positions before an anchor follow the
// same cadence. Results are narrowed to 64 bits through To64.
#include "Timecode/Pulldown.h"

#include "Timecode/private/Errors.h"
#include "Timecode/private/Exact.h"
#include "Timecode/private/Labels.h"

namespace tavro::timecode {

namespace {

using detail::Int128;
using detail::MakeError;

// Lookup tables for one group of four film frames on ten fields. For 2:3, firstField is 0 2 5 7
// and filmOfField is 0 0 1 1 1 2 2 3 3 3; the edit points come out as 0 1 2 3 3 from video to film
// and 0 1 2 3 from film to video.
struct CadenceShape {
    int firstField[4] = {}; // of each film frame of a group, counted from the group's first field
    int fields[4] = {};
    int filmOfField[10] = {};
    int filmEditPoint[5] = {}; // of each video frame of a group
    int videoEditPoint[4] = {};
};

// The four counts must add up to 10, the size of filmOfField: a larger sum would run past it, and
// a smaller one would leave the last fields at film frame 0.
constexpr CadenceShape MakeShape(int a, int b, int c, int d) {
    CadenceShape shape;
    const int fields[4] = {a, b, c, d};
    for (int film = 0, field = 0; film < 4; ++film) {
        shape.firstField[film] = field;
        shape.fields[film] = fields[film];
        for (int i = 0; i < fields[film]; ++i)
            shape.filmOfField[field++] = film;
    }
    // The edit point rule of Pulldown::FilmEditPoint: the film frame of the first field, unless it began
    // in an earlier video frame and another begins in the second field.
    for (int video = 0; video < 5; ++video) {
        const int first = shape.filmOfField[2 * video];
        const bool split = shape.filmOfField[2 * video + 1] != first;
        // In 2:3, video frame 2 holds fields 4 and 5, of film frames 1 and 2. Film frame 1 began
        // at field 2, before this video frame, so the edit point is 2.
        shape.filmEditPoint[video] = shape.firstField[first] < 2 * video && split ? first + 1 : first;
    }
    // Counting down lets the earliest video frame win where two share a film frame: in 2:3, video
    // frames 4 and 3 both have edit point 3, and video frame 3 is written last.
    for (int video = 4; video >= 0; --video)
        if (shape.filmEditPoint[video] < 4)
            shape.videoEditPoint[shape.filmEditPoint[video]] = video;
    return shape;
}

constexpr CadenceShape kTwoThree = MakeShape(2, 3, 2, 3);
constexpr CadenceShape kTwoThreeThreeTwo = MakeShape(2, 3, 3, 2);

const CadenceShape& ShapeOf(Cadence cadence) { return cadence == Cadence::k2332 ? kTwoThreeThreeTwo : kTwoThree; }

char Letter(int inGroup) { return static_cast<char>('A' + inGroup); }

Error RateMismatch(const Timecode& timecode, const FrameRate& expected, const char* what) {
    const std::string text = timecode.ToString() + " at " + detail::RateName(timecode.Rate());
    return MakeError(ErrorCode::kRateMismatch,
                     text + ": a " + what + " frame of this pulldown is at " + detail::RateName(expected), text);
}

Error Beyond(const Timecode& timecode) {
    return MakeError(ErrorCode::kOutOfRange,
                     timecode.ToString() + " is beyond the range of a 64-bit frame count on the other side",
                     timecode.ToString());
}

struct Split {
    Int128 group;
    int inGroup;
};

// Floor division keeps inGroup from 0 to size - 1 before the anchor too: a distance of -1 with
// size 4 gives group -1 and inGroup 3, the last frame of the group before.
Split SplitInto(Int128 distance, int size) {
    const Int128 group = detail::FloorDivide(distance, size);
    return {group, static_cast<int>(distance - group * size)};
}

} // namespace

std::string_view CadenceName(Cadence cadence) { return cadence == Cadence::k2332 ? "2:3:3:2" : "2:3"; }

// "3:2" is a second spelling of the same cadence, which CadenceName writes back as "2:3". The
// match is exact, so blanks around the text are refused.
Result<Cadence> CadenceFromText(std::string_view text) {
    if (text == "2:3" || text == "3:2")
        return Cadence::k23;
    if (text == "2:3:3:2")
        return Cadence::k2332;
    return MakeError(ErrorCode::kBadSettings, "cadence " + detail::Quote(text) + " is neither 2:3 nor 2:3:3:2", text);
}

Result<Pulldown> Pulldown::Make(const PulldownSettings& settings) {
    const FrameRate video = settings.video;
    if (video.Nominal() != 30)
        return MakeError(ErrorCode::kBadFrameRate,
                         "pulldown spreads film over video at 29.97 or 30 fps, not at " + detail::RateName(video),
                         video.ToString());
    // The film rate is fractional when the video rate is, so that four film frames last as long as
    // five video frames: 4/24 s = 5/30 s, with both sides slowed alike.
    const FrameRate film = *FrameRate::Whole(24, video.IsFractional());
    const Timecode videoAnchor = settings.videoAnchor.value_or(Timecode(0, video));
    const Timecode filmAnchor = settings.filmAnchor.value_or(Timecode(0, film));
    // Only the frame counts of the anchors are kept, so their rates must be checked here. A
    // default anchor already has the right rate.
    if (!(videoAnchor.Rate() == video))
        return RateMismatch(videoAnchor, video, "video");
    if (!(filmAnchor.Rate() == film))
        return RateMismatch(filmAnchor, film, "film");
    return Pulldown(settings.cadence, video, film, videoAnchor.Frames(), filmAnchor.Frames());
}

Result<PulldownFilmFrame> Pulldown::FilmFrame(const Timecode& film) const {
    if (!(film.Rate() == mFilm))
        return RateMismatch(film, mFilm, "film");
    const CadenceShape& shape = ShapeOf(mCadence);
    const Split split = SplitInto(Int128{film.Frames()} - mFilmAnchor, 4);
    // Fields counted from the video anchor's first field.
    const Int128 first = split.group * 10 + shape.firstField[split.inGroup];
    // With 2:3 and both anchors at 0, film frame 5 is group 1, inGroup 1: its fields are 12 to 14,
    // so it runs from field 1 of video frame 6 to field 1 of video frame 7.
    const Int128 last = first + shape.fields[split.inGroup] - 1;
    const std::optional<std::int64_t> firstVideo = detail::To64(mVideoAnchor + detail::FloorDivide(first, 2));
    const std::optional<std::int64_t> lastVideo = detail::To64(mVideoAnchor + detail::FloorDivide(last, 2));
    if (!firstVideo || !lastVideo)
        return Beyond(film);
    // Gives 1 or 2, the field within its video frame. The remainder comes from floor division
    // because % would be -1 for odd fields before the anchor: field -3 is field 2 of video frame
    // -2.
    const auto fieldOf = [](Int128 field) { return static_cast<int>(field - detail::FloorDivide(field, 2) * 2) + 1; };
    return PulldownFilmFrame{Letter(split.inGroup), shape.fields[split.inGroup],  Timecode(*firstVideo, mVideo),
                             fieldOf(first),        Timecode(*lastVideo, mVideo), fieldOf(last)};
}

Result<PulldownVideoFrame> Pulldown::VideoFrame(const Timecode& video) const {
    if (!(video.Rate() == mVideo))
        return RateMismatch(video, mVideo, "video");
    const CadenceShape& shape = ShapeOf(mCadence);
    const Split split = SplitInto(Int128{video.Frames()} - mVideoAnchor, 5);
    const int first = shape.filmOfField[split.inGroup * 2], second = shape.filmOfField[split.inGroup * 2 + 1];
    const Int128 groupStart = Int128{mFilmAnchor} + split.group * 4;
    const std::optional<std::int64_t> firstFilm = detail::To64(groupStart + first);
    const std::optional<std::int64_t> secondFilm = detail::To64(groupStart + second);
    if (!firstFilm || !secondFilm)
        return Beyond(video);
    return PulldownVideoFrame{Timecode(*firstFilm, mFilm), Timecode(*secondFilm, mFilm), Letter(first), Letter(second)};
}

Result<Timecode> Pulldown::FilmEditPoint(const Timecode& video) const {
    if (!(video.Rate() == mVideo))
        return RateMismatch(video, mVideo, "video");
    const Split split = SplitInto(Int128{video.Frames()} - mVideoAnchor, 5);
    const std::optional<std::int64_t> film =
        detail::To64(Int128{mFilmAnchor} + split.group * 4 + ShapeOf(mCadence).filmEditPoint[split.inGroup]);
    if (!film)
        return Beyond(video);
    return Timecode(*film, mFilm);
}

// Going to video and back through FilmEditPoint returns the same film frame in both cadences,
// where the results fit. The other way round need not: in 2:3, video frame 4 of a group gives film
// frame 3, which gives video frame 3.
Result<Timecode> Pulldown::VideoEditPoint(const Timecode& film) const {
    if (!(film.Rate() == mFilm))
        return RateMismatch(film, mFilm, "film");
    const Split split = SplitInto(Int128{film.Frames()} - mFilmAnchor, 4);
    const std::optional<std::int64_t> video =
        detail::To64(Int128{mVideoAnchor} + split.group * 5 + ShapeOf(mCadence).videoEditPoint[split.inGroup]);
    if (!video)
        return Beyond(film);
    return Timecode(*video, mVideo);
}

} // namespace tavro::timecode
