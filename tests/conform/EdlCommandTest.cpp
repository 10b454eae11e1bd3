// tavro edl as a user runs it: findings and exit statuses, the three listings,
// conversions to standard output and to files, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../CliRun.h"

namespace {

using cli_test::Result;

class EdlCommand : public cli_test::Cli {
protected:
    static std::string Fixture(const std::string& name) { return std::string(TAVRO_EDL_FIXTURES) + "/" + name; }
    std::string Path(const std::string& name) const { return mDir + "/" + name; }
};

// The exit status tells the outcomes apart: 0 for a list without findings, 1 when there are some.
// Findings go to standard output, one to a line with file and line number in front, and the count
// goes to standard error, so a pipe receives the findings alone.
TEST_F(EdlCommand, ChecksNameTheFileAndLineOfEachFinding) {
    const Result clean = Run({"edl", "check", Fixture("every-kind.edl"), "--fps", "29.97"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, "");
    const Result gap = Run({"edl", "check", Fixture("cuts.edl"), "--fps", "25"});
    EXPECT_EQ(gap.status, 1);
    EXPECT_EQ(gap.out, Fixture("cuts.edl") + ":11: event 005 starts 1 frame after event 003 ends, on A1: a gap\n");
    EXPECT_EQ(gap.err, "tavro: " + Fixture("cuts.edl") + ": 1 finding\n");
    // Standard input is "-", and lenient reading is asked for.
    const Result lenient =
        Run({"edl", "check", "-", "--fps", "29.97", "--lenient"}, cli_test::ReadFile(Fixture("lenient.edl")));
    EXPECT_EQ(lenient.status, 1);
    EXPECT_NE(lenient.out.find("standard input:9: event 1003: its source in names a label"), std::string::npos)
        << lenient.out;
}

TEST_F(EdlCommand, ListsAsTextTsvAndJsonLines) {
    const Result text = Run({"edl", "list", Fixture("cuts.edl"), "--fps", "25"});
    EXPECT_EQ(text.status, 0) << text.err;
    // Cuts the output after its second line end, which leaves the header and the first event. That
    // event runs five seconds at 25 fps, hence 125 frames.
    EXPECT_EQ(text.out.substr(0, text.out.find('\n', text.out.find('\n') + 1) + 1),
              "line event reel  track transition length source-in   source-out  record-in   record-out  frames "
              "speed speed-timecode clip\n"
              "3    1     TAPE1 V     C          0      00:10:00:00 00:10:05:00 01:00:00:00 01:00:05:00 125"
              "                         interview.mov\n");
    // Two seconds of record (60 frames) against four seconds of source is double speed, listed as
    // 60.000 frames a second.
    const Result tsv = Run({"edl", "list", Fixture("every-kind.edl"), "--fps", "29.97", "-f", "tsv"});
    EXPECT_NE(tsv.out.find("\n17\t6\tE005\tV\tC\t0\t05:00:00;00\t05:00:04;00\t01:00:15;00\t01:00:17;00\t60\t60.000\t"
                           "05:00:00;00\tfast.mov\n"),
              std::string::npos)
        << tsv.out;
    const Result json = Run({"edl", "list", Fixture("every-kind.edl"), "--fps", "29.97", "--format", "json"});
    EXPECT_EQ(json.status, 0);
    // The Latin-1 byte E9 is not valid UTF-8 where it stands, so it is written as the lone
    // surrogate DC00 + E9 = DCE9, from which the byte can be recovered.
    EXPECT_NE(json.out.find("\"notes\":[\"* FROM CLIP NAME: opening.mov\",\"* TO CLIP NAME: caf\\udce9 scene.mov\"]"),
              std::string::npos)
        << json.out;
    // A negative speed plays backwards: the entry 05:00:12;00 is the event's source out, not its
    // source in.
    EXPECT_NE(
        json.out.find("\"speed\":{\"framesPerSecond\":\"-30.000\",\"reel\":\"E005\",\"timecode\":\"05:00:12;00\"}"),
        std::string::npos);
}

TEST_F(EdlCommand, ConvertsToStandardOutputOrAFile) {
    // The same rate and labelling: the list comes back byte for byte.
    const std::string cuts = cli_test::ReadFile(Fixture("cuts.edl"));
    const Result same = Run({"edl", "convert", Fixture("cuts.edl"), "--fps", "25", "--to-fps", "25"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, cuts);

    const std::string out = Path("pal.edl");
    const Result pal = Run(
        {"edl", "convert", Fixture("midnight.edl"), "--fps", "24", "--to-fps", "25", "--keep", "frames", "-o", out});
    EXPECT_EQ(pal.status, 0) << pal.err;
    EXPECT_EQ(pal.out, "");
    // No anchor is given, so the first record in, 23:59:50:00, keeps its label. Event 002 starts
    // 192 frames later, which is 7 seconds and 17 frames at 25 fps: 23:59:57:17. Its 144 frames
    // last 5 seconds and 19 frames, which gives both outs.
    EXPECT_NE(
        cli_test::ReadFile(out).find("002  NIGHT    V     C        23:59:58:00 00:00:03:19 23:59:57:17 00:00:03:11\n"),
        std::string::npos)
        << cli_test::ReadFile(out);
    // An existing file is replaced only with --force.
    const Result again = Run({"edl", "convert", Fixture("cuts.edl"), "--fps", "25", "--to-fps", "30", "-o", out});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("already exists; it is replaced only when asked (with --force)"), std::string::npos)
        << again.err;
    // The refused run must leave the earlier output alone: NIGHT is a reel of midnight.edl, while
    // TAPE1, looked for after --force, is a reel of cuts.edl.
    EXPECT_NE(cli_test::ReadFile(out).find("NIGHT"), std::string::npos);
    EXPECT_EQ(
        Run({"edl", "convert", Fixture("cuts.edl"), "--fps", "25", "--to-fps", "30", "-o", out, "--force"}).status, 0);
    EXPECT_NE(cli_test::ReadFile(out).find("TAPE1"), std::string::npos);

    const Result report =
        Run({"edl", "convert", Fixture("cuts.edl"), "--fps", "25", "--to-fps", "29.97df", "--report"});
    EXPECT_EQ(report.status, 0);
    // One hour is 107892.108 frames at 29.97, rounded to 107892: the record in moves by -108/1001
    // frame, 172.8 samples at 48000, or -172 between whole samples. The out, 3605 seconds, is
    // 108041.958 frames, rounded up to 108042 and so 6/143 frame late.
    EXPECT_NE(
        report.out.find("line\tevent\trecord-in\tnew-record-in\tin-frames\tin-samples\trecord-out\t"
                        "new-record-out\tout-frames\tout-samples\tspeed\n"
                        "3\t1\t01:00:00:00\t01:00:00;00\t-108/1001\t-172\t01:00:05:00\t01:00:05;00\t6/143\t68\t\n"),
        std::string::npos)
        << report.out;
}

TEST_F(EdlCommand, RefusalsSayWhatWentWrong) {
    const std::string cuts = Fixture("cuts.edl");
    std::ofstream(Path("bad.edl")) << "TITLE: T\nFCM: NON-DROP FRAME\n001  AX  V  C  00:00:00:00 00:00:01:30 "
                                      "01:00:00:00 01:00:01:00\n";
    // Status 2 marks refused arguments, status 1 a run that fails on its files or on what the list
    // holds. The xml row shows which wins: bad.edl cannot be read at 30 fps either, since frame 30
    // does not exist there, yet the status is 2.
    const struct {
        std::vector<std::string> arguments;
        int status;
        // A regular expression, which is why the parentheses in the subcommand message are
        // escaped.
        const char* message; // searched in stderr
    } cases[] = {
        {{"edl", "check", Path("absent.edl"), "--fps", "25"}, 1, "cannot read '.*absent.edl': No such file"},
        {{"edl", "check", mDir, "--fps", "25"}, 1, "Is a directory"},
        {{"edl", "list", Path("bad.edl"), "--fps", "25"}, 1, "bad.edl: line 3: source out of event 001: '00:00:01:30'"},
        {{"edl", "list", Path("bad.edl"), "--fps", "30", "--format", "xml"}, 2, "xml' is none of text, tsv and json"},
        {{"edl", "check", cuts}, 2, "--fps is required"},
        {{"edl", "check", cuts, "--fps", "29.9"}, 2, "--fps: "},
        {{"edl", "convert", cuts, "--fps", "25"}, 2, "--to-fps is required"},
        {{"edl", "convert", cuts, "--fps", "25", "--to-fps", "24", "--keep", "labels"},
         2,
         "neither instant nor frames"},
        {{"edl", "convert", cuts, "--fps", "25", "--to-fps", "24", "--keep", "frames", "--rounding", "up"},
         2,
         "keeping the frames rounds nothing"},
        {{"edl", "convert", cuts, "--fps", "25", "--to-fps", "24", "--anchor", "01:00:00:00"},
         2,
         "keeping the instant has no anchor"},
        {{"edl", "convert", cuts, "--fps", "25", "--to-fps", "24", "--keep", "frames", "--anchor", "01:00:00:25"},
         2,
         "--anchor: '01:00:00:25': frame 25"},
        {{"edl", "convert", cuts, "--fps", "25", "--to-fps", "24", "--keep", "frames"},
         1,
         "line 9: event 004: its source in '02:00:00:24' at 25 fps has no label at 24 fps"},
        {{"edl", "frobnicate", cuts}, 2, "unknown edl subcommand 'frobnicate' \\(check, list or convert\\)"},
        {{"edl"}, 2, "edl needs a subcommand: check, list or convert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Result run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        // A refusal leaves standard output empty, so its message cannot be taken for part of a
        // list.
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.message))) << run.err;
    }
}

} // namespace
