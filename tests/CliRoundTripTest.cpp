// Through the built binary: a position's text in any display, read back with
// the same settings and shown again, is the same text. Each display and rate
// runs format, parse and format once over a batch of positions.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "Timecode/Display.h"

namespace {

using cli_test::Cli;
using cli_test::Result;
namespace tc = tavro::timecode;

// 1600 samples is one frame at 30 fps and 48 kHz, and 1602 is the first sample of frame 1 at
// 29.97, whose frames last 1601.6 samples, so the list steps across both edges.
std::string Positions() {
    std::vector<std::int64_t> positions = {0, 1, 1599, 1600, 1601, 1602, 47999, 48000, 2882880, 28799972, 172800000};
    for (int bits = 10; bits <= 40; bits += 3) {
        positions.push_back((std::int64_t{1} << bits) - 1);
        positions.push_back(std::int64_t{1} << bits);
    }
    // A fixed seed keeps the batch the same on every run. Unsigned overflow wraps, and shifts of
    // 24 to 43 leave values from 40 bits down to 21, so the cast never yields a negative.
    std::uint64_t state = 12345;
    for (int i = 0; i < 150; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        positions.push_back(static_cast<std::int64_t>(state >> (24 + i % 20)));
    }
    for (const std::int64_t negative : {-1, -1600, -48000, -172800001})
        positions.push_back(negative);
    std::string lines;
    for (const std::int64_t position : positions)
        lines += std::to_string(position) + "\n";
    return lines;
}

// The first line where the two texts differ, for the failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    // Lines are compared as far as expected goes. If actual only has extra lines at the end, the
    // result is empty.
    std::istringstream left(expected);
    std::istringstream right(actual);
    std::string a;
    std::string b;
    for (int line = 1; std::getline(left, a); ++line)
        if (!std::getline(right, b) || a != b)
            return "line " + std::to_string(line) + ": '" + a + "' then '" + b + "'";
    return "";
}

// Texts are compared, not positions, because a display can be coarser than a sample: at 24 fps and
// 48 kHz a frame lasts 2000 samples, so 1599 shows as frame 0 and may read back as 0.
TEST_F(Cli, EveryDisplayReadsBackToTheSameText) {
    const struct {
        const char* fps;
        int sampleRate;
    } kRates[] = {{"24", 48000}, {"25", 44100}, {"29.97df", 48000}, {"23.976", 44100}, {"59.94", 96000}, {"30", 8000}};
    const std::string positions = Positions();
    for (const tc::DisplayInfo& info : tc::AllDisplays()) {
        if (info.display == tc::Display::kReserved)
            continue;
        for (const auto& rate : kRates) {
            tc::DisplaySettings settings;
            settings.display = info.display;
            settings.sampleRate = rate.sampleRate;
            // The parsed rate is dereferenced unchecked, so a text added to kRates must be one
            // that Parse accepts.
            settings.frameRate = *tc::FrameRate::Parse(rate.fps);
            // Displays that do not exist at this rate, such as drop-frame at 25.
            if (!tc::DisplayFormat::Make(settings))
                continue;
            // The beat displays need a tempo. At 137 a beat lasts about 21021.9 samples at 48 kHz,
            // so beats fall between samples.
            const std::vector<std::string> options = {"--format", std::string(info.name),          "--fps",   rate.fps,
                                                      "--rate",   std::to_string(rate.sampleRate), "--tempo", "137"};
            auto run = [&](const char* command, const std::string& input) {
                std::vector<std::string> arguments = {command};
                arguments.insert(arguments.end(), options.begin(), options.end());
                return Run(arguments, input);
            };
            const std::string label =
                std::string(info.name) + " at " + rate.fps + " fps, " + std::to_string(rate.sampleRate) + " Hz";
            const Result shown = run("format", positions);
            ASSERT_EQ(shown.status, 0) << label << "\n" << shown.err.substr(0, 300);
            const Result read = run("parse", shown.out);
            ASSERT_EQ(read.status, 0) << label << "\n" << read.err.substr(0, 300);
            const Result again = run("format", read.out);
            ASSERT_EQ(again.status, 0) << label << "\n" << again.err.substr(0, 300);
            // EXPECT_TRUE keeps a failure from printing both whole batches.
            EXPECT_TRUE(again.out == shown.out) << label << ": " << FirstDifference(shown.out, again.out);
        }
    }
}

} // namespace
