// Pulldown: the cadences field by field, the edit point rule for video
// frames that hold two film frames, and whole minutes in both directions.
#include <gtest/gtest.h>

#include <string>

#include "Timecode/Pulldown.h"

using namespace tavro::timecode;

namespace {

FrameRate Rate(const char* text) { return *FrameRate::Parse(text); }

Pulldown Make(Cadence cadence, const char* video = "29.97", std::int64_t videoAnchor = 0, std::int64_t filmAnchor = 0) {
    PulldownSettings settings;
    settings.cadence = cadence;
    settings.video = Rate(video);
    settings.videoAnchor = Timecode(videoAnchor, settings.video);
    settings.filmAnchor = Timecode(filmAnchor, *FrameRate::Whole(24, settings.video.IsFractional()));
    return *Pulldown::Make(settings);
}

// The fields of one group, as the letters of each video frame's two fields,
// and where each video frame's edit point goes.
TEST(Pulldown, CadencesFieldByField) {
    static const struct {
        Cadence cadence;
        const char* fields;    // the letters of video frames 0 to 4
        const char* editPoint; // the film frame each one's edit point removes to
    } cases[] = {
        {Cadence::k23, "AA BB BC CD DD", "ABCDD"},
        {Cadence::k2332, "AA BB BC CC DD", "ABCCD"},
    };
    for (const auto& c : cases) {
        const Pulldown pulldown = Make(c.cadence);
        std::string fields, editPoints;
        for (int video = 0; video < 5; ++video) {
            const PulldownVideoFrame frame = *pulldown.VideoFrame(Timecode(video, pulldown.VideoRate()));
            if (video > 0)
                fields += ' ';
            fields += frame.firstLetter;
            fields += frame.secondLetter;
            EXPECT_EQ(frame.IsSplit(), frame.firstLetter != frame.secondLetter);
            editPoints +=
                static_cast<char>('A' + pulldown.FilmEditPoint(Timecode(video, pulldown.VideoRate()))->Frames());
        }
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(editPoints, c.editPoint);
    }
    // C in 2:3 starts on the second field of video frame 2 and ends on the first of frame 3.
    const PulldownFilmFrame c = *Make(Cadence::k23).FilmFrame(Timecode(2, Rate("23.976")));
    EXPECT_EQ(c.letter, 'C');
    EXPECT_EQ(c.fields, 2);
    EXPECT_EQ(c.firstVideo.Frames(), 2);
    EXPECT_EQ(c.firstField, 2);
    EXPECT_EQ(c.lastVideo.Frames(), 3);
    EXPECT_EQ(c.lastField, 1);
}

// A split frame's edit point goes to the film frame that begins in it, so a
// range of video frames keeps every film frame it shows whole, and none of
// which it shows less than half the fields: checked against the fields for
// every range of up to ten video frames from each frame of a group.
TEST(Pulldown, RemovedEditPointsKeepTheWholeFilmFramesOfARange) {
    for (const Cadence cadence : {Cadence::k23, Cadence::k2332}) {
        const Pulldown pulldown = Make(cadence);
        const FrameRate video = pulldown.VideoRate();
        for (int in = 0; in < 5; ++in) {
            for (int out = in; out <= in + 10; ++out) {
                SCOPED_TRACE("video [" + std::to_string(in) + ", " + std::to_string(out) + ")");
                const std::int64_t filmIn = pulldown.FilmEditPoint(Timecode(in, video))->Frames();
                const std::int64_t filmOut = pulldown.FilmEditPoint(Timecode(out, video))->Frames();
                for (std::int64_t film = 0; film < 12; ++film) {
                    const PulldownFilmFrame frame = *pulldown.FilmFrame(Timecode(film, pulldown.FilmRate()));
                    const std::int64_t first = frame.firstVideo.Frames() * 2 + frame.firstField - 1;
                    int shown = 0;
                    for (std::int64_t field = first; field < first + frame.fields; ++field)
                        shown += field >= 2 * in && field < 2 * out;
                    const bool kept = film >= filmIn && film < filmOut;
                    EXPECT_TRUE(kept || shown < frame.fields) << "film frame " << film << " is shown whole";
                    EXPECT_TRUE(!kept || shown * 2 >= frame.fields) << "film frame " << film << " is kept";
                }
            }
        }
    }
}

// A minute of film frames and of video frames in both directions, at every
// video rate, with anchors away from 0 and positions before them: the fields
// of consecutive film frames follow each other, every video field holds the
// film frame whose fields include it, and edit points come back.
TEST(Pulldown, WholeMinutesBothWays) {
    for (const Cadence cadence : {Cadence::k23, Cadence::k2332}) {
        for (const char* video : {"29.97", "29.97df", "30"}) {
            SCOPED_TRACE(video);
            const Pulldown pulldown = Make(cadence, video, 107892, 86400);
            const FrameRate filmRate = pulldown.FilmRate(), videoRate = pulldown.VideoRate();
            EXPECT_EQ(filmRate, *FrameRate::Whole(24, videoRate.IsFractional()));
            int mismatches = 0;
            std::int64_t nextField = 0;
            for (std::int64_t film = 86400 - 1440; film < 86400 + 1440; ++film) {
                const PulldownFilmFrame frame = *pulldown.FilmFrame(Timecode(film, filmRate));
                const std::int64_t first = (frame.firstVideo.Frames() - 107892) * 2 + frame.firstField - 1;
                const std::int64_t last = (frame.lastVideo.Frames() - 107892) * 2 + frame.lastField - 1;
                if ((film > 86400 - 1440 && first != nextField) || last - first + 1 != frame.fields ||
                    frame.letter != 'A' + (film - 86400 + 1440) % 4)
                    ++mismatches;
                nextField = last + 1;
                for (std::int64_t field = first; field <= last; ++field) {
                    const PulldownVideoFrame holder =
                        *pulldown.VideoFrame(Timecode(107892 + (field >= 0 ? field / 2 : (field - 1) / 2), videoRate));
                    const Timecode& held = (field % 2 == 0) ? holder.firstField : holder.secondField;
                    if (held.Frames() != film)
                        ++mismatches;
                }
                if (pulldown.FilmEditPoint(*pulldown.VideoEditPoint(Timecode(film, filmRate)))->Frames() != film)
                    ++mismatches;
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

TEST(Pulldown, DropFrameLabelsDoNotBreakTheCadence) {
    // 00:01:00;02 is video frame 1800 from 00:00:00;00: an A frame, film 00:01:00:00.
    const Pulldown pulldown = Make(Cadence::k23, "29.97df");
    const Timecode video = *Timecode::Parse("00:01:00;02", pulldown.VideoRate());
    EXPECT_EQ(pulldown.VideoFrame(video)->firstLetter, 'A');
    EXPECT_EQ(pulldown.FilmEditPoint(video)->ToString(), "00:01:00:00");
    EXPECT_EQ(pulldown.VideoEditPoint(*Timecode::Parse("00:01:00:00", pulldown.FilmRate()))->ToString(), "00:01:00;02");
}

TEST(Pulldown, RefusesOtherRates) {
    EXPECT_EQ(CadenceFromText("3:2").value(), Cadence::k23);
    EXPECT_EQ(CadenceName(*CadenceFromText("2:3:3:2")), "2:3:3:2");
    EXPECT_EQ(CadenceFromText("2:2").error().code, ErrorCode::kBadSettings);
    PulldownSettings settings;
    settings.video = Rate("25");
    EXPECT_EQ(Pulldown::Make(settings).error().code, ErrorCode::kBadFrameRate);
    settings.video = Rate("59.94");
    EXPECT_EQ(Pulldown::Make(settings).error().code, ErrorCode::kBadFrameRate);
    settings.video = Rate("29.97");
    settings.filmAnchor = Timecode(0, Rate("24"));
    EXPECT_EQ(Pulldown::Make(settings).error().code, ErrorCode::kRateMismatch);
    const Pulldown pulldown = Make(Cadence::k23);
    EXPECT_EQ(pulldown.FilmFrame(Timecode(0, Rate("24"))).error().code, ErrorCode::kRateMismatch);
    EXPECT_EQ(pulldown.VideoFrame(Timecode(0, Rate("29.97df"))).error().code, ErrorCode::kRateMismatch);
    EXPECT_EQ(Make(Cadence::k23, "29.97", INT64_MAX - 2, 0).FilmFrame(Timecode(INT64_MAX, Rate("23.976"))).error().code,
              ErrorCode::kOutOfRange);
}

} // namespace
