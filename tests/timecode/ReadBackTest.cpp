// The read-back law of every display: a text that the display writes, read
// back strictly with the same settings, gives a position that shows the same
// text; for the truncating displays it is the first such position. Swept over
// sample rates of 8 kHz to 384 kHz, frame rates of 1 to 120 (whole, 1000/1001
// and drop-frame), the boundaries of frames and of 32 and 64 bits, and a
// seeded sample of positions up to 2^50.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Timecode/Display.h"

using namespace tavro::timecode;

namespace {

constexpr int kSampleRates[] = {8000, 11025, 22050, 44100, 48000, 88200, 96000, 192000, 384000};
constexpr std::int64_t kLargest = std::int64_t{1} << 50;

std::vector<FrameRate> FrameRates() {
    std::vector<FrameRate> rates;
    for (int nominal : {1, 2, 7, 10, 12, 15, 23, 24, 25, 30, 31, 48, 50, 60, 72, 90, 99, 100, 101, 119, 120})
        rates.push_back(*FrameRate::Whole(nominal));
    for (int nominal : {24, 30, 48, 60, 120})
        rates.push_back(*FrameRate::Whole(nominal, true));
    for (int nominal : {30, 60, 90, 120})
        rates.push_back(*FrameRate::Whole(nominal, true, true));
    return rates;
}

std::vector<std::int64_t> Positions(int sampleRate, std::mt19937_64& random) {
    std::vector<std::int64_t> positions = {0,     1,     2,         sampleRate - 1,        sampleRate,   1601,    1602,
                                           48047, 48048, INT32_MAX, std::int64_t{1} << 32, kLargest - 1, kLargest};
    // Around ten hours, where the clock display changes its fraction.
    for (std::int64_t at : {std::int64_t{36000} * sampleRate, std::int64_t{3600} * sampleRate})
        for (std::int64_t d = -2; d <= 2; ++d)
            positions.push_back(at + d);
    std::uniform_int_distribution<std::int64_t> small(0, std::int64_t{sampleRate} * 3600 * 30);
    std::uniform_int_distribution<std::int64_t> large(0, kLargest);
    for (int i = 0; i < 12; ++i) {
        positions.push_back(small(random));
        positions.push_back(large(random));
    }
    const std::size_t positive = positions.size();
    for (std::size_t i = 0; i < positive; i += 3)
        positions.push_back(-positions[i] - 1);
    return positions;
}

bool IsTruncating(Display display) {
    return display != Display::kMilliseconds && display != Display::kBeats && display != Display::kSeconds;
}

bool UsesFrameRate(Display display) {
    switch (display) {
    case Display::kSmpte:
    case Display::kSmpteFractional:
    case Display::kSmpteDropFrame:
    case Display::kFrames:
    case Display::kFramesDropFrame:
    case Display::kSmpteCompact:
    case Display::kFeetAndFrames:
        return true;
    default:
        return false;
    }
}

void ExpectReadBack(const DisplayFormat& format, std::int64_t position, const char* what) {
    const std::string text = *format.Format(position);
    const Result<std::int64_t> read = format.Parse(text);
    ASSERT_TRUE(read.ok()) << what << " " << position << " '" << text << "': " << read.error().message;
    const std::string again = *format.Format(*read);
    ASSERT_EQ(again, text) << what << " " << position << " read back as " << *read;
    // The first sample of the text, before zero too.
    if (IsTruncating(format.Settings().display) && *read > INT64_MIN) {
        ASSERT_NE(*format.Format(*read - 1), text) << what << " " << position << " read back as " << *read;
    }
}

TEST(ReadBack, EveryDisplayAtEveryRate) {
    std::mt19937_64 random(20261230);
    const std::vector<FrameRate> frameRates = FrameRates();
    for (const DisplayInfo& info : AllDisplays()) {
        if (info.display == Display::kReserved)
            continue;
        for (const int sampleRate : kSampleRates) {
            const std::vector<std::int64_t> positions = Positions(sampleRate, random);
            for (const FrameRate& rate : frameRates) {
                DisplaySettings settings;
                settings.display = info.display;
                settings.sampleRate = sampleRate;
                settings.frameRate = rate;
                // Seconds are exact to the sample while a sample is no
                // finer than the last decimal.
                settings.decimals = sampleRate >= 100000 ? 5 : 3;
                const Result<DisplayFormat> format = DisplayFormat::Make(settings);
                if (!format)
                    continue; // a drop-frame display at a rate without drop-frame
                const std::string what =
                    std::string(info.name) + " " + std::to_string(sampleRate) + " Hz " + rate.ToString();
                for (const std::int64_t position : positions)
                    ExpectReadBack(*format, position, what.c_str());
                if (!UsesFrameRate(info.display))
                    break;
            }
        }
    }
}

TEST(ReadBack, MusicalDisplaysAtManyTempi) {
    std::mt19937_64 random(7);
    for (const Display display : {Display::kBeats, Display::kBarsAndBeats})
        for (const int sampleRate : {8000, 44100, 48000, 192000})
            for (const double tempo : {60.0, 97.5, 120.0, 140.0, 200.0})
                for (const int ticks : {-1, 100, 480, 960})
                    for (const bool duration : {false, true}) {
                        DisplaySettings settings;
                        settings.display = display;
                        settings.sampleRate = sampleRate;
                        settings.meter.tempo = tempo;
                        settings.meter.ticksPerBeat = ticks;
                        settings.meter.beatsPerBar = 3;
                        settings.meter.beatUnit = ticks == 480 ? 8 : 4;
                        settings.meter.offsetMs = duration ? 0.0 : 250.0;
                        settings.duration = duration;
                        const DisplayFormat format = *DisplayFormat::Make(settings);
                        const std::string what = std::string(DisplayName(display)) + " " + std::to_string(sampleRate) +
                                                 " Hz " + std::to_string(tempo);
                        for (const std::int64_t position : Positions(sampleRate, random))
                            ExpectReadBack(format, position, what.c_str());
                    }
}

// Far out a thousandth of a beat spans many samples and the display rounds in
// double precision: the reader gives the sample nearest the exact value among
// those that show the text, judged here in long double (64-bit mantissa, 8 or
// more bits below the sample up to 2^55).
TEST(ReadBack, BeatsReadTheNearestSampleThatShowsTheText) {
    std::mt19937_64 random(97);
    for (const int sampleRate : {44100, 48000})
        for (const double tempo : {97.5, 120.0, 133.7}) {
            DisplaySettings settings;
            settings.display = Display::kBeats;
            settings.sampleRate = sampleRate;
            settings.meter.tempo = tempo;
            const DisplayFormat format = *DisplayFormat::Make(settings);
            for (int i = 0; i < 300; ++i) {
                const std::int64_t position = static_cast<std::int64_t>(random() >> (9 + random() % 28));
                const std::string text = *format.Format(position);
                const std::int64_t read = *format.Parse(text);
                ASSERT_EQ(*format.Format(read), text) << position;
                const long double exact = std::stold(text) * 60 * sampleRate / static_cast<long double>(tempo);
                // A value half way between two samples reads as the later one.
                for (const std::int64_t neighbour : {read - 1, read + 1})
                    if (*format.Format(neighbour) == text) {
                        EXPECT_LT(std::fabs(static_cast<long double>(read) - exact),
                                  std::fabs(static_cast<long double>(neighbour) - exact) + 1e-3L)
                            << text << " at " << tempo << " bpm read as " << read << ", " << neighbour << " is nearer";
                    }
            }
        }
    // The case of the report: 1048421515369555.385 samples, shown by ...555 and ...556.
    DisplaySettings settings;
    settings.display = Display::kBeats;
    settings.sampleRate = 44100;
    settings.meter.tempo = 97.5;
    EXPECT_EQ(*Parse("38632312074.275", settings), 1048421515369555);
}

TEST(ReadBack, WrappedTimecodeDisplays) {
    std::mt19937_64 random(11);
    for (const Display display : {Display::kSmpte, Display::kSmpteDropFrame, Display::kSmpteCompact})
        for (const char* rate : {"25", "29.97", "30", "59.94df"}) {
            DisplaySettings settings;
            settings.display = display;
            settings.frameRate = *FrameRate::Parse(rate);
            settings.wrap24Hours = true;
            const Result<DisplayFormat> format = DisplayFormat::Make(settings);
            if (!format)
                continue;
            for (const std::int64_t position : Positions(48000, random)) {
                const std::string text = *format->Format(position);
                const Result<std::int64_t> read = format->Parse(text);
                ASSERT_TRUE(read.ok()) << text << ": " << read.error().message;
                EXPECT_EQ(*format->Format(*read), text) << rate << " " << position;
                EXPECT_GE(*read, 0) << text;
            }
        }
}

} // namespace
