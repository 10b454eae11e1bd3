// Convert: a frame display to a frame display moves the frame's start to a
// frame of the new rate with no sample rate in it; every other pair goes
// through the sample position.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DisplaySettingsAt.h"
#include "Timecode/Convert.h"

using namespace tavro::timecode;

namespace {

using timecode_test::Settings;

DisplayFormat At(Display display, const char* rate, int sampleRate = 48000) {
    DisplaySettings settings = Settings(display, rate);
    settings.sampleRate = sampleRate;
    return *DisplayFormat::Make(settings);
}

ConvertOptions Rounded(Rounding rounding) {
    ConvertOptions options;
    options.rounding = rounding;
    return options;
}

// Frame to frame is Timecode::ConvertTo, nearest by default, whatever the
// sample rates; through a sample position the answer would depend on them
// (at 8 kHz the first sample of a 25 fps frame lies up to an eighth of a
// frame late at 29.97).
TEST(Convert, FrameToFrameHasNoSampleRateInIt) {
    std::mt19937_64 random(18);
    static const char* const kRates[] = {"23.976", "24", "25", "29.97", "29.97df", "30", "50", "59.94df", "120"};
    for (const char* from : kRates)
        for (const char* to : kRates)
            for (int i = 0; i < 40; ++i) {
                const Timecode frame(static_cast<std::int64_t>(random() % 10'000'000) - 1'000'000,
                                     *FrameRate::Parse(from));
                const std::string text = frame.ToString();
                for (const Rounding rounding : {Rounding::kNearest, Rounding::kDown, Rounding::kUp}) {
                    const std::string expected = frame.ConvertTo(*FrameRate::Parse(to), rounding)->ToString();
                    for (const int sampleRate : {8000, 44100, 48000}) {
                        const DisplayFormat source = At(Display::kSmpte, from, sampleRate);
                        const DisplayFormat target = At(Display::kSmpte, to, sampleRate == 8000 ? 48000 : 8000);
                        ConvertOptions options;
                        if (rounding != Rounding::kNearest)
                            options = Rounded(rounding);
                        ASSERT_EQ(*Convert(text, source, target, options), expected)
                            << text << " at " << from << " to " << to << " " << rounding << ", " << sampleRate << " Hz";
                    }
                }
            }
}

TEST(Convert, BetweenFrameDisplays) {
    static const struct {
        Display from;
        const char* fromRate;
        Display to;
        const char* toRate;
        const char* text;
        const char* shown;
    } cases[] = {
        // 10:09:59:24 at 25 fps is 36599.96 s: frame 1096902.7 at 29.97, nearest 10:10:00;00.
        {Display::kSmpte, "25", Display::kSmpte, "29.97df", "10:09:59:24", "10:10:00;00"},
        {Display::kSmpte, "24", Display::kSmpte, "25", "00:00:00:23", "00:00:00:24"},
        // Half way, the later frame: frame 1 at 50 is half a frame at 25.
        {Display::kSmpte, "50", Display::kSmpte, "25", "00:00:00:01", "00:00:00:01"},
        {Display::kSmpte, "50", Display::kFrames, "25", "-00:00:00:01", "0"},
        {Display::kSmpte, "25", Display::kFrames, "25", "00:00:01:00", "25"},
        {Display::kFrames, "30", Display::kSmpteDropFrame, "30", "107892", "00:59:56;12"},
        {Display::kFramesDropFrame, "30", Display::kSmpteDropFrame, "30", "107892", "01:00:00;00"},
        {Display::kSmpte, "25", Display::kFeetAndFrames, "24", "00:00:10:00", "15+00"},
        {Display::kFeetAndFrames, "24", Display::kSmpte, "24", "-0+01", "-00:00:00:01"},
        {Display::kSmpteDropFrame, "30", Display::kSmpteFractional, "30", "00:01:00;02", "00:01:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(*Convert(c.text, At(c.from, c.fromRate), At(c.to, c.toRate)), c.shown)
            << c.text << " " << DisplayName(c.from) << " at " << c.fromRate << " to " << DisplayName(c.to);
    // The target's settings write the frame: its style and its day.
    DisplaySettings settings = Settings(Display::kSmpte, "29.97df");
    settings.dropFrameStyle = DropFrameStyle::kAllSemicolons;
    settings.wrap24Hours = true;
    EXPECT_EQ(*Convert("-00:00:00:01", At(Display::kSmpte, "25"), *DisplayFormat::Make(settings)), "23;59;59;29");
    ConvertOptions lenient;
    lenient.reading = Reading::kLenient;
    EXPECT_EQ(*Convert("1.2.3.4", At(Display::kSmpte, "25"), At(Display::kSmpte, "50"), lenient), "00:00:00:02");
    EXPECT_EQ(*Convert("1 8", At(Display::kFeetAndFrames, "24"), At(Display::kFrames, "24"), lenient), "24");
}

TEST(Convert, ThroughTheSamplePosition) {
    // A sample shows the frame that holds it; a frame shows as its first sample.
    EXPECT_EQ(*Convert("1919", At(Display::kSamples, "25"), At(Display::kSmpte, "25")), "00:00:00:00");
    EXPECT_EQ(*Convert("-1", At(Display::kSamples, "25"), At(Display::kSmpte, "25")), "-00:00:00:01");
    EXPECT_EQ(*Convert("00:00:00:01", At(Display::kSmpte, "29.97"), At(Display::kSamples, "29.97")), "1602");
    // Between sample rates, the first sample at or after the instant.
    EXPECT_EQ(*Convert("1", At(Display::kSamples, "30", 44100), At(Display::kSamples, "30", 48000)), "2");
    // Frame 1 at 29.97 starts at sample 1472 of 44.1 kHz, which is 1602.2 at 48 kHz.
    EXPECT_EQ(*Convert("00:00:00:01", At(Display::kSmpte, "29.97", 44100), At(Display::kSamples, "29.97")), "1603");
}

TEST(Convert, RefusesWithTheReason) {
    const Result<std::string> rounded =
        Convert("1", At(Display::kSamples, "25"), At(Display::kSmpte, "25"), Rounded(Rounding::kUp));
    EXPECT_EQ(rounded.error().code, ErrorCode::kBadSettings);
    EXPECT_NE(rounded.error().message.find("samples to smpte has none to choose"), std::string::npos);
    EXPECT_EQ(Convert("00:00:00:25", At(Display::kSmpte, "25"), At(Display::kSmpte, "24")).error().code,
              ErrorCode::kFieldOutOfRange);
    EXPECT_EQ(Convert(" ", At(Display::kSmpte, "25"), At(Display::kSmpte, "24")).error().code, ErrorCode::kEmptyText);
    ConvertOptions lenient;
    lenient.reading = Reading::kLenient;
    EXPECT_EQ(Convert("", At(Display::kSmpte, "25"), At(Display::kSmpte, "24"), lenient).error().code,
              ErrorCode::kEmptyText);
    // A frame beyond ±(2^63 - 1) at the new rate.
    EXPECT_EQ(Convert("9223372036854775807", At(Display::kFrames, "1"), At(Display::kFrames, "2")).error().code,
              ErrorCode::kOutOfRange);
}

} // namespace
