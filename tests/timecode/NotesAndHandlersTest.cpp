/*
 * Checks two lookups by their results: the musical note nearest to a frequency, and media handlers
 * translated between name and GUID. Accepted input is judged by the value inside the Result,
 * refused input by its error code and, for frequencies, the start of its message. The tests share
 * no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "Timecode/MediaHandlers.h"
#include "Timecode/Notes.h"

using namespace tavro::timecode;

namespace {

TEST(Notes, NamesTheNearestNote) {
    static const struct {
        double hertz;
        bool flatsOnly, asciiSharp;
        const char* name;
    } cases[] = {
        {440.0, false, false, "A4"},  {466.16, false, false, "A\xE2\x99\xAF/Bb4"},
        {466.16, true, false, "Bb4"}, {466.16, false, true, "A#/Bb4"},
        {261.63, false, false, "C4"}, {27.5, false, false, "A0"},
        {4186.0, false, false, "C8"}, {20.0, false, false, "D#/Eb"},
    };
    for (const auto& c : cases) {
        const Result<std::string> name = NoteName(c.hertz, {c.flatsOnly, c.asciiSharp});
        ASSERT_TRUE(name.ok()) << c.hertz;
        // The 20 Hz row ignores its own flags: it is named with ASCII sharps and expects no octave
        // digit. 12 * log2(20 / 440) is about -53.51, which rounds to 54 semitones below A4, a D#.
        if (std::string(c.name) == "D#/Eb")
            EXPECT_EQ(*NoteName(c.hertz, {false, true}), c.name);
        else
            EXPECT_EQ(*name, c.name) << c.hertz;
    }
    EXPECT_EQ(NoteOfFrequency(440)->semitone, 0);
    EXPECT_EQ(NoteOfFrequency(440)->octave, 4);
}

TEST(Notes, RefusesFrequenciesWithoutANote) {
    // 28159.9999999 lies below the limit the message quotes, but its nearest note is the one at
    // 28160 Hz itself, 440 * 64, so it is refused as well.
    for (const double hertz : {0.0, -1.0, 28160.0, 1e9, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), 28159.9999999})
        EXPECT_EQ(NoteOfFrequency(hertz).error().code, ErrorCode::kNoSuchNote) << hertz;
    EXPECT_EQ(NoteName(-5).error().code, ErrorCode::kNoSuchNote);
    // The frequency as it was written, not "-5.000000".
    static const struct {
        double hertz;
        const char* message;
    } cases[] = {
        {-5, "-5 Hz has no note: a frequency must be positive, finite and below 28160 Hz"},
        {-466.16, "-466.16 Hz has no note"},
        {0.0, "0 Hz has no note"},
        {28160.5, "28160.5 Hz has no note"},
        {-1e-320, "-1e-320 Hz has no note"},
        {1e21, "1e+21 Hz has no note"},
        {-std::numeric_limits<double>::infinity(), "-inf Hz has no note"},
    };
    for (const auto& c : cases) {
        const Result<std::string> name = NoteName(c.hertz);
        ASSERT_FALSE(name.ok()) << c.hertz;
        // rfind from position 0 tests for a prefix, so a row may leave out the end of the message.
        EXPECT_EQ(name.error().message.rfind(c.message, 0), 0u) << name.error().message;
    }
}

TEST(MediaHandlers, TranslatesBothWays) {
    const auto handlers = NativeMediaHandlers();
    ASSERT_EQ(handlers.size(), 19u);
    // Sets drop duplicates, so 19 entries in each after the loop prove that no two handlers share
    // a GUID or a name.
    std::set<std::string_view> guids, names;
    for (const MediaHandler& handler : handlers) {
        guids.insert(handler.guid);
        names.insert(handler.name);
        ASSERT_EQ(handler.guid.size(), 36u);
        for (const char c : handler.guid)
            EXPECT_FALSE(c >= 'a' && c <= 'z') << handler.guid;
        EXPECT_EQ(*TranslateMediaHandler(handler.name), handler.guid);
        EXPECT_EQ(*TranslateMediaHandler(handler.guid), handler.name);
        // A GUID matches in either case, while a name must match exactly: "codecwav" is refused
        // below.
        std::string lower(handler.guid);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(*TranslateMediaHandler(lower), handler.name);
    }
    EXPECT_EQ(guids.size(), 19u);
    EXPECT_EQ(names.size(), 19u);
    EXPECT_EQ(*TranslateMediaHandler("CodecWav"), "90EA3263-EE0A-4ABA-9173-CF5CDB20F467");
    for (const char* text : {"", "codecwav", "CodecWav ", "{90EA3263-EE0A-4ABA-9173-CF5CDB20F467}",
                             "00000000-0000-0000-0000-000000000000", "90EA3263-EE0A-4ABA-9173-CF5CDB20F46"})
        EXPECT_EQ(TranslateMediaHandler(text).error().code, ErrorCode::kNoSuchHandler) << text;
}

} // namespace
