// The general interface and the host functions answer alike on the same
// inputs: every host display writes the same text (UTF-8 here, UTF-16
// there) for positions from 0 on, given the host's drop-frame style, and
// lenient reading is the host's reading of every text that is not empty or
// blank. Before 0 the interface shows the
// unit that holds a position, where the host shows its magnitude's text.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Timecode/Display.h"
#include "Utility/TimeConversionUtils.h"

namespace tc = tavro::timecode;
namespace host = tavro::utility;

namespace {

// Widens byte by byte, which is right for ASCII, as the texts here are. The cast through unsigned
// char keeps a byte above 0x7F from turning into a negative value where char is signed.
host::WideString Wide(std::string_view text) {
    host::WideString wide;
    for (const char c : text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

// The reverse of Wide, with the same limit: a character beyond ASCII would be cut to one byte
// instead of becoming UTF-8.
std::string Narrow(const host::WideString& wide) {
    std::string text;
    for (const wchar_t c : wide)
        text += static_cast<char>(c);
    return text;
}

// These values are cast straight to host::TimecodeFormat below, so a display belongs here only if
// both enumerations give it the same number. Seconds and feet are left out, as the host has no
// such displays.
constexpr tc::Display kHostDisplays[] = {
    tc::Display::kDecimal,         tc::Display::kSamples,        tc::Display::kSmpte,
    tc::Display::kSmpteFractional, tc::Display::kSmpteDropFrame, tc::Display::kBeats,
    tc::Display::kBarsAndBeats,    tc::Display::kFrames,         tc::Display::kFramesDropFrame,
    tc::Display::kSmpteCompact,    tc::Display::kMilliseconds,
};

// One set of values in the two shapes that the two interfaces take.
struct Fixture {
    tc::DisplaySettings settings;
    host::BeatInfo beatInfo{};
};

// The meter is written twice and must be kept in step by hand; the field order differs, the 96
// ticks being fourth in the one and first in the other. The values are unlike the defaults, with 3
// beats of unit 4 and an offset that is not 0, so that swapped or ignored fields show up.
Fixture At(tc::Display display, int sampleRate, int frameRate) {
    Fixture f;
    f.settings.display = display;
    f.settings.sampleRate = sampleRate;
    f.settings.frameRate = *tc::FrameRate::Whole(frameRate);
    f.settings.meter = {132.0, 3, 4, 96, 12.5};
    f.settings.dropFrameStyle = tc::DropFrameStyle::kAllSemicolons;
    f.beatInfo = {96, 132.0, 3, 4, 12.5};
    return f;
}

TEST(HostAgreement, FormatsAsTheHostDoes) {
    std::mt19937_64 random(3);
    // Starts at 0 because texts before 0 differ by design. 2^45 samples are about 23 years at 48
    // kHz.
    std::uniform_int_distribution<std::int64_t> positions(0, std::int64_t{1} << 45);
    for (const tc::Display display : kHostDisplays)
        for (const int sampleRate : {8000, 44100, 48000, 96000})
            for (const int frameRate : {24, 25, 30, 60, 120}) {
                const Fixture f = At(display, sampleRate, frameRate);
                const tc::Result<tc::DisplayFormat> format = tc::DisplayFormat::Make(f.settings);
                // Among these rates that concerns 24 and 25 with the two drop-frame displays.
                // Checking the code keeps any other refusal from passing as a skip.
                if (!format) {
                    // Drop-frame only at multiples of 30, where the host has a text.
                    EXPECT_EQ(format.error().code, tc::ErrorCode::kNoDropFrameAtRate);
                    continue;
                }
                for (int i = 0; i < 200; ++i) {
                    // Positions 0, 1 and 2 are always tried, since a random draw from so wide a
                    // range would hardly meet them.
                    const std::int64_t position = i < 3 ? std::int64_t{i} : positions(random);
                    host::WideString expected;
                    ASSERT_TRUE(host::ConvertSamplesToTimecode(expected, position, sampleRate,
                                                               static_cast<host::TimecodeFormat>(display), frameRate,
                                                               &f.beatInfo, false));
                    EXPECT_EQ(*format->Format(position), Narrow(expected))
                        << tc::DisplayName(display) << " " << sampleRate << " " << frameRate << " " << position;
                }
            }
}

TEST(HostAgreement, LenientReadingIsTheHostsReading) {
    // Mostly malformed or ambiguous on purpose. The expected values are not written down but asked
    // of the host at run time. A "-" before digits is kept out, because there the two readings
    // part; the next test covers it.
    static const char* const texts[] = {
        "0",          "1.2.3.4",     "01:00:00:00", "00:00:00:30", "01.02.03.04", "1:2",         "x",
        "12abc34",    "3000000000",  "99999999999", "1:1.03",      "4:1.51",      "257.2",       "3.6e+06",
        "1e3",        "   1:02.500", "10:00:00.01", "00;01;00;00", "1:00.50",     "1:2:3:4:5:6", ".5",
        "12.345.678", "-x",          "+5",          "0:4.99",
    };
    // The rates are multiples of 30 because the drop-frame displays in the list refuse others, and
    // each reading below has to succeed.
    for (const tc::Display display : kHostDisplays)
        for (const int frameRate : {30, 60, 120}) {
            Fixture f = At(display, 48000, frameRate);
            for (const char* text : texts) {
                std::int64_t expected = 0;
                ASSERT_TRUE(host::ConvertTimecodeToSamples(expected, Wide(text),
                                                           static_cast<host::TimecodeFormat>(display), 48000, frameRate,
                                                           &f.beatInfo, false));
                const tc::Result<std::int64_t> read = tc::Parse(text, f.settings, tc::Reading::kLenient);
                // Even "x" must succeed, as lenient reading answers text without a number with a
                // position and not with an error.
                ASSERT_TRUE(read.ok());
                EXPECT_EQ(*read, expected) << tc::DisplayName(display) << " " << frameRate << " '" << text << "'";
            }
        }
}

// A leading "-" is a sign where the host's reader takes it for a separator.
TEST(HostAgreement, LenientMinusIsASign) {
    for (const tc::Display display : kHostDisplays) {
        Fixture f = At(display, 48000, 30);
        for (const char* text : {"00:00:01:00", "1:02.500", "1:1.00", "41.667", "1800"}) {
            // This variable hides the namespace alias of the same name, yet host:: below still
            // finds the namespace, because a name before :: is looked up among namespaces and
            // types and not among variables.
            std::int64_t host = 0;
            host::ConvertTimecodeToSamples(host, Wide(text), static_cast<host::TimecodeFormat>(display), 48000, 30,
                                           &f.beatInfo, false);
            std::int64_t hostNegative = 0;
            host::ConvertTimecodeToSamples(hostNegative, Wide(std::string("-") + text),
                                           static_cast<host::TimecodeFormat>(display), 48000, 30, &f.beatInfo, false);
            // For samples and bars the host honours the "-" itself, so its own reading is
            // expected. Elsewhere the expectation is minus its reading of the unsigned text:
            // "-00:00:01:00" in kSmpte at 30 fps must give -48000.
            const bool hostSigns = display == tc::Display::kSamples || display == tc::Display::kBarsAndBeats;
            EXPECT_EQ(*tc::Parse(std::string("-") + text, f.settings, tc::Reading::kLenient),
                      hostSigns ? hostNegative : -host)
                << tc::DisplayName(display) << " -" << text;
        }
    }
}

} // namespace
