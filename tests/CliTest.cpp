// The tavro command's answers, refusals and exit statuses, from the built
// binary: tables of argument lists and standard input.
#include <algorithm>
#include <string>

#include "CliRun.h"
#include "Timecode/MediaHandlers.h"

namespace {

using cli_test::Case;
using cli_test::Cli;
using cli_test::Result;

const std::string kSharp = "\xE2\x99\xAF"; // U+266F in UTF-8

// With no options the rows work at 48 kHz and 30 fps, or 1600 samples a frame. 178710400 / 1600 is
// frame 111694, which is 108000 + 3600 + 90 + 4, hence 01:02:03:04. A display may be chosen by
// name or by number, and "--" lets a negative position follow without being read as an option.
TEST_F(Cli, AnswersArguments) {
    // At 120 beats a minute a beat lasts 24000 samples, so 300345 is 12.51 beats: three full bars
    // and a half beat into the fourth, written 4:1.51 because bars and beats count from 1. With
    // --duration they count from 0 and the offset plays no part: 36000 samples are three eighths
    // of 12000, one whole bar, hence 1:0.0. Parsing takes the first sample at or after the text's
    // time, so 257.2 ms, or 12345.6 samples, becomes 12346.
    const Case kCases[] = {
        {{"format", "178710400", "--format", "smpte"}, "", "01:02:03:04\n", "", 0},
        {{"format", "178710400", "-f", "2"}, "", "01:02:03:04\n", "", 0},
        {{"format", "--", "-178710400"}, "", "-01:02:03:04\n", "", 0},
        {{"format", "2882880", "28799972", "--format", "smpte-drop"}, "", "00:01:00;02\n00:10:00;00\n", "", 0},
        {{"format", "178710400", "--format", "frames"}, "", "111694\n", "", 0},
        {{"format", "72480", "--format", "smpte-compact"}, "", "1:15.30\n", "", 0},
        {{"format", "12345", "172800000", "--format", "ms"}, "", "257.2\n3.6e+06\n", "", 0},
        {{"format", "0", "--format", "decimal"}, "", "   0:00.000\n", "", 0},
        {{"format", "123456", "--fps", "120"}, "", "00:00:02:068\n", "", 0},
        {{"format", "24000", "--format", "beats", "--tempo", "120"}, "", "1.000\n", "", 0},
        {{"format", "300345", "--format", "bars-beats", "--tempo", "120"}, "", "4:1.51\n", "", 0},
        {{"format", "36000", "--format", "bars-beats", "--tempo", "120", "--meter", "3/8", "--ticks", "4",
          "--offset-ms", "500", "--duration"},
         "",
         "1:0.0\n",
         "",
         0},
        {{"format", "5", "--format", "7"}, "", "\n", "", 0},
        {{"parse", "01:02:03:04"}, "", "178710400\n", "", 0},
        {{"parse", "00:01:00;02", "--format", "smpte-drop"}, "", "2882880\n", "", 0},
        {{"parse", "--", "-00:00:01:00"}, "", "-48000\n", "", 0},
        {{"parse", "257.2", "--format", "ms"}, "", "12346\n", "", 0},
        {{"parse", "1:1.50", "--format", "bars-beats", "--tempo", "120"}, "", "12000\n", "", 0},
        {{"parse", "   0:05.000", "--format", "decimal"}, "", "240000\n", "", 0},
        {{"convert", "01:00:00:00", "--from", "smpte", "--to", "smpte-drop"}, "", "01:00:00;00\n", "", 0},
        {{"convert", "00:10:00;00", "--from", "smpte-drop", "--to", "samples"}, "", "28799972\n", "", 0},
        {{"note", "440", "466.16", "261.63"}, "", "A4\nA" + kSharp + "/Bb4\nC4\n", "", 0},
        {{"note", "466.16", "--flats"}, "", "Bb4\n", "", 0},
        {{"note", "466.16", "--ascii"}, "", "A#/Bb4\n", "", 0},
    };
    // Check uses non-fatal expectations, so a failing row does not keep the later ones from
    // running.
    for (const Case& c : kCases)
        Check(c);
}

// 172800000 samples are one hour at 48 kHz. At 24000/1001 that holds 86313.7 frames, and 86313 is
// 3596 seconds of 24 frames plus 9, hence 00:59:56:09 for all three spellings of the rate.
TEST_F(Cli, FrameRatesInEveryWrittenForm) {
    // Drop-frame can come from the rate's df suffix or from the display, and 30 fps with
    // smpte-drop counts at 29.97. Frame 1800 then reads 00:01:00;02, because the labels ;00 and
    // ;01 are skipped at that minute. A rate that cannot be used is a settings error: status 2 and
    // no output line at all.
    const Case kCases[] = {
        {{"format", "172800000", "--fps", "25"}, "", "01:00:00:00\n", "", 0},
        {{"format", "172800000", "--fps", "23.976"}, "", "00:59:56:09\n", "", 0},
        {{"format", "172800000", "--fps", "23.98"}, "", "00:59:56:09\n", "", 0},
        {{"format", "172800000", "--fps", "24000/1001"}, "", "00:59:56:09\n", "", 0},
        {{"format", "2882880", "--fps", "29.97df"}, "", "00:01:00;02\n", "", 0},
        {{"format", "2882880", "--fps", "30", "--format", "smpte-drop"}, "", "00:01:00;02\n", "", 0},
        {{"format", "48000", "--fps", "59.94"}, "", "00:00:00:59\n", "", 0},
        {{"parse", "00:01:00;02", "--fps", "29.97df"}, "", "2882880\n", "", 0},
        {{"format", "5", "--fps", "29.9"}, "", "", "tavro: error: --fps: .*29\\.9", 2},
        {{"format", "5", "--fps", "25df"},
         "",
         "",
         "--fps: '25df': drop-frame exists only at multiples of 29.97 fps, not at 25",
         2},
        {{"format", "5", "--fps", "25", "--format", "smpte-drop"},
         "",
         "",
         "--format smpte-drop: drop-frame exists only at multiples of 29.97 fps, not at 25",
         2},
        {{"format", "5", "--fps", "-30"}, "", "", "tavro: error: --fps: ", 2},
        {{"format", "5", "--fps", "abc"}, "", "", "tavro: error: --fps: .*abc", 2},
    };
    for (const Case& c : kCases)
        Check(c);
}

// The --fps option sets both sides, and --from-fps or --to-fps overrides one of them. Without --to
// the result is a decimal time, which is why --rounding is refused there: that display has no
// frames to choose from.
TEST_F(Cli, ConvertsAcrossFrameRatesAndSampleRates) {
    // Rounding works on the exact frame number. One hour is 107892.1 frames at 29.97, so "up" goes
    // on to 107893, shown as 01:00:00;01, while the plain conversion stays on 01:00:00;00. A tie
    // under "nearest" goes up: frame 12 of 24 is 12.5 at 25 fps and becomes 13. Sample positions
    // go to the first sample at or after the time, so -41.7 becomes -41. A position too large for
    // the new rate fails by itself, with an empty line and status 1, where a bad setting gives
    // status 2.
    const Case kCases[] = {
        {{"convert", "01:00:00:00", "--to", "smpte", "--from-fps", "25", "--to-fps", "29.97df"},
         "",
         "01:00:00;00\n",
         "",
         0},
        {{"convert", "00:00:10:00", "--to", "smpte", "--from-fps", "24", "--to-fps", "25"}, "", "00:00:10:00\n", "", 0},
        // 23/24 s is frame 23.96 at 25 fps: a timecode moves to the nearest frame boundary.
        {{"convert", "00:00:00:23", "--to", "smpte", "--from-fps", "24", "--to-fps", "25"}, "", "00:00:00:24\n", "", 0},
        {{"convert", "00:00:01:00", "--to", "smpte", "--fps", "25", "--to-fps", "50"}, "", "00:00:01:00\n", "", 0},
        {{"convert", "48000", "--from", "samples", "--to", "samples", "--to-rate", "44100"}, "", "44100\n", "", 0},
        // 1/44100 s is 1.09 samples at 48 kHz: the first sample at or after it.
        {{"convert", "1", "--from", "samples", "--to", "samples", "--from-rate", "44100"}, "", "2\n", "", 0},
        // Frame 1 at 29.97 starts at sample 1472 of 44.1 kHz and 1602 of 48 kHz: still frame 1.
        {{"convert", "00:00:00:01", "--to", "smpte", "--fps", "29.97", "--from-rate", "44100"},
         "",
         "00:00:00:01\n",
         "",
         0},
        // With --rounding the timecode itself moves to a frame of the new rate.
        {{"convert", "00:00:00:23", "00:00:00:12", "--to", "smpte", "--from-fps", "24", "--to-fps", "25", "--rounding",
          "nearest"},
         "",
         "00:00:00:24\n00:00:00:13\n",
         "",
         0},
        {{"convert", "00:00:00:23", "--to", "smpte", "--from-fps", "24", "--to-fps", "25", "--rounding", "down"},
         "",
         "00:00:00:23\n",
         "",
         0},
        {{"convert", "01:00:00:00", "--to", "smpte", "--from-fps", "25", "--to-fps", "29.97df", "--rounding", "up"},
         "",
         "01:00:00;01\n",
         "",
         0},
        {{"convert", "00:00:00:23", "--to", "frames", "--from-fps", "24", "--to-fps", "25", "--rounding", "nearest"},
         "",
         "24\n",
         "",
         0},
        {{"convert", "--to", "smpte", "--from-fps", "24", "--rounding", "up"},
         "00:00:00:24\n00:00:00:01\n",
         "\n00:00:00:02\n",
         "line 1: '00:00:00:24': frame 24 does not exist at 24 fps",
         1},
        {{"convert", "1", "--from", "samples", "--rounding", "up"},
         "",
         "",
         "a rounding chooses a frame at the new frame rate, and samples to decimal has none",
         2},
        {{"convert", "1", "--rounding", "sideways"},
         "",
         "",
         "tavro: error: --rounding: sideways not in \\{nearest,down,up\\}",
         2},
        {{"convert", "01:00:00:00", "--to", "7"}, "", "\n", "", 0},
        {{"convert", "01:00:00:00", "--to", "smpte", "--to-fps", "24df"},
         "",
         "",
         "--to-fps: '24df': drop-frame exists only",
         2},
        {{"convert", "01:00:00:00", "--to", "smpte", "--from-rate", "0"}, "", "", "tavro: error: --from smpte: ", 2},
        // 1/48000 s is 41.7 samples at 2 MHz: any positive sample rate converts.
        {{"convert", "1", "--from", "samples", "--to", "samples", "--to-rate", "2000000"}, "", "42\n", "", 0},
        {{"convert", "-1", "--from", "samples", "--to", "samples", "--to-rate", "2000000"}, "", "-41\n", "", 0},
        {{"convert", "9223372036854775807", "--from", "samples", "--to", "samples", "--to-rate", "96000"},
         "",
         "\n",
         "9223372036854775807 samples at 48000 Hz are beyond the range of a 64-bit sample position at 96000 Hz",
         1},
    };
    for (const Case& c : kCases)
        Check(c);
}

// Wrapping folds a position into one day: 4320000000 samples are 25 hours and show as 01:00:00:00,
// and one second before zero shows as 23:59:59:00. Display 15 counts film in feet of 16 frames, so
// 24 frames read 1+08.
TEST_F(Cli, DisplaysAddedOrMended) {
    // Bar 1 starts at sample 0 and a bar lasts 96000 samples at 120 in 4/4, so bar -1 lies two
    // bars earlier, at -192000. At 140 a tick lasts 205.7 samples and tick 3 starts at 617.1.
    // Reading must give 618, since 617 would show tick 2 again. The last row's frame number does
    // not fit in 32 bits, so it also holds reading to a wider type.
    const Case kCases[] = {
        {{"format", "168000", "--format", "seconds", "--decimals", "1"}, "", "3.5\n", "", 0},
        {{"format", "48000", "--format", "16"}, "", "1.000\n", "", 0},
        {{"format", "48000", "--format", "15", "--fps", "24"}, "", "1+08\n", "", 0},
        {{"format", "4320000000", "--wrap-24h"}, "", "01:00:00:00\n", "", 0},
        {{"format", "4320000000"}, "", "25:00:00:00\n", "", 0},
        {{"format", "--wrap-24h", "--", "-48000"}, "", "23:59:59:00\n", "", 0},
        {{"format", "5", "--format", "seconds", "--decimals", "10"}, "", "", "tavro: error: --format seconds: ", 2},
        // A leading "-" on bars|beats text is read once.
        {{"parse", "--format", "bars-beats", "--tempo", "120", "--", "-1:1.00"}, "", "-192000\n", "", 0},
        // Read back to the first sample that shows the tick.
        {{"convert", "1:1.03", "--from", "bars-beats", "--to", "bars-beats", "--tempo", "140"}, "", "1:1.03\n", "", 0},
        {{"convert", "10:00:00.01", "--from", "decimal", "--to", "decimal", "--rate", "11025"},
         "",
         "10:00:00.01\n",
         "",
         0},
        {{"format", "1001", "--rate", "30000", "--format", "frames-drop"}, "", "1\n", "", 0},
        {{"parse", "3000000000", "--format", "frames"}, "", "4800000000000\n", "", 0},
    };
    for (const Case& c : kCases)
        Check(c);
}

// A text that cannot be read gives an empty output line and status 1, so output lines stay in step
// with the inputs. The reserved display is refused as a setting instead, before any text is read,
// with status 2 and no line.
TEST_F(Cli, StrictReadingRefusesWithTheReason) {
    // The ranges differ by field. Beats count from 1, so beat 5 is the first refused in a bar of
    // 4, while ticks, frames, seconds and minutes count from 0, so tick 100 is refused at 100
    // ticks a beat. The patterns are regular expressions, so literal dots and brackets are
    // escaped. Only the first row is anchored at both ends and so pins the whole message; the
    // others may match anywhere in stderr.
    const Case kCases[] = {
        {{"parse", "00:00:00:30"},
         "",
         "\n",
         "^tavro: error: '00:00:00:30': frame 30 does not exist at 30 fps \\(frames run 0 to 29\\)\n$",
         1},
        {{"parse", "00:00:00:25", "--fps", "25"}, "", "\n", "frame 25 does not exist at 25 fps", 1},
        {{"parse", "00:00:60:00"}, "", "\n", "second 60 does not exist \\(seconds run 0 to 59\\)", 1},
        {{"parse", "00:60:00:00"}, "", "\n", "minute 60 does not exist \\(minutes run 0 to 59\\)", 1},
        {{"parse", "00:01:00;00", "--format", "smpte-drop"},
         "",
         "\n",
         "'00:01:00;00' does not exist at 29.97 drop-frame: minute 1 starts at '00:01:00;02'",
         1},
        {{"parse", "00:00:01;00", "--fps", "25"},
         "",
         "\n",
         "'00:00:01;00': ';' marks a drop-frame timecode, and 25 fps has no drop-frame",
         1},
        {{"parse", "00;00:00:00", "--fps", "29.97df"}, "", "\n", "'00;00:00:00' mixes separators", 1},
        {{"parse", "01.02.03.04"}, "", "\n", "'01\\.02\\.03\\.04' separates its fields with '\\.'", 1},
        {{"parse", "00:00:01"}, "", "\n", "'00:00:01' has 3 fields: a timecode is HH:MM:SS:FF", 1},
        {{"parse", "00:00:00:00;"}, "", "\n", "'00:00:00:00;' has an empty field", 1},
        {{"parse", "00:00:01:0x"}, "", "\n", "stray character 'x' in '00:00:01:0x'", 1},
        {{"parse", "abc"}, "", "\n", "stray character 'a' in 'abc'", 1},
        {{"parse", "01:00:00:00", "--format", "samples"},
         "",
         "\n",
         "stray character ':' in '01:00:00:00': expected a whole number of samples",
         1},
        {{"parse", "1.5", "--format", "frames"}, "", "\n", "'1\\.5' is not a whole number of frames", 1},
        {{"parse", "99999999999999999999", "--format", "samples"},
         "",
         "\n",
         "'99999999999999999999' is beyond the range of a 64-bit sample position",
         1},
        {{"parse", "1:5.00", "--format", "bars-beats", "--tempo", "120"},
         "",
         "\n",
         "beat 5 does not exist in a bar of 4 \\(beats run 1 to 4\\)",
         1},
        {{"parse", "1:1.100", "--format", "bars-beats", "--tempo", "120"},
         "",
         "\n",
         "tick 100 does not exist at 100 ticks a beat \\(ticks run 0 to 99\\)",
         1},
        {{"parse", "0:61.000", "--format", "decimal"}, "", "\n", "second 61 does not exist", 1},
        {{"parse", "62+16", "--format", "feet-frames"},
         "",
         "\n",
         "frame 16 does not exist in foot 62 of 4-perf 35 mm film",
         1},
        {{"parse", "x", "--format", "7"}, "", "", "the reserved display has no text to read", 2},
        {{"calc", "00:00:00:30 + 1"}, "", "\n", "frame 30 does not exist at 30 fps", 1},
    };
    for (const Case& c : kCases)
        Check(c);
}

// These texts are ones that strict reading refuses, apart from the negative timecode, which reads
// the same both ways.
TEST_F(Cli, LenientReadingIsTheHosts) {
    const Case kCases[] = {
        {{"parse", "00:00:00:30", "--lenient"}, "", "48000\n", "", 0},
        {{"parse", "01:00:00:00", "--format", "samples", "--lenient"}, "", "1\n", "", 0},
        {{"parse", "01.02.03.04", "--lenient"}, "", "1632\n", "", 0},
        {{"parse", "--lenient", "--", "-00:00:01:00"}, "", "-48000\n", "", 0},
        {{"parse", "x", "--format", "7", "--lenient"}, "", "0\n", "", 0},
        {{"convert", "00:00:00:30", "--to", "smpte", "--lenient"}, "", "00:00:01:00\n", "", 0},
    };
    for (const Case& c : kCases)
        Check(c);
}

// Bare numbers are counts of frames. At 25 fps the first sum is 90000 + 15000 - 250 = 104750
// frames, which is 01:09:50:00, and --frames prints the count itself.
TEST_F(Cli, CalcAddsSubtractsAndTakesDifferences) {
    // A difference is the second timecode minus the first, so it turns negative when they come in
    // falling order. Minute 59 in drop-frame holds 1798 frames, as two labels are skipped, and as
    // a timecode that length is 59 seconds and 28 frames. Sums may also come from standard input,
    // one to a line. A blank line there is an error, but it still gets its own empty output line,
    // and the messages keep the order of the lines.
    const Case kCases[] = {
        {{"calc", "01:00:00:00 + 00:10:00:00 - 250", "--fps", "25"}, "", "01:09:50:00\n", "", 0},
        {{"calc", "01:00:00:00 + 00:10:00:00 - 250", "--fps", "25", "--frames"}, "", "104750\n", "", 0},
        {{"calc", "00:59:59;29 + 1", "--fps", "29.97df"}, "", "01:00:00;00\n", "", 0},
        {{"calc", "23:00:00:00 + 02:00:00:00", "--wrap-24h"}, "", "01:00:00:00\n", "", 0},
        {{"calc", "23:00:00:00 + 02:00:00:00"}, "", "25:00:00:00\n", "", 0},
        {{"calc", "00:00:01:00 - 00:00:02:00"}, "", "-00:00:01:00\n", "", 0},
        {{"calc", "00:00:01:00 - 00:00:02:00", "--no-negative"}, "", "\n", "tavro: error: ", 1},
        {{"calc", "00:00:10:00 -", "--fps", "25"}, "", "\n", "nothing after '-'", 1},
        {{"calc", "--diff", "00:59:00;02", "01:00:00;00", "--fps", "29.97df", "--frames"}, "", "1798\n", "", 0},
        {{"calc", "--diff", "00:59:00;02", "01:00:00;00", "--fps", "29.97df"}, "", "00:00:59;28\n", "", 0},
        {{"calc", "--diff", "00:00:02:00", "00:00:01:00", "--frames"}, "", "-30\n", "", 0},
        {{"calc", "--diff", "00:00:00:00", "00:00:00:30"}, "", "\n", "frame 30 does not exist", 1},
        {{"calc", "--diff", "a", "b", "c"}, "", "", "--diff takes two timecodes", 2},
        {{"calc", "1 + 1", "--fps", "29.9"}, "", "", "tavro: error: --fps: ", 2},
        {{"calc", "--fps", "25"}, "01:00:00:00 + 1\n\nbad\n", "01:00:00:01\n\n\n", "line 2: .*\n.*line 3: .*bad", 1},
        {{"calc", "--diff", "--fps", "25"},
         "00:00:00:00 00:00:01:00\nonly\n",
         "00:00:01:00\n\n",
         "line 2: 'only' is not two timecodes",
         1},
    };
    for (const Case& c : kCases)
        Check(c);
}

// Status 2 means that the command or its options are wrong: nothing is printed on stdout, even if
// the values are fine. Status 1 means that a value failed, and that value gets an empty line.
TEST_F(Cli, UsageErrorsExitWithTwo) {
    // One bad value does not stop the rest: 48000 and 96000 are both answered around the failing
    // "oops", though the status is still 1. Options are checked even where the chosen display
    // makes no use of them. A frequency of -5 reaches the range check rather than being taken for
    // an option, so its message speaks of the note and not of usage.
    const Case kCases[] = {
        {{}, "", "", "tavro: error: a subcommand is needed", 2},
        {{"frobnicate"}, "", "", "tavro: error: unknown subcommand 'frobnicate'", 2},
        {{"--bogus"}, "", "", "tavro: error: unknown option '--bogus'", 2},
        {{"format", "5", "--bogus"}, "", "", "tavro: error: .*--bogus", 2},
        {{"format", "5", "--format", "nope"}, "", "", "tavro: error: unknown format 'nope'", 2},
        {{"format", "5", "--format", "17"}, "", "", "unknown format '17'", 2},
        {{"format", "5", "--format", "beats"}, "", "", "tavro: error: the beats display needs a tempo", 2},
        {{"format", "5", "--format", "bars-beats", "--tempo", "0"}, "", "", "--format bars-beats: 0 is not a tempo", 2},
        {{"format", "5", "--format", "beats", "--tempo", "-2.5"}, "", "", "--format beats: -2.5 is not a tempo", 2},
        {{"format", "5", "--format", "bars-beats", "--tempo", "120", "--meter", "4"},
         "",
         "",
         "tavro: error: meter '4' is not a time signature: beats per bar and beat unit",
         2},
        {{"format", "5", "--format", "bars-beats", "--tempo", "120", "--ticks", "0"},
         "",
         "",
         "tavro: error: ticks '0' is not a number of ticks per beat",
         2},
        // A mistyped meter is refused whatever the display, not passed over.
        {{"format", "5", "--meter", "4:4"}, "", "", "meter '4:4' is not a time signature", 2},
        {{"format", "5", "--rate", "abc"}, "", "", "tavro: error: .*rate", 2},
        {{"format", "5", "--rate", "0"}, "", "", "tavro: error: --format smpte: 0 Hz is not a sample rate", 2},
        {{"format", "12x"}, "", "\n", "tavro: error: '12x' is not a sample position", 1},
        {{"format", "99999999999999999999"}, "", "\n", "is not a sample position", 1},
        {{"format", "48000", "oops", "96000"}, "", "00:00:01:00\n\n00:00:02:00\n", "'oops'", 1},
        {{"note", "abc"}, "", "\n", "'abc' is not a frequency", 1},
        {{"note", "-5"},
         "",
         "\n",
         "tavro: error: -5 Hz has no note: a frequency must be positive, finite and below 28160 Hz",
         1},
        {{"note", "nan"}, "", "\n", "has no note", 1},
        {{"note", "30000.5"}, "", "\n", "tavro: error: 30000.5 Hz has no note", 1},
        {{"handler", "Bogus"}, "", "\n", "'Bogus' is neither a native media handler's GUID nor its name", 1},
        {{"handler", "--list", "CodecWav"}, "", "", "--list takes no", 2},
    };
    for (const Case& c : kCases)
        Check(c);
}

// Without values, or with "-" in their place, the command reads standard input and answers line by
// line. A failed line leaves an empty line, so line n of the output belongs to line n of the
// input.
TEST_F(Cli, BatchModeAnswersEveryLineAndReportsFailuresByLine) {
    // A carriage return before the newline is ignored, and a last line without a newline still
    // counts. Negative timecodes need no "--" here, since lines are not searched for options:
    // -00:00:01;00 is 30 frames of 1601.6 samples, or -48048. Empty input is no error and gives
    // empty output with status 0.
    const Case kCases[] = {
        {{"format"},
         "0\n48000\nx\n96000\n",
         "00:00:00:00\n00:00:01:00\n\n00:00:02:00\n",
         "tavro: error: line 3: 'x' is not a sample position",
         1},
        {{"format", "-", "--format", "ms"}, "12345\r\n48000", "257.2\n1000\n", "", 0},
        {{"parse", "--format", "smpte-drop"}, "00:01:00;02\n\n-00:00:01;00\n", "2882880\n\n-48048\n", "line 2: ", 1},
        {{"convert", "--from", "smpte", "--to", "frames"}, "00:00:01:00\n", "30\n", "", 0},
        {{"note"}, "440\n0\n", "A4\n\n", "line 2: ", 1},
        {{"format"}, "", "", "", 0},
    };
    for (const Case& c : kCases)
        Check(c);
}

TEST_F(Cli, BatchModeHandlesLongInputsAndManyLines) {
    std::string input;
    std::string expected;
    // The positions are one second apart at 48 kHz, so the frame field stays 00. The largest,
    // 19999 * 48000 = 959952000, still fits an int, and its text is 05:33:19:00. Raising the count
    // beyond about 44700 would overflow the product.
    for (int second = 0; second < 20000; ++second) {
        input += std::to_string(second * 48000) + "\n";
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d:00\n", second / 3600, second / 60 % 60, second % 60);
        expected += text;
    }
    // Far too many digits for a 64-bit position, and long enough to show that a line is read whole
    // and not split into several answers.
    const std::string longLine(200000, '7');
    input += longLine + "\n";
    const Result result = Run({"format"}, input);
    EXPECT_EQ(result.status, 1);
    // The extra newline is the empty answer to the long line.
    EXPECT_EQ(result.out, expected + "\n");
    // The message shortens the text: it begins with the first digits and closes with an ellipsis
    // and the full length in bytes. A plain find is used, so the dots and brackets need no
    // escaping.
    EXPECT_NE(result.err.find("line 20001: '7777"), std::string::npos) << result.err.substr(0, 200);
    EXPECT_NE(result.err.find("...' (200000 bytes) is not a sample position"), std::string::npos)
        << result.err.substr(0, 200);
}

TEST_F(Cli, HandlersTranslateBothWaysAndList) {
    const auto handlers = tavro::timecode::NativeMediaHandlers();
    // The GUID comes from the library's own table, so the test holds no copy of it to keep in
    // step.
    const auto wav = std::find_if(handlers.begin(), handlers.end(),
                                  [](const tavro::timecode::MediaHandler& h) { return h.name == "CodecWav"; });
    // This must be a fatal assertion, because the next statement dereferences the iterator.
    ASSERT_NE(wav, handlers.end());
    const std::string guid(wav->guid);
    Check({{"handler", "CodecWav"}, "", guid + "\n", "", 0});
    Check({{"handler", guid}, "", "CodecWav\n", "", 0});
    const Result list = Run({"handler", "--list"});
    EXPECT_EQ(list.status, 0);
    // One line for each handler. The number has to change along with the table of handlers.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 19);
    EXPECT_NE(list.out.find(guid + "  CodecWav\n"), std::string::npos) << list.out;
}

TEST_F(Cli, FormatsListsEveryDisplayAndHelpHasExamples) {
    const Result formats = Run({"formats"});
    EXPECT_EQ(formats.status, 0);
    // The newline at the start of the pattern ties the display's number to the beginning of a
    // line. The samples shown all stand for one position, 01:02:03:04 at 30 fps: frame 111694 is
    // 6980 feet of 16 frames plus 14, and 3723 seconds plus 4/30 is 3723.133.
    EXPECT_TRUE(std::regex_search(formats.out, std::regex("\n2 +smpte +.*01:02:03:04\n"))) << formats.out;
    EXPECT_TRUE(std::regex_search(formats.out, std::regex("\n15 +\\S+ +.*6980\\+14\n"))) << formats.out;
    EXPECT_TRUE(std::regex_search(formats.out, std::regex("\n16 +\\S+ +.*3723\\.133\n"))) << formats.out;
    // Numbers 12, 13 and 14 must not be listed, so the list has a gap before 15.
    EXPECT_FALSE(std::regex_search(formats.out, std::regex("\n1[234] "))) << formats.out;
    for (const char* command : {"format", "parse", "convert", "calc", "note", "handler", "formats"}) {
        const Result help = Run({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.out.find("Examples:"), std::string::npos) << command << "\n" << help.out;
    }
    const Result help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    // The class [\s\S] also matches newlines, which lets the descriptions of statuses 1 and 2 run
    // over several lines. The four statuses must appear in rising order.
    EXPECT_TRUE(std::regex_search(help.out, std::regex("Exit status:\n  0 [^\n]*\n  1 [\\s\\S]*\n  2 [\\s\\S]*\n  3 ")))
        << help.out;
    // Requires each command on an indented line of its own with some text after it, so a mention
    // elsewhere in a sentence does not count.
    for (const char* command : {"format", "parse", "convert", "calc", "note", "handler", "formats"})
        EXPECT_TRUE(std::regex_search(help.out, std::regex(std::string("\n  ") + command + " +\\S"))) << command;
    Check({{"--version"}, "", "tavro 2.0.0\n", "", 0});
}

} // namespace
