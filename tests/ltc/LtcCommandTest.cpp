// tavro ltc as a user runs it: its output lines, messages and exit statuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../CliRun.h"

namespace {

using cli_test::Result;

class LtcCommand : public cli_test::Cli {
protected:
    std::string Path(const std::string& name) const { return mDir + "/" + name; }
};

TEST_F(LtcCommand, WritesReadsAndMapsAMinute) {
    const std::string file = Path("minute.wav");
    Result write = Run({"ltc", "write", "--start", "01:00:00;00", "--fps", "29.97df", "--frames", "1798", "--rate",
                        "48000", "--sample-type", "pcm16", file});
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(write.out, "");
    EXPECT_EQ(write.err, "") << "no progress bar off a terminal";

    Result read = Run({"ltc", "read", file});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out,
              "# 29.97df LTC at 48000 Hz: 1798 frames in 1 run\n"
              "# first-sample first-timecode last-timecode speed\n"
              "0 01:00:00;00 01:00:59;27 1.0000\n");

    Result frames = Run({"ltc", "read", "--frames", file});
    EXPECT_EQ(frames.status, 0);
    EXPECT_NE(frames.out.find("\n0 1600 01:00:00;00 00000000 df forward\n1601 3202 01:00:00;01 00000000 df forward\n"),
              std::string::npos)
        << frames.out;

    // Frames begin where their timecodes say: 01:00:00;00 at sample 172799828 (107892 × 1601.6, rounded
    // up) of the day, so the first frame here is 1601 samples long.
    Result at = Run({"ltc", "at", file, "0", "1600", "1601", "01:00:30;00", "01:00:59;27"});
    EXPECT_EQ(at.status, 0) << at.err;
    EXPECT_EQ(at.out, "01:00:00;00\n01:00:00;00\n01:00:00;01\n1441440\n2878075\n");
}

TEST_F(LtcCommand, ErrorsSayWhatWentWrong) {
    const std::string file = Path("short.wav");
    ASSERT_EQ(Run({"ltc", "write", "--fps", "25", "--duration", "00:00:01:00", file}).status, 0);
    std::ofstream(Path("silence.wav")) << "";
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* message; // searched in stderr
    } cases[] = {
        {{"ltc", "read", Path("absent.wav")}, 1, "tavro: error: cannot read '.*absent.wav'"},
        {{"ltc", "read", "--channel", "1", file}, 2, "has 1 channel, no channel 1"},
        {{"ltc", "at", file, "25"}, 0, "^$"},
        {{"ltc", "at", file, "48000"}, 1, "sample 48000 is in no run of LTC"},
        {{"ltc", "at", file, "00:00:01:00"}, 1, "00:00:01:00 is in no run of LTC"},
        {{"ltc", "at", file, "00:00:00:25"}, 1, "frame 25"},
        {{"ltc", "write", "--fps", "50", "--frames", "3", Path("x.wav")}, 2, "not at 50"},
        {{"ltc", "write", "--fps", "25", Path("x.wav")}, 2, "the length is missing"},
        {{"ltc", "write", "--frames", "3", Path("x.mp3")}, 1, "none of .wav"},
        {{"ltc", "write", "--frames", "3", "--sample-type", "float", Path("x.flac")}, 1, "FLAC holds 16 and 24-bit"},
        {{"ltc", "write", "--frames", "3", "--user-bits", "123456789", Path("x.wav")}, 2, "--user-bits"},
        {{"ltc", "write", "--frames", "3", "--level", "3", Path("x.wav")}, 2, "outside -96 to 0 dBFS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
        Result run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.message))) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("x.flac")));

    // A file with no LTC: said so, status 1.
    const std::string tone = Path("tone.wav");
    ASSERT_EQ(Run({"ltc", "write", "--fps", "25", "--frames", "0", tone}).status, 0);
    Result none = Run({"ltc", "read", tone});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no LTC found"), std::string::npos) << none.err;
}

} // namespace
