// tavro pulldown and tavro fields as a user runs them: one answer a line,
// refusals as empty lines with a message, usage errors for bad settings.
#include <gtest/gtest.h>

#include "../CliRun.h"

namespace {

// Runs the commands pulldown, fields, convert, format, parse and calc with real argument lists and
// compares what comes back. Each case gives the arguments, the input lines, the expected output,
// the expected message and the exit status, and the inherited Check compares them. Status 0 means
// that every value was answered. Status 1 means that at least one was refused and left an empty
// line in its place, so answers still line up with their inputs. Status 2 means that the settings
// were refused, and then nothing is written to the output.
class FrameCommands : public cli_test::Cli {};

// Anchors and wrapping are easiest to follow in numbers. The video timecode 01:00:03;00 lies 90
// frames after its anchor, which is 18 groups of five, so it becomes 18 times 4, or 72 film
// frames: three seconds after the film anchor. With wrapping, one frame before 0 gets the fields
// 23:59:59:24, but its exact seconds stay at -1/25. One hour of drop-frame is 107892 frames, and
// times 1001/30000 that is 8999991/2500 seconds.
TEST_F(FrameCommands, AnswerEachTimecode) {
    // Values come from the arguments, or from the input lines when no argument gives one. The last
    // case mixes both outcomes: two words are answered and two leave empty lines, and the refusals
    // alone make the status 1.
    const cli_test::Case cases[] = {
        {{"pulldown", "film", "0", "1", "2", "3", "4"},
         "",
         "A 00:00:00:00 1 00:00:00:00 2\nB 00:00:00:01 1 00:00:00:02 1\nC 00:00:00:02 2 00:00:00:03 1\n"
         "D 00:00:00:03 2 00:00:00:04 2\nA 00:00:00:05 1 00:00:00:05 2\n",
         "",
         0},
        {{"pulldown", "video", "--cadence", "2:3:3:2"},
         "00:00:00:02\n00:00:00:03\n",
         "B 00:00:00:01 C 00:00:00:02\nC 00:00:00:02 C 00:00:00:02\n",
         "",
         0},
        // Split frames remove to the film frame that starts in them: BC to C, CD to D.
        {{"pulldown", "remove", "0", "1", "2", "3", "4", "5"},
         "",
         "00:00:00:00\n00:00:00:01\n00:00:00:02\n00:00:00:03\n00:00:00:03\n00:00:00:04\n",
         "",
         0},
        {{"pulldown", "remove", "01:00:03;00", "--fps", "29.97df", "--video-anchor", "01:00:00;00", "--film-anchor",
          "01:00:00:00"},
         "",
         "01:00:03:00\n",
         "",
         0},
        {{"pulldown", "add", "00:00:00:03", "--cadence", "2:3:3:2"}, "", "00:00:00:04\n", "", 0},
        {{"pulldown", "film", "00:00:00:24"}, "", "\n", "frame 24 does not exist at 23.976 fps", 1},
        {{"pulldown", "film", "0", "--fps", "25"}, "", "", "--fps: pulldown spreads film over video at 29.97 or 30", 2},
        {{"pulldown", "film", "0", "--cadence", "2:2"}, "", "", "--cadence: cadence '2:2' is neither", 2},
        {{"fields", "01:00:00;00", "--fps", "29.97df"},
         "",
         "hours=1 minutes=0 seconds=0 frames=0 exact-seconds=8999991/2500 binary=0x40000001\n",
         "",
         0},
        {{"fields", "--fps", "25", "--wrap-24h", "--", "-00:00:00:01"},
         "",
         "hours=23 minutes=59 seconds=59 frames=24 exact-seconds=-1/25 binary=0x24595923\n",
         "",
         0},
        {{"fields", "00:00:00:49", "--fps", "50", "--colour-frame"},
         "",
         "hours=0 minutes=0 seconds=0 frames=49 exact-seconds=49/50 binary=0xA4000080\n",
         "",
         0},
        {{"fields", "1", "--fps", "120"}, "", "hours=0 minutes=0 seconds=0 frames=1 exact-seconds=1/120\n", "", 0},
        {{"fields", "--from-binary", "--fps", "29.97df"},
         "0x44030201\nC4030201\nzz\n0x40000100\n",
         "01:02:03;04\n01:02:03;04 colour-frame\n\n\n",
         "'zz' is not a 32-bit word in hexadecimal.*\n.*minute 1 starts at",
         1},
    };
    // The message column is matched as a pattern, so one string can span the refusals of several
    // lines.
    for (const cli_test::Case& c : cases)
        Check(c);
}

// convert keeps the frames, calc counts feet, and the feet+frames display takes a gauge.
TEST_F(FrameCommands, KeepFramesAndCountFeet) {
    // The display row starts from 3024000 samples at 2000 a frame, which is frame 1512; 23 times
    // 64 leaves 40 frames, so it reads 70+19. Without a gauge, 1472 frames make 92+00, at 16
    // frames a foot. The difference of 1+00 and 2+00 on 3-perf is taken in frames, 42 minus 21,
    // and only then written as one foot. One frame before 0 is -0+01, which keeps its sign
    // although the feet are 0.
    const cli_test::Case cases[] = {
        {{"convert", "01:00:01:00", "00:59:59:23", "--from-fps", "24", "--to-fps", "25", "--to", "smpte", "--keep",
          "frames", "--anchor", "01:00:00:00"},
         "",
         "01:00:00:24\n00:59:59:24\n",
         "",
         0},
        {{"convert", "13:47:11:23", "--from-fps", "23.976", "--to-fps", "24", "--to", "smpte", "--keep", "frames"},
         "",
         "13:47:11:23\n",
         "",
         0},
        {{"convert", "00:00:00:00", "--from-fps", "30", "--to-fps", "25", "--to", "smpte", "--keep", "frames",
          "--anchor", "00:00:00:29"},
         "",
         "\n",
         "'00:00:00:29' at 30 fps has no label at 25 fps",
         1},
        {{"convert", "1", "--from", "samples", "--to", "smpte", "--keep", "frames"},
         "",
         "",
         "has no frames to keep",
         2},
        {{"convert", "0", "--to", "smpte", "--keep", "frames", "--rounding", "down"}, "", "", "rounds nothing", 2},
        {{"convert", "0", "--to", "smpte", "--anchor", "00:00:00:00"}, "", "", "keeping the instant counts none", 2},
        {{"format", "3024000", "--format", "feet-frames", "--fps", "24", "--gauge", "35mm-3perf"},
         "",
         "70+19\n",
         "",
         0},
        {{"parse", "1+21", "--format", "feet-frames", "--fps", "24", "--gauge", "35mm-3perf"},
         "",
         "\n",
         "frame 21 does not exist in foot 1 of 3-perf 35 mm film",
         1},
        {{"format", "0", "--format", "feet-frames", "--gauge", "70mm"}, "", "", "gauge '70mm' is not a film gauge", 2},
        {{"calc", "90+08 + 00:00:01:00", "--fps", "24", "--feet"}, "", "92+00\n", "", 0},
        {{"calc", "1+2", "1 + 2", "--gauge", "16mm", "--frames"}, "", "42\n3\n", "", 0},
        {{"calc", "--diff", "1+00", "2+00", "--fps", "24", "--feet", "--gauge", "35mm-3perf"}, "", "1+00\n", "", 0},
        {{"calc", "0 - 1", "--fps", "24", "--feet", "--gauge", "35mm-3perf"}, "", "-0+01\n", "", 0},
        {{"calc", "00:00:01:00", "--fps", "25", "--samples", "--rate", "44100"}, "", "44100\n", "", 0},
        {{"calc", "01:00:00;00", "--fps", "29.97df", "--seconds"}, "", "8999991/2500\n", "", 0},
        {{"calc", "1", "--frames", "--feet"}, "", "", "--frames excludes --feet", 2},
    };
    // A new row needs no code of its own, but its status must agree with its output: an empty line
    // for a refused value, no output at all for a refused setting.
    for (const cli_test::Case& c : cases)
        Check(c);
}

} // namespace
