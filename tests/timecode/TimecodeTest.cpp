/*
 * Exercises Timecode as a frame count paired with a rate: writing and parsing labels, moving to
 * and from samples, converting between rates, adding, comparing and hashing, up to expressions
 * that combine these. Expected values are exact integers, many at the limits of 64 bits, where a
 * product needs a wider type and a double would lose digits. Seeded random loops check laws, such
 * as a sum being undone by a difference, beside the fixed tables. Operations that can fail return
 * a Result: valid cases dereference it directly, refused ones look at its error code.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Timecode/Timecode.h"

using namespace tavro::timecode;

namespace {

// Dereferences the parse result unchecked, so it is meant for rate texts known to be valid.
FrameRate Rate(const char* text) { return *FrameRate::Parse(text); }

TEST(TimecodeText, WritesLabels) {
    static const struct {
        // INT64_MIN has no positive counterpart in 64 bits, so its label cannot be made by
        // negating the count first. At 1 fps its 2^63 seconds are 2562047788015215 hours and 1808
        // seconds, hence the 30:08.
        std::int64_t frames;
        // The rate sets the width of the frame field: at least two digits, as in 09 at 10 fps, and
        // more where the largest frame number needs them, as in 119 at 120 fps.
        const char* rate;
        // Wrapping brings the count into 0 up to one day, for negative counts too: -1 becomes the
        // last frame of the day, and 150 hours become 150 - 6 * 24 = 6.
        bool wrap;
        const char* text;
    } cases[] = {
        {0, "30", false, "00:00:00:00"},
        {107892, "29.97df", false, "01:00:00;00"},
        {1800, "29.97df", false, "00:01:00;02"},
        {17982, "29.97df", false, "00:10:00;00"},
        {-1, "30", false, "-00:00:00:01"},
        {-1, "30", true, "23:59:59:29"},
        {-1, "29.97df", true, "23:59:59;29"},
        {30 * 3600 * 150, "30", false, "150:00:00:00"},
        {30 * 3600 * 150, "30", true, "06:00:00:00"},
        {119, "120", false, "00:00:00:119"},
        {9, "10", false, "00:00:00:09"},
        {99999, "100000", false, "00:00:00:99999"},
        {INT64_MIN, "1", false, "-2562047788015215:30:08:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Timecode(c.frames, Rate(c.rate)).ToString(c.wrap), c.text) << c.frames << " at " << c.rate;
}

TEST(TimecodeText, ParsesLabelsAndFrameCounts) {
    // An hour of 30 labels a second has 108000 of them. Drop-frame skips two in each minute except
    // every tenth, 54 minutes an hour, which leaves 108000 - 108 = 107892 frames.
    EXPECT_EQ(Timecode::Parse("01:00:00;00", Rate("29.97df"))->Frames(), 107892);
    // A text without separators is a count of frames, not the last field of a label, so it may
    // exceed the rate.
    EXPECT_EQ(Timecode::Parse("250", Rate("25"))->Frames(), 250);
    EXPECT_EQ(Timecode::Parse(" -250 ", Rate("25"))->Frames(), -250);
    EXPECT_EQ(Timecode::Parse("-00:00:01:00", Rate("25"))->Frames(), -25);
    EXPECT_EQ(Timecode::Parse("00:00:00:25", Rate("25")).error().code, ErrorCode::kFieldOutOfRange);
    EXPECT_EQ(Timecode::Parse("00:01:00;00", Rate("29.97df")).error().code, ErrorCode::kNoSuchDropFrameLabel);
    EXPECT_EQ(Timecode::Parse("9223372036854775808", Rate("25")).error().code, ErrorCode::kOutOfRange);
    EXPECT_EQ(Timecode::Parse("", Rate("25")).error().code, ErrorCode::kEmptyText);
    // Lenient: the host's field reading; a skipped label is its minute's first frame.
    EXPECT_EQ(Timecode::Parse("1/2/3/4", Rate("25"), Reading::kLenient)->Frames(), ((1 * 60 + 2) * 60 + 3) * 25 + 4);
    // The host reads the digits after a "." as a fraction of the frame before them.
    EXPECT_EQ(Timecode::Parse("1.2.3.4", Rate("25"), Reading::kLenient)->Frames(), 1);
    EXPECT_EQ(Timecode::Parse("00:01:00;00", Rate("29.97df"), Reading::kLenient)->Frames(), 1800);
    // Lenient reading also lets a field run past its range: frame 30 at 25 fps counts as 30
    // frames, where the strict reading refuses frame 25.
    EXPECT_EQ(Timecode::Parse("-00:00:00:30", Rate("25"), Reading::kLenient)->Frames(), -30);
}

// Every label of a day reads back to its frame, at the drop-frame rates too.
TEST(TimecodeText, LabelsOfADayReadBack) {
    for (const char* rate : {"24", "29.97df", "59.94df", "120"}) {
        const FrameRate r = Rate(rate);
        // A day has 1440 minutes, of which 144 are tenth minutes that skip nothing, leaving 1296.
        // Each of those skips 2 labels for every 30 of the nominal rate: 2592 a day at 29.97, so
        // 2589408 frames, and 5184 a day at 59.94.
        const std::int64_t day =
            r.Nominal() * std::int64_t{86400} - (r.IsDropFrame() ? r.Nominal() / 30 * 2 * 1296 : 0);
        // The step of 7 keeps the sweep short. It shares no factor with 24, 30, 60 or 120, so the
        // tested frame numbers shift from second to second instead of repeating.
        for (std::int64_t frame = 0; frame < day; frame += 7) {
            const std::string text = Timecode(frame, r).ToString();
            const Result<Timecode> back = Timecode::Parse(text, r);
            ASSERT_TRUE(back.ok()) << text << ": " << back.error().message;
            ASSERT_EQ(back->Frames(), frame) << text;
        }
    }
}

// Samples map to frames by rounding down, and a frame maps back to the first sample at or after
// its start. Both directions must round that way before zero as well: sample -1 belongs to frame
// -1, not to frame 0.
TEST(TimecodeSamples, FramesHoldSamplesAndStartAtTheirFirst) {
    EXPECT_EQ(Timecode::FromSamples(1601, 48000, Rate("30"))->Frames(), 1);
    EXPECT_EQ(Timecode::FromSamples(1599, 48000, Rate("30"))->Frames(), 0);
    EXPECT_EQ(Timecode::FromSamples(-1, 48000, Rate("30"))->Frames(), -1);
    // Frame 1 starts at 1601.6 samples, so its first whole sample is 1602; frame -1 starts at
    // -1601.6, so its first is -1601.
    EXPECT_EQ(Timecode(1, Rate("29.97")).FirstSample(48000).value(), 1602);
    EXPECT_EQ(Timecode(-1, Rate("29.97")).FirstSample(48000).value(), -1601);
    EXPECT_EQ(Timecode::FromSamples(0, 0, Rate("30")).error().code, ErrorCode::kBadSampleRate);
    EXPECT_EQ(Timecode(INT64_MAX, Rate("1")).FirstSample(48000).error().code, ErrorCode::kOutOfRange);
    EXPECT_EQ(Timecode::FromSamples(INT64_MAX, 1, Rate("1000000")).error().code, ErrorCode::kOutOfRange);
    std::mt19937_64 random(5);
    // Within 2^40 frames the positions fit 64 bits even in the widest case, 1 fps at 384 kHz,
    // where they reach about 4.2e17.
    std::uniform_int_distribution<std::int64_t> frames(-(std::int64_t{1} << 40), std::int64_t{1} << 40);
    for (const char* rate : {"23.976", "25", "29.97df", "119.88", "1"})
        for (const int sampleRate : {8000, 44100, 48000, 384000})
            for (int i = 0; i < 200; ++i) {
                const Timecode t(frames(random), Rate(rate));
                const std::int64_t first = *t.FirstSample(sampleRate);
                ASSERT_EQ(Timecode::FromSamples(first, sampleRate, t.Rate())->Frames(), t.Frames());
                // The sample just before must belong to the previous frame. This needs frames of
                // at least one sample, which holds here: the shortest, 119.88 fps at 8 kHz, has
                // about 66.
                ASSERT_EQ(Timecode::FromSamples(first - 1, sampleRate, t.Rate())->Frames(), t.Frames() - 1);
            }
}

TEST(TimecodeConversion, RoundsAsAsked) {
    static const struct {
        std::int64_t frames;
        const char* from;
        const char* to;
        // The order differs from the sample rate table below, which lists down before nearest.
        // Down means towards minus infinity, so -0.833 gives -1 down and 0 up.
        std::int64_t nearest, down, up;
    } cases[] = {
        {86400, "24", "25", 90000, 90000, 90000},
        {1, "30", "25", 1, 0, 1},     // 0.833
        {3, "30", "25", 3, 2, 3},     // 2.5: halves go to the later frame
        {-3, "30", "25", -2, -3, -2}, // -2.5
        {-1, "30", "25", -1, -1, 0},  // -0.833
        {1000, "29.97", "30", 1001, 1001, 1001},
        {1001, "30", "29.97", 1000, 1000, 1000},
        {1, "29.97", "30", 1, 1, 2},                    // 1.001
        {107892, "29.97df", "25", 90000, 89999, 90000}, // 89999.91
        {INT64_MAX, "1", "1", INT64_MAX, INT64_MAX, INT64_MAX},
    };
    for (const auto& c : cases) {
        // Conversion keeps the instant and not the label: 107892 frames read 01:00:00;00 at 29.97
        // drop-frame, but last slightly less than an hour, so rounding down at 25 fps gives 89999
        // and not 90000.
        const Timecode t(c.frames, Rate(c.from));
        EXPECT_EQ(t.ConvertTo(Rate(c.to), Rounding::kNearest)->Frames(), c.nearest) << c.frames << " " << c.from;
        EXPECT_EQ(t.ConvertTo(Rate(c.to), Rounding::kDown)->Frames(), c.down) << c.frames << " " << c.from;
        EXPECT_EQ(t.ConvertTo(Rate(c.to), Rounding::kUp)->Frames(), c.up) << c.frames << " " << c.from;
    }
    EXPECT_EQ(Timecode(INT64_MAX, Rate("1")).ConvertTo(Rate("2")).error().code, ErrorCode::kOutOfRange);
}

TEST(SampleRateConversion, IsExactAndRoundsAsAsked) {
    static const struct {
        std::int64_t samples;
        // Sample rates may use the whole positive range of int, beyond what a frame rate allows.
        // INT64_MAX times INT32_MAX takes 94 bits, so the conversion needs a wider intermediate
        // value.
        int from, to;
        // Large rows end close to a whole number on purpose. INT64_MAX / INT32_MAX is 4294967298
        // with remainder 1, so up must give 4294967299 while the other two stay. INT64_MAX from 96
        // to 48 kHz is exactly a half, which goes to the later sample.
        std::int64_t down, nearest, up;
    } cases[] = {
        {0, 44100, 48000, 0, 0, 0},
        {48000, 48000, 44100, 44100, 44100, 44100},
        {1, 44100, 48000, 1, 1, 2},     // 1.088
        {-1, 44100, 48000, -2, -1, -1}, // -1.088
        {3, 48000, 8000, 0, 1, 1},      // 0.5: halves go to the later sample
        {-3, 48000, 8000, -1, 0, 0},    // -0.5
        {1000000007, 44100, 48000, 1088435381, 1088435382, 1088435382},
        {-1000000007, 44100, 48000, -1088435382, -1088435382, -1088435381},
        {INT64_MAX, 48000, 48000, INT64_MAX, INT64_MAX, INT64_MAX},
        {INT64_MIN, 48000, 48000, INT64_MIN, INT64_MIN, INT64_MIN},
        {INT64_MAX, 96000, 48000, 4611686018427387903, 4611686018427387904, 4611686018427387904},
        {INT64_MIN, 96000, 48000, -4611686018427387904, -4611686018427387904, -4611686018427387904},
        {INT64_MAX, 48000, 44100, 8473973058860325272, 8473973058860325273, 8473973058860325273},
        {INT64_MIN, 48000, 44100, -8473973058860325274, -8473973058860325274, -8473973058860325273},
        // Rates beyond any frame rate: the 32-bit extremes.
        {INT64_MAX, INT32_MAX, 1, 4294967298, 4294967298, 4294967299},
        {INT64_MIN, INT32_MAX, 1, -4294967299, -4294967298, -4294967298},
        {INT64_MAX, INT32_MAX, INT32_MAX - 1, 9223372032559808508, 9223372032559808509, 9223372032559808509},
        {-1, 1, INT32_MAX, -INT32_MAX, -INT32_MAX, -INT32_MAX},
        // The last positions whose conversion fits 64 bits.
        {INT64_MAX / 2, 1, 2, INT64_MAX - 1, INT64_MAX - 1, INT64_MAX - 1},
        {INT64_MIN / 2, 1, 2, INT64_MIN, INT64_MIN, INT64_MIN},
    };
    for (const auto& c : cases) {
        const std::string what =
            std::to_string(c.samples) + " from " + std::to_string(c.from) + " to " + std::to_string(c.to);
        EXPECT_EQ(*ConvertSampleRate(c.samples, c.from, c.to, Rounding::kDown), c.down) << what;
        EXPECT_EQ(*ConvertSampleRate(c.samples, c.from, c.to, Rounding::kNearest), c.nearest) << what;
        EXPECT_EQ(*ConvertSampleRate(c.samples, c.from, c.to, Rounding::kUp), c.up) << what;
    }
}

// INT64_MAX / 2 + 1 is 2^62, and doubling it gives 2^63, one more than fits. Equal rates get no
// shortcut past the check: INT32_MIN to INT32_MIN is still a bad rate.
TEST(SampleRateConversion, RefusesWhatItCannotAnswer) {
    static const struct {
        std::int64_t samples;
        int from, to;
        ErrorCode code;
        const char* message;
    } cases[] = {
        {INT64_MAX / 2 + 1, 1, 2, ErrorCode::kOutOfRange,
         "4611686018427387904 samples at 1 Hz are beyond the range of a 64-bit sample position at 2 Hz"},
        {INT64_MIN / 2 - 1, 1, 2, ErrorCode::kOutOfRange, "beyond the range of a 64-bit sample position"},
        {INT64_MAX, 44100, 48000, ErrorCode::kOutOfRange, "beyond the range"},
        {INT64_MIN, 1, INT32_MAX, ErrorCode::kOutOfRange, "beyond the range"},
        {1, 0, 48000, ErrorCode::kBadSampleRate, "sample rate 0 is not a positive number of samples a second"},
        {1, 48000, -44100, ErrorCode::kBadSampleRate, "sample rate -44100 is not"},
        {1, INT32_MIN, INT32_MIN, ErrorCode::kBadSampleRate, "is not a positive number"},
    };
    // Each refusal must be the same under all three roundings, since rounding cannot bring these
    // results back into range.
    for (const auto& c : cases)
        for (const Rounding rounding : {Rounding::kDown, Rounding::kNearest, Rounding::kUp}) {
            const Result<std::int64_t> converted = ConvertSampleRate(c.samples, c.from, c.to, rounding);
            ASSERT_FALSE(converted.ok()) << c.message;
            EXPECT_EQ(converted.error().code, c.code) << converted.error().message;
            EXPECT_NE(converted.error().message.find(c.message), std::string::npos) << converted.error().message;
        }
}

// Sample rates were once converted as frame rates whose frames are samples; every rate that
// could be one keeps its answers.
TEST(SampleRateConversion, AgreesWithConversionBetweenWholeFrameRates) {
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> rates(1, FrameRate::kLargestNominal);
    std::uniform_int_distribution<std::int64_t> positions(-(std::int64_t{1} << 50), std::int64_t{1} << 50);
    for (int i = 0; i < 20000; ++i) {
        // A quarter of the rounds fix the source at 44100 and another quarter fix the target at
        // 48000, so these common rates are tested against many others.
        const int from = i % 4 == 0 ? 44100 : rates(random), to = i % 4 == 1 ? 48000 : rates(random);
        // The shift spreads the magnitudes from about 2^50 down to about 2^11, as uniform draws
        // alone would nearly all be huge.
        const std::int64_t samples = positions(random) >> (i % 40);
        for (const Rounding rounding : {Rounding::kDown, Rounding::kNearest, Rounding::kUp})
            ASSERT_EQ(*ConvertSampleRate(samples, from, to, rounding),
                      Timecode(samples, *FrameRate::Whole(from)).ConvertTo(*FrameRate::Whole(to), rounding)->Frames())
                << samples << " from " << from << " to " << to;
    }
}

TEST(TimecodeArithmetic, SumsAndDifferencesAreExact) {
    const FrameRate rate = Rate("25");
    const Timecode hour = *Timecode::Parse("01:00:00:00", rate);
    const Timecode tenMinutes = *Timecode::Parse("00:10:00:00", rate);
    EXPECT_EQ(hour.Plus(tenMinutes)->ToString(), "01:10:00:00");
    EXPECT_EQ(hour.Minus(tenMinutes)->ToString(), "00:50:00:00");
    EXPECT_EQ(tenMinutes.Minus(hour)->ToString(), "-00:50:00:00");
    EXPECT_EQ(hour.Plus(-1)->ToString(), "00:59:59:24");
    // The result is the second argument minus the first. Minute 59 is not a tenth minute, so it
    // has 1800 - 2 = 1798 frames.
    EXPECT_EQ(*FramesBetween(*Timecode::Parse("00:59:00;02", Rate("29.97df")),
                             *Timecode::Parse("01:00:00;00", Rate("29.97df"))),
              1798);

    std::mt19937_64 random(9);
    // A sum of three values within 2^60 stays below 2^63, so the laws below hold without meeting
    // the range check in either grouping.
    std::uniform_int_distribution<std::int64_t> frames(-(std::int64_t{1} << 60), std::int64_t{1} << 60);
    for (int i = 0; i < 1000; ++i) {
        const Timecode a(frames(random), rate), b(frames(random), rate), c(frames(random), rate);
        ASSERT_EQ(*a.Plus(b)->Minus(b), a);
        ASSERT_EQ(*a.Plus(b), *b.Plus(a));
        ASSERT_EQ(*a.Plus(b)->Plus(c), *a.Plus(*b.Plus(c)));
        ASSERT_EQ(*FramesBetween(a, *a.Plus(b)), b.Frames());
        ASSERT_EQ(a < *a.Plus(1), true);
    }
}

TEST(TimecodeArithmetic, RefusesWhatItCannotAnswer) {
    const Timecode a(10, Rate("25")), b(10, Rate("30"));
    // Different rates are refused even though both operands have instants that could be compared;
    // adding needs an explicit ConvertTo first.
    const Result<Timecode> mixed = a.Plus(b);
    EXPECT_EQ(mixed.error().code, ErrorCode::kRateMismatch);
    EXPECT_NE(mixed.error().message.find("25 fps"), std::string::npos) << mixed.error().message;
    EXPECT_EQ(a.Minus(Timecode(1, Rate("29.97df"))).error().code, ErrorCode::kRateMismatch);
    EXPECT_EQ(FramesBetween(a, b).error().code, ErrorCode::kRateMismatch);
    EXPECT_EQ(Timecode(INT64_MAX, Rate("25")).Plus(1).error().code, ErrorCode::kOutOfRange);
    EXPECT_EQ(Timecode(INT64_MIN, Rate("25")).Minus(1).error().code, ErrorCode::kOutOfRange);
    EXPECT_EQ(FramesBetween(Timecode(INT64_MIN, Rate("25")), Timecode(INT64_MAX, Rate("25"))).error().code,
              ErrorCode::kOutOfRange);
    // With both options off the result is neither wrapped nor allowed below zero: 10 - 11 is
    // refused, and the message shows the label it would have had. Exactly zero is still accepted.
    const Result<Timecode> negative = a.Minus(11, {false, false});
    EXPECT_EQ(negative.error().code, ErrorCode::kNegativeResult);
    EXPECT_NE(negative.error().message.find("-00:00:00:01"), std::string::npos) << negative.error().message;
    EXPECT_EQ(a.Minus(10, {false, false})->Frames(), 0);
}

TEST(TimecodeArithmetic, WrapsIntoADay) {
    const FrameRate rate = Rate("29.97df");
    // Wrapping comes before the check for negative results, so 0 - 1 gives the last frame of the
    // day even though negative results are not allowed here.
    const ArithmeticOptions wrap{true, false};
    const Timecode late = *Timecode::Parse("23:59:59;29", rate);
    EXPECT_EQ(late.Plus(1, wrap)->ToString(), "00:00:00;00");
    EXPECT_EQ(Timecode(0, rate).Minus(1, wrap)->ToString(), "23:59:59;29");
    EXPECT_EQ(Timecode(0, Rate("25")).Plus(25 * 86400 * 3 + 5, wrap)->Frames(), 5);
}

TEST(TimecodeOrder, ComparesInstantsAcrossRates) {
    EXPECT_LT(Timecode(1, Rate("30")), Timecode(1, Rate("25")));
    EXPECT_GT(Timecode(1001, Rate("29.97")), Timecode(1000, Rate("30")));
    // The same count is later at the slower rate when positive, and earlier when negative. Counts
    // this large must be compared in more than 64 bits, because they are multiplied by the rates.
    EXPECT_EQ(Timecode(INT64_MAX, Rate("1")) <=> Timecode(INT64_MAX, Rate("1000000")), std::weak_ordering::greater);
    EXPECT_EQ(Timecode(-INT64_MAX, Rate("1000000")) <=> Timecode(-INT64_MAX, Rate("1")), std::weak_ordering::greater);
    // One instant at two rates: equal and equivalent, though not identical.
    static const struct {
        // Each pair lies on one instant but differs in rate: 30000 frames at 30000/1001 last 1001
        // seconds, as do 1001 frames at 1 fps. The last pair, at 2^62 - 1 seconds, has more digits
        // than a double can hold.
        Timecode a, b;
    } sameInstant[] = {
        {Timecode(25, Rate("25")), Timecode(24, Rate("24"))},
        {Timecode(30, Rate("30")), Timecode(25, Rate("25"))},
        {Timecode(0, Rate("29.97")), Timecode(0, Rate("29.97df"))},
        {Timecode(30000, Rate("30000/1001")), Timecode(1001, Rate("1"))},
        {Timecode(-48, Rate("24")), Timecode(-2, Rate("1"))},
        {Timecode(INT64_MAX - INT64_MAX % 2, Rate("2")), Timecode(INT64_MAX / 2, Rate("1"))},
    };
    for (const auto& c : sameInstant) {
        EXPECT_EQ(c.a, c.b) << c.a << " at " << c.a.Rate() << " and " << c.b << " at " << c.b.Rate();
        EXPECT_EQ(c.a <=> c.b, std::weak_ordering::equivalent);
        EXPECT_FALSE(c.a < c.b || c.b < c.a);
        // Equal values must hash alike, or an unordered container would store one instant twice,
        // so the hash has to depend on the instant and not on count and rate separately. Identical
        // is the stricter test that tells the rates apart.
        EXPECT_EQ(c.a.Hash(), c.b.Hash()) << c.a << " and " << c.b;
        EXPECT_EQ(std::hash<Timecode>{}(c.a), std::hash<Timecode>{}(c.b));
        EXPECT_FALSE(c.a.Identical(c.b));
        EXPECT_TRUE(c.a.Identical(c.a));
    }
    // Neighbouring instants hash apart (a hash of the frame count alone, or of the rate alone, would not).
    EXPECT_NE(Timecode(1, Rate("25")).Hash(), Timecode(1, Rate("24")).Hash());
    EXPECT_NE(Timecode(1, Rate("25")).Hash(), Timecode(2, Rate("25")).Hash());
    EXPECT_NE(Timecode(-1, Rate("25")).Hash(), Timecode(1, Rate("25")).Hash());
}

TEST(TimecodeFormat, ShowsItsFirstSampleInAnyDisplay) {
    DisplaySettings settings;
    settings.display = Display::kSamples;
    // The samples display gives the first sample of the frame, 1601.6 rounded up. In the SMPTE
    // case below the settings' frame rate is left alone, and the label is expected at the
    // timecode's own rate.
    EXPECT_EQ(*Timecode(1, Rate("29.97")).Format(settings), "1602");
    settings.display = Display::kSmpte;
    EXPECT_EQ(*Timecode(107892, Rate("29.97df")).Format(settings), "01:00:00;00");
    settings.sampleRate = 0;
    EXPECT_EQ(Timecode(1, Rate("25")).Format(settings).error().code, ErrorCode::kBadSampleRate);
}

TEST(Evaluate, SumsTermsAtOneRate) {
    static const struct {
        // Spaces around the operators are optional. A minus may open the expression as a sign,
        // with spaces before the number, but a plus may not, as the refusals below show.
        const char* expression;
        const char* rate;
        const char* result;
    } cases[] = {
        {"01:00:00:00 + 00:10:00:00 - 250", "25", "01:09:50:00"},
        {"01:00:00:00+00:10:00:00-250", "25", "01:09:50:00"},
        {"-250", "25", "-00:00:10:00"},
        {"  - 250 + 500 ", "25", "00:00:10:00"},
        {"00:59:59;28 + 2", "29.97df", "01:00:00;00"},
        {"100", "30", "00:00:03:10"},
    };
    for (const auto& c : cases) {
        const Result<Timecode> value = Evaluate(c.expression, Rate(c.rate));
        ASSERT_TRUE(value.ok()) << c.expression << ": " << value.error().message;
        EXPECT_EQ(value->ToString(), c.result) << c.expression;
    }
    EXPECT_EQ(Evaluate("00:00:00:00 - 1", Rate("25"), {true, true})->ToString(), "23:59:59:24");
    // In lenient reading the slashes separate the fields of one label and do not divide; the + 1
    // is then added as a frame, turning the final 4 into 5.
    EXPECT_EQ(Evaluate("1/2/3/4 + 1", Rate("25"), {}, Reading::kLenient)->Frames(), ((1 * 60 + 2) * 60 + 3) * 25 + 5);
}

TEST(Evaluate, RefusesWithTheReason) {
    static const struct {
        // Spacing decides how a foreign character is reported: "2*" is one term with a stray
        // character in it, while a "*" standing alone is a second term with no operator before it.
        const char* expression;
        ErrorCode code;
        const char* message;
    } cases[] = {
        {"00:00:10:00 -", ErrorCode::kBadExpression, "nothing after '-' at the end of '00:00:10:00 -'"},
        {"", ErrorCode::kEmptyText, "no expression"},
        {"1 + + 2", ErrorCode::kBadExpression, "'+' where a term was expected"},
        {"1 2", ErrorCode::kBadExpression, "two terms with no '+' or '-' between them"},
        {"+1", ErrorCode::kBadExpression, "'+' where a term was expected"},
        {"00:00:00:30 + 1", ErrorCode::kFieldOutOfRange, "frame 30 does not exist at 25 fps"},
        {"1 + 2*", ErrorCode::kStrayCharacter, "'*'"},
        {"1 * 2", ErrorCode::kBadExpression, "two terms"},
        {"9223372036854775807 + 1", ErrorCode::kOutOfRange, "beyond the range"},
        {"1 - 2", ErrorCode::kNegativeResult, "negative results are refused"},
    };
    for (const auto& c : cases) {
        // Both options are off, so "1 - 2" fails as a negative result. The largest 64-bit count is
        // valid as a term, and it is the + 1 that goes beyond the range.
        const Result<Timecode> value = Evaluate(c.expression, Rate("25"), {false, false});
        ASSERT_FALSE(value.ok()) << c.expression;
        EXPECT_EQ(value.error().code, c.code) << c.expression << ": " << value.error().message;
        EXPECT_NE(value.error().message.find(c.message), std::string::npos) << value.error().message;
    }
}

} // namespace
