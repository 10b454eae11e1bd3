// AppendTo writes into the caller's buffer and allocates nothing when the
// buffer has room; counted over every display, with the process's global
// operator new replaced (HeapCounter.cpp).
#include <gtest/gtest.h>

#include <string>

#include "../time/HeapCounter.h"
#include "Timecode/Display.h"

using namespace tavro::timecode;

namespace {

TEST(AppendTo, AllocatesNothingWhenTheBufferHasRoom) {
    for (const DisplayInfo& info : AllDisplays()) {
        DisplaySettings settings;
        settings.display = info.display;
        // Parse and Make results are dereferenced unchecked, so each display needs a frame rate
        // here that it accepts.
        settings.frameRate = *FrameRate::Parse(info.display == Display::kSmpte ? "29.97df" : "30");
        const DisplayFormat format = *DisplayFormat::Make(settings);
        std::string line;
        line.reserve(256);
        // Taken after the format is built and the line has its room, so that only the appends
        // below are counted.
        const std::size_t before = tavro::test::HeapAllocations();
        for (const std::int64_t position :
             {std::int64_t{0}, std::int64_t{178710400}, std::int64_t{-1}, INT64_MAX, INT64_MIN}) {
            // Clearing keeps the reserved capacity, so each position starts with the same room.
            line.clear();
            line += "at ";
            ASSERT_TRUE(format.AppendTo(line, position).ok()) << info.name;
            line += '\n';
        }
        EXPECT_EQ(tavro::test::HeapAllocations() - before, 0u) << info.name;
    }
}

TEST(AppendTo, AppendsTheFormattedText) {
    DisplaySettings settings;
    const DisplayFormat format = *DisplayFormat::Make(settings);
    std::string line = "tc=";
    // The default settings show frame labels: 178710400 samples are frame 111694 at 1600 samples
    // each.
    ASSERT_TRUE(format.AppendTo(line, 178710400).ok());
    EXPECT_EQ(line, "tc=01:02:03:04");
}

TEST(AppendTo, LeavesTheBufferAsItWasOnFailure) {
    DisplaySettings settings;
    settings.display = Display::kBarsAndBeats;
    settings.sampleRate = 1;
    // With one sample a second, INT64_MAX samples at this tempo come to about 1.5e317 beats,
    // beyond the largest double. Make accepts the settings; the error appears only once a position
    // is appended.
    settings.meter.tempo = 1e300;
    const DisplayFormat format = *DisplayFormat::Make(settings);
    std::string line = "keep";
    const Status status = format.AppendTo(line, INT64_MAX);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.error().code, ErrorCode::kOutOfRange);
    EXPECT_EQ(line, "keep");
}

} // namespace
