// Edit decision lists: the lists of tests/conform/edl read and written back
// byte for byte, strict and lenient reading, the checks, conforming by the
// instant and by the frames against exact arithmetic, and the writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Timecode/Edl.h"

using namespace tavro::timecode;

namespace {

// Expects a text that Parse accepts, since the result is dereferenced without being looked at.
FrameRate Rate(const char* text) { return *FrameRate::Parse(text); }

// Reads in binary mode because the tests compare bytes, carriage returns and Latin-1 included. A
// file that cannot be opened gives an empty string, so a test that could pass on nothing has to
// check for that.
std::string Fixture(const std::string& name) {
    std::ifstream file(std::string(TAVRO_EDL_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A list that cannot be read fails the test but does not end it: the caller goes on with an empty
// Edl. The error is touched only on failure, because gtest evaluates the streamed message only
// then.
Edl Read(const std::string& bytes, const char* rate, Reading reading = Reading::kStrict) {
    Result<Edl> list = ReadEdl(bytes, {Rate(rate), reading});
    EXPECT_TRUE(list) << list.error().message;
    return list ? *list : Edl{};
}

const struct {
    const char* file;
    const char* rate;
    Reading reading;
    // False for every-kind.edl, whose events 10 and 11 are non-drop among drop-frame ones. A
    // conform has one target rate and labelling, so it would rewrite those two, and the comparison
    // with the original bytes would not hold.
    bool oneLabelling; // every event drop-frame or every one not
} kFixtures[] = {
    {"every-kind.edl", "29.97", Reading::kStrict, false},
    {"cuts.edl", "25", Reading::kStrict, true},
    {"midnight.edl", "24", Reading::kStrict, true},
    {"lenient.edl", "29.97", Reading::kLenient, true},
};

TEST(Edl, ListsComeBackByteForByte) {
    for (const auto& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        const std::string bytes = Fixture(fixture.file);
        // Without this a missing fixture, read as an empty string, would show up as a confusing
        // read error further down.
        ASSERT_FALSE(bytes.empty());
        const Edl list = Read(bytes, fixture.rate, fixture.reading);
        EXPECT_EQ(WriteEdl(list).value(), bytes);
        // A copy of the list, and a conform to its own rate and labelling, change nothing either.
        const Edl copy = list;
        // The copy has to carry what it needs to reproduce the original bytes, not just the parsed
        // values.
        EXPECT_EQ(WriteEdl(copy).value(), bytes);
        if (!fixture.oneLabelling)
            continue;
        // Keeping the frames at the list's own rate moves nothing, so even the spacing of the
        // lines has to survive the conform.
        EdlConformSettings same;
        same.rate = list.rate;
        same.keep = Keep::kFrames;
        EXPECT_EQ(WriteEdl(ConformEdl(list, same)->list).value(), bytes);
    }
}

// Joins the four timecodes in the order of an event line: source in, source out, record in, record
// out. One string lets a table row hold them all and a failure show them side by side.
std::string Labels(const EdlEvent& event) {
    return event.sourceIn.ToString(true) + " " + event.sourceOut.ToString(true) + " " + event.recordIn.ToString(true) +
           " " + event.recordOut.ToString(true);
}

// Checks the parsed fields of each event line against a table in file order. A transition takes
// two lines under one number, the outgoing side first with zero length, so numbers 2, 3 and 4
// stand twice and rows are matched by position, not by number.
TEST(Edl, ReadsEveryEventKind) {
    const Edl list = Read(Fixture("every-kind.edl"), "29.97");
    EXPECT_EQ(list.title, "TAVRO EVERY EVENT KIND");
    // The rate passed in is plain 29.97; the drop-frame labelling comes from the list's own FCM
    // line.
    EXPECT_EQ(list.rate, Rate("29.97df"));
    EXPECT_EQ(list.lineEnd, "\r\n");
    static const struct {
        std::int64_t number;
        const char* reel;
        const char* track;
        const char* transition;
        std::int64_t length;
        const char* labels;
        // Events 10 and 11 change labelling without leaving the timeline: event 9 ends at
        // 01:00:26;00, frame 108672, and event 10 starts there under its non-drop label
        // 01:00:22:12, also frame 108672.
        bool dropFrame;
        const char* speed; // frames a second and entry, or ""
        std::size_t notes;
    } cases[] = {
        {1, "A001", "V", "C", 0, "01:00:00;00 01:00:05;00 01:00:00;00 01:00:05;00", true, "", 2},
        {2, "A001", "V", "C", 0, "01:00:05;00 01:00:05;00 01:00:05;00 01:00:05;00", true, "", 0},
        {2, "B002", "V", "D", 30, "02:10:00;00 02:10:04;00 01:00:05;00 01:00:09;00", true, "", 2},
        {3, "B002", "V", "C", 0, "02:10:04;00 02:10:04;00 01:00:09;00 01:00:09;00", true, "", 0},
        {3, "C003", "V", "W001", 15, "03:00:00;00 03:00:03;00 01:00:09;00 01:00:12;00", true, "", 1},
        {4, "BL", "V", "KB", 0, "00:00:00;00 00:00:02;00 01:00:12;00 01:00:14;00", true, "", 0},
        {4, "D004", "V", "K", 0, "04:00:00;00 04:00:02;00 01:00:12;00 01:00:14;00", true, "", 0},
        {5, "D004", "V", "KO", 10, "04:00:02;00 04:00:03;00 01:00:14;00 01:00:15;00", true, "", 0},
        {6, "E005", "V", "C", 0, "05:00:00;00 05:00:04;00 01:00:15;00 01:00:17;00", true, "60 05:00:00;00", 1},
        {7, "E005", "V", "C", 0, "05:00:10;00 05:00:12;00 01:00:17;00 01:00:19;00", true, "-30 05:00:12;00", 0},
        {8, "G007", "V", "C", 0, "06:00:00;00 06:00:00;01 01:00:19;00 01:00:21;00", true, "0 06:00:00;00", 0},
        {9, "F006", "B", "C", 0, "07:00:00;00 07:00:05;00 01:00:21;00 01:00:26;00", true, "", 1},
        {10, "H008", "V", "C", 0, "08:00:00:00 08:00:02:00 01:00:22:12 01:00:24:12", false, "", 0},
        {11, "H008", "A2", "C", 0, "08:00:00:00 08:00:02:00 01:00:22:12 01:00:24:12", false, "", 1},
        {12, "J009", "V", "C", 0, "09:00:00;00 09:00:02;00 01:00:28;00 01:00:30;00", true, "", 0},
        {13, "K010", "V", "C", 0, "10:00:59;00 10:01:29;02 01:00:30;00 01:01:00;02", true, "", 1},
    };
    // Has to stop the test on a mismatch, as the loop below indexes both sequences with the same
    // i.
    ASSERT_EQ(list.events.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const EdlEvent& event = list.events[i];
        SCOPED_TRACE("event line " + std::to_string(event.line));
        EXPECT_EQ(event.number, c.number);
        EXPECT_EQ(event.reel, c.reel);
        EXPECT_EQ(event.track, c.track);
        EXPECT_EQ(ToString(event.transition), c.transition);
        EXPECT_EQ(event.transition.frames, c.length);
        EXPECT_EQ(Labels(event), c.labels);
        EXPECT_EQ(event.recordIn.Rate().IsDropFrame(), c.dropFrame);
        // Folds the optional speed into one string, so that an event without a speed line compares
        // equal to the empty text in the table. Event 8 has speed 0, a held frame, which is not
        // the same as having none.
        EXPECT_EQ(event.speed ? ToString(event.speed->framesPerSecond) + " " + event.speed->entry.ToString(true) : "",
                  c.speed);
        EXPECT_EQ(event.notes.size(), c.notes);
    }
    // Notes keep their bytes, Latin-1 too; a SPLIT: line stands before its event.
    EXPECT_EQ(list.events[2].notes[1], "* TO CLIP NAME: caf\xE9 scene.mov");
    // Counts the leading notes that stand before the event line; the rest follow it. The writer
    // needs the count to put a SPLIT: line back in its place.
    EXPECT_EQ(list.events[11].notesBefore, 1u);
    EXPECT_EQ(list.events[11].notes[0], "SPLIT:   AUDIO DELAY=  00:00:00;10");
    EXPECT_EQ(list.events[13].notes[0], "AUD  3    4");
    // Line numbers count from 1 and include the header lines.
    EXPECT_EQ(list.events[0].line, 4u);
}

TEST(Edl, StrictReadingNamesTheLineAndTheReason) {
    const std::string head = "TITLE: T\nFCM: NON-DROP FRAME\n";
    const std::string cut = "001  AX       V     C        00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00";
    static const struct {
        std::string list;
        ErrorCode code;
        // Only a part of the full message, looked up with find, so a row can leave out wording
        // that it does not test.
        const char* message;
    } cases[] = {
        {"FCM: NON-DROP FRAME\n" + cut, ErrorCode::kBadEdl, "line 1: a list starts with a TITLE: line"},
        {"TITLE: T\n" + cut, ErrorCode::kBadEdl, "line 2: event 001 comes before any FCM: line"},
        {head + "01   AX       V     C        00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00", ErrorCode::kBadEdl,
         "line 3: event number '01' is not three digits"},
        {head + "001  AX       V     C        00:00:00:00 00:00:01:25 01:00:00:00 01:00:01:00",
         ErrorCode::kFieldOutOfRange,
         "line 3: source out of event 001: '00:00:01:25': frame 25 does not exist at 25 fps"},
        {head + "001  AX       V     C        00:00:00:00 00:00:01:00 01:00:00:00 1:00:01:00",
         ErrorCode::kWrongFieldCount, "line 3: record out of event 001 '1:00:01:00' is not HH:MM:SS:FF"},
        {head + "001  AX       V     C        00:00:00:00 00:00:01:00 24:00:00:00 01:00:01:00",
         ErrorCode::kFieldOutOfRange, "record in of event 001: '24:00:00:00': hour 24 does not exist"},
        {head + "001  AX       V     C        00:00:00;00 00:00:01:00 01:00:00:00 01:00:01:00",
         ErrorCode::kWrongSeparator, "line 3: source in of event 001: "},
        {head + "001  AX       X     C        00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00", ErrorCode::kBadEdl,
         "track 'X' of event 001 is none of V, A, A2, AA, B, A/V, A2/V, AA/V"},
        {head + "001  AX       V     D        00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00", ErrorCode::kBadEdl,
         "transition 'D' of event 001 needs its length in frames"},
        {head + "001  AX       V     C    010 00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00", ErrorCode::kBadEdl,
         "transition 'C' of event 001 has no length, and the line gives '010'"},
        {head + "001  AX       V     W1   010 00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00", ErrorCode::kBadEdl,
         "transition 'W1' of event 001 is none of"},
        {head + "001  REEL12345 V    C        00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00", ErrorCode::kBadEdl,
         "reel 'REEL12345' of event 001 is longer than 8 characters"},
        {head + "001  AX V C 00:00:00:00 00:00:01:00 01:00:00:00", ErrorCode::kBadEdl,
         "an event line has 8 or 9 fields"},
        {head + "001\tAX       V     C        00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00", ErrorCode::kBadEdl,
         "line 3: the event line holds a tab"},
        {head + cut + " ", ErrorCode::kBadEdl, "line 3: the event line ends with a blank"},
        {head + " " + cut, ErrorCode::kBadEdl, "line 3: the line starts with a blank"},
        {head + cut + "\n   \n", ErrorCode::kBadEdl, "line 4: the line holds only blanks"},
        {head + cut + "\nfcm: drop frame\n", ErrorCode::kBadEdl,
         "line 4: 'fcm: drop frame' is not a line of an edit decision list"},
        {head + "FCM: DROP FRAME\n" + cut, ErrorCode::kNoDropFrameAtRate,
         "line 3: FCM: DROP FRAME at 25 fps: drop-frame exists only at multiples of 29.97 fps"},
        {head + "M2   AX       050.0                00:00:00:00\n" + cut, ErrorCode::kBadEdl,
         "line 3: a speed line stands after the event line it belongs to"},
        {head + cut + "\nM2   BX       050.0                00:00:00:00", ErrorCode::kBadEdl,
         "line 4: the speed line names reel 'BX', and event 001 is of reel 'AX'"},
        {head + cut + "\nM2   AX       50                   00:00:00:00", ErrorCode::kBadEdl,
         "line 4: speed '50' is not frames a second such as 048.0 or -012.5"},
        {head + cut +
             "\nM2   AX       050.0                00:00:00:00\nM2   AX       050.0                00:00:00:00",
         ErrorCode::kBadEdl, "line 5: event 001 has a speed line already"},
        {head + cut + "\nTITLE: again", ErrorCode::kBadEdl, "line 4: TITLE: stands on the first line only"},
        {head + cut + "\nSPLIT:   AUDIO DELAY=  00:00:00:10\n", ErrorCode::kBadEdl,
         "line 4: an FCM: or SPLIT: line with no event after it"},
        {"", ErrorCode::kBadEdl, "the list is empty"},
    };
    for (const auto& c : cases) {
        // No reading is named here, so this also fixes strict as the default. The rate is 25 fps:
        // frame 25 is the first that does not exist, and a drop-frame FCM line is refused.
        const Result<Edl> list = ReadEdl(c.list, {Rate("25")});
        // The lines below ask for the error, which exists only when reading failed.
        ASSERT_FALSE(list) << c.list;
        EXPECT_EQ(list.error().code, c.code) << list.error().message;
        EXPECT_NE(list.error().message.find(c.message), std::string::npos) << list.error().message;
    }
}

TEST(Edl, LenientReadingTakesWhatRealListsHold) {
    const std::string bytes = Fixture("lenient.edl");
    // The same bytes are refused first, so the fields checked below are known to come from lenient
    // reading and not from a list that was strict all along.
    EXPECT_FALSE(ReadEdl(bytes, {Rate("29.97")})) << "strict reading refuses the byte order mark";
    const Edl list = Read(bytes, "29.97", Reading::kLenient);
    EXPECT_EQ(list.title, "a lenient list");
    EXPECT_EQ(list.rate, Rate("29.97df"));
    ASSERT_EQ(list.notes.size(), 2u);
    EXPECT_EQ(list.notes[1], ">>> SOURCE A001C003_230101_R1AB /media/card1");
    ASSERT_EQ(list.events.size(), 3u);
    EXPECT_EQ(list.events[0].number, 1001);
    EXPECT_EQ(list.events[0].reel, "A001C003_230101_R1AB");
    EXPECT_EQ(list.events[0].track, "v");
    EXPECT_EQ(list.events[0].notes, (std::vector<std::string>{"*FROM CLIP NAME:  shot one.mov", "   "}));
    // The three values are the kind, the wipe's pattern number, which is 0 for other kinds, and
    // the length in frames. The wipe further down has pattern 12 and lasts 5 frames.
    EXPECT_EQ(list.events[1].transition, (EdlTransition{EdlTransition::Kind::kDissolve, 0, 30}));
    EXPECT_EQ(Labels(list.events[1]), "01:00:10;00 01:00:12;00 01:00:04;00 01:00:06;00");
    EXPECT_EQ(list.events[2].transition, (EdlTransition{EdlTransition::Kind::kWipe, 12, 5}));
    // 00:01:00;00 is skipped at drop-frame: read as the first frame of its minute.
    EXPECT_EQ(Labels(list.events[2]), "00:01:00;02 00:01:02;00 01:00:06;00 01:00:08;00");
    // The optional is dereferenced in the next lines, so the test has to stop here if the speed
    // line was not taken.
    ASSERT_TRUE(list.events[2].speed);
    EXPECT_EQ(list.events[2].speed->framesPerSecond, (Ratio{48, 1}));
    // A skipped label in a speed line is moved just as in an event line, to the first label that
    // exists in its minute.
    EXPECT_EQ(list.events[2].speed->entry.ToString(), "00:01:00;02");
    EXPECT_EQ(list.events[2].notes, (std::vector<std::string>{"EDL GENERATED BY SOMETHING"}));
    // Lenient reading takes event numbers and lengths of any width.
    const Result<Edl> wide =
        ReadEdl("12345 AX V D 1200 00:00:00:00 00:01:00:00 00:00:00:00 00:01:00:00\n", {Rate("25"), Reading::kLenient});
    ASSERT_TRUE(wide) << wide.error().message;
    EXPECT_EQ(wide->events[0].number, 12345);
    EXPECT_EQ(wide->events[0].transition.frames, 1200);
    // Lenient reading still needs every timecode. This line has four fields before the timecodes
    // and three timecodes, so it is refused with a count of 7.
    EXPECT_EQ(
        ReadEdl("001 AX V C 00:00:00:00 00:00:01:00 00:00:00:00\n", {Rate("25"), Reading::kLenient}).error().message,
        "line 1: an event line has 8 or 9 fields (number, reel, track, transition, its length, source in and "
        "out, record in and out), and this one 7");
}

// Turns findings into plain strings so that a failed comparison prints readable text. The order is
// kept, so the tests also fix the order in which findings are reported.
std::vector<std::string> Messages(const std::vector<EdlFinding>& findings) {
    std::vector<std::string> messages;
    for (const EdlFinding& finding : findings)
        messages.push_back("line " + std::to_string(finding.line) + ": " + finding.message);
    return messages;
}

TEST(Edl, ChecksFindWhatAnEditorWantsToKnow) {
    // An empty result matters here: the double speed, reverse and held-frame events differ in
    // source and record length, and their speed lines must be accepted as the explanation.
    EXPECT_EQ(Messages(CheckEdl(Read(Fixture("every-kind.edl"), "29.97"))), std::vector<std::string>{});
    EXPECT_EQ(Messages(CheckEdl(Read(Fixture("midnight.edl"), "24"))), std::vector<std::string>{});
    EXPECT_EQ(Messages(CheckEdl(Read(Fixture("cuts.edl"), "25"))),
              std::vector<std::string>{"line 11: event 005 starts 1 frame after event 003 ends, on A1: a gap"});
    // From 00:01:00;02 to 00:01:02;00 is 58 frames, because the start was moved past two skipped
    // labels. At 48 frames a second the 60 record frames would need about 96 source frames, so the
    // speed line does not account for 58.
    EXPECT_EQ(Messages(CheckEdl(Read(Fixture("lenient.edl"), "29.97", Reading::kLenient))),
              (std::vector<std::string>{
                  "line 9: event 1003: the record lasts 60 frames and the source 58 frames, which its speed line "
                  "of 48.000 frames a second does not explain",
                  "line 9: event 1003: its source in names a label that 29.97 drop-frame skips, read as 00:01:00;02",
                  "line 9: event 1003: its speed line's timecode names a label that 29.97 drop-frame skips, read as "
                  "00:01:00;02"}));
    // Events 001 to 004 are laid out so that each check has one clear cause. Event 001 covers V,
    // A1 and A2 and ends at 01:00:02:00: event 002 starts 5 frames before that on V, event 003
    // starts 10 frames after it on A1 and A2. Event 004 meets event 002 exactly, but has 26 record
    // frames for 25 of source. Event 005 must stay silent: 50 source frames in one second is what
    // its speed line says.
    const std::string planted =
        "TITLE: PLANTED\n"
        "FCM: NON-DROP FRAME\n"
        "001  AX       AA/V  C        00:00:00:00 00:00:02:00 01:00:00:00 01:00:02:00\n"
        "002  BX       V     C        00:00:00:00 00:00:02:00 01:00:01:20 01:00:03:20\n"
        "003  CX       AA    C        00:00:00:00 00:00:01:00 01:00:02:10 01:00:03:10\n"
        "004  DX       V     C        00:00:00:00 00:00:01:00 01:00:03:20 01:00:04:21\n"
        "005  EX       V     C        00:00:00:00 00:00:02:00 01:00:04:21 01:00:05:21\n"
        "M2   EX       050.0                00:00:00:00\n";
    EXPECT_EQ(Messages(CheckEdl(Read(planted, "25"))),
              (std::vector<std::string>{"line 4: event 002 starts 5 frames before event 001 ends, on V",
                                        "line 5: event 003 starts 10 frames after event 001 ends, on A1, A2: a gap",
                                        "line 6: event 004: the record lasts 26 frames and the source 25 frames, "
                                        "and no speed line explains it"}));
}

// 25 fps to 29.97 drop-frame by the instant: each record end at the nearest
// frame (halves later), exactly; sources follow their in by the record's new
// length; the report is the exact difference in frames and in samples.
TEST(Edl, ConformingByTheInstantRoundsEachEndToTheNearestFrame) {
    const Edl list = Read(Fixture("cuts.edl"), "25");
    // keep is left at its default here, which is to keep the instant.
    EdlConformSettings settings;
    settings.rate = Rate("29.97df");
    const Result<EdlConformed> conformed = ConformEdl(list, settings);
    ASSERT_TRUE(conformed) << conformed.error().message;
    const auto nearest = [](std::int64_t frames) {
        // frames × (30000/1001) / 25, to the nearest, halves up: floor((2 × 1200 × f + 1001) / 2002).
        const __int128 dividend = __int128{frames} * 2400 + 1001;
        // Integer division cuts toward zero, which equals the floor only because the frame numbers
        // here are not negative. For 01:00:00:00, frame 90000, the dividend is 216001001 and the
        // result 107892, labelled 01:00:00;00 at drop-frame.
        return static_cast<std::int64_t>(dividend / 2002);
    };
    for (std::size_t i = 0; i < list.events.size(); ++i) {
        const EdlEvent& before = list.events[i];
        const EdlEvent& after = conformed->list.events[i];
        SCOPED_TRACE("event " + std::to_string(before.number));
        EXPECT_EQ(after.recordIn.Frames(), nearest(before.recordIn.Frames()));
        EXPECT_EQ(after.recordOut.Frames(), nearest(before.recordOut.Frames()));
        EXPECT_EQ(after.sourceIn.Frames(), nearest(before.sourceIn.Frames()));
        // The source out is not rounded by itself. Rounding both source ends separately could make
        // the source a frame longer or shorter than the record, and the checks would then report
        // an event that was sound before.
        EXPECT_EQ(after.sourceOut.Frames() - after.sourceIn.Frames(),
                  after.recordOut.Frames() - after.recordIn.Frames());
        EXPECT_EQ(after.recordIn.Rate(), Rate("29.97df"));
        // Moves run parallel to the events, one for each at the same index.
        const EdlEventMove& move = conformed->moves[i];
        // (new × 25 × 1001 - old × 30000) / (25 × 1001) frames of the new rate.
        const std::int64_t numerator = after.recordIn.Frames() * 25025 - before.recordIn.Frames() * 30000;
        // Multiplies crosswise so that a reduced fraction still compares equal, and without any
        // floating point. For the first event the numerator is 107892 × 25025 - 90000 × 30000 =
        // -2700, and -2700/25025 is the reported -108/1001.
        EXPECT_EQ(move.recordIn.frames.numerator * 25025, numerator * move.recordIn.frames.denominator);
        // Taken between the first whole samples of the two frames, so it can differ by a fraction
        // of a sample from the exact distance.
        EXPECT_EQ(move.recordIn.samples, *after.recordIn.FirstSample(48000) - *before.recordIn.FirstSample(48000));
    }
    // The conformed list is read back as it was written, and its timecode lines are new.
    const std::string written = WriteEdl(conformed->list).value();
    // The source list is non-drop, so its FCM line has to be rewritten, while the clip comment
    // below passes through unchanged.
    EXPECT_NE(written.find("FCM: DROP FRAME\n"), std::string::npos);
    EXPECT_NE(written.find("* FROM CLIP NAME: flash frame.mov\n"), std::string::npos);
    const Edl back = Read(written, "29.97");
    EXPECT_EQ(back.events, conformed->list.events);
    // A frame at 60 fps is shorter than half a frame at 24: it holds none there.
    settings.rate = Rate("24");
    const Result<EdlConformed> emptied = ConformEdl(
        Read("TITLE: T\nFCM: NON-DROP FRAME\n001  AX       V     C        00:00:00:00 00:00:00:01 01:00:00:00 "
             "01:00:00:01\n",
             "60"),
        settings);
    ASSERT_FALSE(emptied);
    EXPECT_EQ(emptied.error().code, ErrorCode::kEmptyRange);
    EXPECT_EQ(emptied.error().message,
              "line 3: event 001: its record of 1 frame at 60 fps holds no frame at 24 fps: "
              "both ends become 01:00:00:00");
}

TEST(Edl, ConformingByTheFramesKeepsLabelsFromTheAnchor) {
    // 23.976 and 24 share their labels: the list comes back as it was.
    const std::string midnight = Fixture("midnight.edl");
    EdlConformSettings frames;
    // No anchor is set anywhere in this test, so counting starts at the first record in, which
    // keeps its label.
    frames.keep = Keep::kFrames;
    frames.rate = Rate("24");
    // Both rates count 24 frames to a labelled second, so no label moves although every frame now
    // starts at another instant. The comparison is on bytes, the move below on time.
    const Result<EdlConformed> same = ConformEdl(Read(midnight, "23.976"), frames);
    ASSERT_TRUE(same);
    EXPECT_EQ(WriteEdl(same->list).value(), midnight);
    // 23.976 → 24 plays every frame 1001/1000 as fast: 23:59:50:00, frame 2073360, starts 2073.36 frames earlier.
    EXPECT_EQ(same->moves[0].recordIn.frames, (Ratio{-51834, 25}));

    // 24 → 25 from 01:00:00:00: 01:00:01:00 becomes 01:00:00:24, one frame (1920 samples) earlier in time.
    const std::string pal =
        "TITLE: PAL\n"
        "FCM: NON-DROP FRAME\n"
        "001  AX       V     C        10:00:00:00 10:00:01:00 01:00:00:00 01:00:01:00\n"
        "002  BX       V     D    012 20:00:00:00 20:00:02:00 01:00:01:00 01:00:03:00\n"
        "M2   BX       048.0                20:00:00:12\n";
    frames.rate = Rate("25");
    const Result<EdlConformed> conformed = ConformEdl(Read(pal, "24"), frames);
    ASSERT_TRUE(conformed) << conformed.error().message;
    // Frame counts stay and labels are counted anew: 48 source frames are 1 second and 23 frames
    // at 25 fps, so 20:00:02:00 becomes 20:00:01:23. The dissolve keeps its 12 frames. The speed
    // line is scaled by 25/24, from 48 to 50 frames a second, so that the same source frames fill
    // the same record frames, and its entry keeps its label.
    EXPECT_EQ(WriteEdl(conformed->list).value(),
              "TITLE: PAL\n"
              "FCM: NON-DROP FRAME\n"
              "001  AX       V     C        10:00:00:00 10:00:00:24 01:00:00:00 01:00:00:24\n"
              "002  BX       V     D    012 20:00:00:00 20:00:01:23 01:00:00:24 01:00:02:22\n"
              "M2   BX       050.0                20:00:00:12\n");
    EXPECT_EQ(conformed->moves[0].recordOut.frames, (Ratio{-1, 1}));
    EXPECT_EQ(conformed->moves[0].recordOut.samples, -1920);
    // The distance grows along the list: this out lies 72 frames after the anchor, 3 seconds at 24
    // fps but 2.88 at 25, which is 3 frames of the new rate early.
    EXPECT_EQ(conformed->moves[1].recordOut.frames, (Ratio{-3, 1}));

    // The anchor, or a source in, must be a label of the new rate.
    const Result<EdlConformed> refused = ConformEdl(Read(Fixture("cuts.edl"), "25"), [] {
        EdlConformSettings settings;
        settings.keep = Keep::kFrames;
        settings.rate = Rate("24");
        return settings;
    }());
    // Keeping the frames leaves a source in at its label, since that label is what finds the
    // picture on the reel. Frame 24 is the last of a second at 25 fps and is missing at 24, so the
    // list is refused rather than pointed at another frame.
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::kFieldOutOfRange);
    EXPECT_NE(
        refused.error().message.find("line 9: event 004: its source in '02:00:00:24' at 25 fps has no label at 24 "
                                     "fps: frame 24 does not exist at 24 fps"),
        std::string::npos)
        << refused.error().message;
}

TEST(Edl, ListsAcrossMidnightRunOn) {
    const Edl list = Read(Fixture("midnight.edl"), "24");
    // Frames in 24 hours at 24 fps, 2073600. The labels start again at midnight but the frame
    // numbers do not.
    const std::int64_t day = 24 * 86400;
    ASSERT_EQ(list.events.size(), 3u);
    // The event starts at 23:59:58:00 and its out reads 00:00:04:00. An out is taken as lying
    // after its in, so it is placed on the next day, 96 frames past midnight.
    EXPECT_EQ(list.events[1].recordOut.Frames(), day + 4 * 24);
    EXPECT_EQ(list.events[1].sourceOut.Frames(), day + 4 * 24);
    // A record in also runs on from the event before it, so it lands on the second day and not 24
    // hours back.
    EXPECT_EQ(list.events[2].recordIn.Frames(), day + 4 * 24);
    EXPECT_EQ(list.events[2].recordOut.Frames(), day + 10 * 24);
    EdlConformSettings settings;
    settings.rate = Rate("25");
    const Result<EdlConformed> conformed = ConformEdl(list, settings);
    ASSERT_TRUE(conformed);
    const std::string written = WriteEdl(conformed->list).value();
    // Whole seconds have the same label at 24 and 25 fps, and the written label wraps at midnight
    // although the frame number behind it does not.
    EXPECT_NE(written.find("002  NIGHT    V     C        23:59:58:00 00:00:04:00 23:59:58:00 00:00:04:00\n"),
              std::string::npos)
        << written;
    EXPECT_EQ(Read(written, "25").events, conformed->list.events);
}

TEST(Edl, WritesNewLinesInTheStandardLayout) {
    // Both rates play equally fast and differ only in how frames are labelled, which lets the
    // second event change labelling while the record runs on.
    const FrameRate df = Rate("29.97df"), ndf = Rate("29.97");
    Edl list;
    list.title = "MADE IN CODE";
    list.rate = df;
    const auto at = [](const char* label, FrameRate rate) { return *Timecode::Parse(label, rate); };
    EdlEvent cut;
    cut.number = 1;
    cut.reel = "AX";
    cut.track = "V";
    cut.sourceIn = at("00:00:00;00", df);
    cut.sourceOut = at("00:00:05;00", df);
    cut.recordIn = at("01:00:00;00", df);
    cut.recordOut = at("01:00:05;00", df);
    cut.notes = {"* FROM CLIP NAME: a.mov"};
    // Starts as a copy, so whatever is not set below, such as a field added later, is shared with
    // the cut.
    EdlEvent wipe = cut;
    wipe.number = 2;
    wipe.reel = "BX";
    wipe.track = "AA/V";
    wipe.transition = {EdlTransition::Kind::kWipe, 1, 15};
    wipe.sourceIn = at("00:00:00:00", ndf);
    wipe.sourceOut = at("00:00:10:00", ndf);
    // Built from the frame number, not from a label: frame 108042 is 01:00:05;00 at drop-frame and
    // 01:00:01:12 at non-drop. Parsing the first label's digits at non-drop would leave a jump in
    // the record.
    wipe.recordIn = Timecode(cut.recordOut.Frames(), ndf);
    wipe.recordOut = Timecode(cut.recordOut.Frames() + 150, ndf);
    // -25/2 is -12.5 frames a second, written with three digits before the point as -012.5.
    wipe.speed = EdlSpeed{"BX", {-25, 2}, at("00:00:00:00", ndf)};
    wipe.notes = {"SPLIT:   AUDIO DELAY=  00:00:00:10", "* TO CLIP NAME: b.mov"};
    // Puts the SPLIT: line ahead of the event line and leaves the clip comment after it.
    wipe.notesBefore = 1;
    list.events = {cut, wipe};
    const std::string written = WriteEdl(list).value();
    // The writer adds an FCM line at the top and again where the labelling changes. The second
    // goes ahead of the SPLIT: line, so the timecode in that line is already read as non-drop.
    EXPECT_EQ(written,
              "TITLE: MADE IN CODE\n"
              "FCM: DROP FRAME\n"
              "001  AX       V     C        00:00:00;00 00:00:05;00 01:00:00;00 01:00:05;00\n"
              "* FROM CLIP NAME: a.mov\n"
              "FCM: NON-DROP FRAME\n"
              "SPLIT:   AUDIO DELAY=  00:00:00:10\n"
              "002  BX       AA/V  W001 015 00:00:00:00 00:00:10:00 01:00:01:12 01:00:06:12\n"
              "M2   BX       -012.5               00:00:00:00\n"
              "* TO CLIP NAME: b.mov\n");
    const Edl back = Read(written, "29.97");
    EXPECT_EQ(back.events, list.events);
    EXPECT_EQ(back.title, list.title);

    // A list read and then changed keeps its unchanged lines' bytes and line ends.
    Edl read = Read(Fixture("every-kind.edl"), "29.97");
    // Touches one event line, one comment and the title; everything else, with its CRLF line ends,
    // must come back as it was read.
    read.events[0].reel = "Z001";
    read.events[2].notes[0] = "* FROM CLIP NAME: renamed.mov";
    read.title = "RENAMED";
    std::string expected = Fixture("every-kind.edl");
    // The comment stands twice in the fixture, first under event 1, which must not change.
    // Searching for it together with the start of the TO line that follows finds the one under
    // event 2. A text that is not found makes replace throw, so an altered fixture cannot go
    // unnoticed.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"TITLE: TAVRO EVERY EVENT KIND", "TITLE: RENAMED"},
          {"001  A001     V     C ", "001  Z001     V     C "},
          {"* FROM CLIP NAME: opening.mov\r\n* TO", "* FROM CLIP NAME: renamed.mov\r\n* TO"}})
        expected.replace(expected.find(from), from.size(), to);
    EXPECT_EQ(WriteEdl(read).value(), expected);
}

// FCM lines that another overrides, or that no event follows (lenient reading keeps them), keep their
// bytes while they can still be read at the list's rate, and say NON-DROP FRAME where they cannot.
TEST(Edl, FcmLinesThatSayNothingStayWhereTheyCan) {
    const std::string list =
        "TITLE: T\n"
        "FCM: DROP FRAME\n"
        "FCM: NON-DROP FRAME\n"
        "001  AX       V     C        00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00\n"
        "FCM: DROP FRAME\n";
    const Edl read = Read(list, "29.97", Reading::kLenient);
    // The FCM line nearest before the event decides, not the first in the list and not the one
    // after it.
    EXPECT_EQ(read.rate, Rate("29.97"));
    EXPECT_EQ(WriteEdl(read).value(), list);
    EdlConformSettings settings;
    settings.rate = Rate("25");
    // At 25 fps drop-frame does not exist, so both idle lines have to change or the result could
    // not be read. Frame 108000 at 29.97 lasts until 3603.6 seconds, which is 01:00:03:15 at 25
    // fps.
    EXPECT_EQ(WriteEdl(ConformEdl(read, settings)->list).value(),
              "TITLE: T\n"
              "FCM: NON-DROP FRAME\n"
              "FCM: NON-DROP FRAME\n"
              "001  AX       V     C        00:00:00:00 00:00:01:00 01:00:03:15 01:00:04:15\n"
              "FCM: NON-DROP FRAME\n");
}

TEST(Edl, CommentsNameClipsAndSources) {
    const Edl list = Read(Fixture("every-kind.edl"), "29.97");
    EXPECT_EQ(NoteValue(list.events[0], "FROM CLIP NAME"), "opening.mov");
    EXPECT_EQ(NoteValue(list.events[0], "SOURCE FILE"), "/media/A001/opening.mov");
    EXPECT_EQ(NoteValue(list.events[2], "TO CLIP NAME"), "caf\xE9 scene.mov");
    // The first line of event 2 carries no notes; they belong to the second line, the one they
    // follow. An absent key gives no value, which differs from an empty one.
    EXPECT_EQ(NoteValue(list.events[1], "FROM CLIP NAME"), std::nullopt);
    EXPECT_EQ(NoteValue(list.events[0], "FROM CLIP"), std::nullopt) << "a key is whole, up to its colon";
}

// Files are read and written whole; a file is replaced only when asked, and a failed write leaves the
// old one as it was, with no temporary file beside it.
TEST(Edl, FilesAreReadAndReplacedWithCare) {
    // A writable array, because mkdtemp replaces the six X characters in place with the name it
    // has made.
    char folder[] = "/tmp/tavro-edl-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder, path = dir + "/cut.edl";
    const EdlReadSettings settings{Rate("25")};
    const Result<Edl> missing = ReadEdlFile(path, settings);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ErrorCode::kFile);
    EXPECT_EQ(missing.error().errorNumber, ENOENT);
    // Naming a directory is told apart from a missing file by the system's own error number, which
    // the result passes on.
    EXPECT_EQ(ReadEdlFile(dir, settings).error().errorNumber, EISDIR);

    const Edl list = Read(Fixture("cuts.edl"), "25");
    ASSERT_TRUE(WriteEdlFile(path, list));
    EXPECT_EQ(ReadEdlFile(path, settings)->events, list.events);
    // Replacing is off unless the third argument asks for it, even when the file already holds the
    // very same list.
    const Status again = WriteEdlFile(path, list);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().code, ErrorCode::kFile);
    EXPECT_EQ(again.error().errorNumber, EEXIST);
    Edl changed = list;
    changed.title = "NEW";
    ASSERT_TRUE(WriteEdlFile(path, changed, true));
    EXPECT_EQ(ReadEdlFile(path, settings)->title, "NEW");
    // An event without a reel cannot be written. Replacing was asked for, so this shows that the
    // refusal comes before the old file is touched: its title is still NEW.
    changed.events[0].reel = "";
    EXPECT_EQ(WriteEdlFile(path, changed, true).error().code, ErrorCode::kBadEdl);
    EXPECT_EQ(ReadEdlFile(path, settings)->title, "NEW");
    // Counts the entries of the folder: just the list, with nothing left over from the three
    // successful or refused replacements.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
}

// Each row breaks one thing in a list that is otherwise good and expects the writer to refuse it,
// so that whatever it does write can be read again.
TEST(Edl, WriterRefusesWhatCannotBeReadBack) {
    const Edl base = Read(Fixture("cuts.edl"), "25");
    static const struct {
        // A plain function pointer is enough, since the lambdas capture nothing and get the list
        // as their argument.
        void (*change)(Edl&);
        const char* message;
    } cases[] = {
        {[](Edl& l) { l.events[0].reel = ""; }, "event 001 has no reel"},
        {[](Edl& l) { l.events[0].reel = "A B"; }, "event 001: its reel 'A B' holds a blank"},
        {[](Edl& l) { l.events[0].track = "V\n"; }, "event 001: its track 'V\\x0A' holds a line end"},
        {[](Edl& l) { l.events[0].notes[0] = "two\nlines"; }, "holds a line end"},
        {[](Edl& l) { l.title = "a\r"; }, "the title 'a\\x0D' holds a line end"},
        {[](Edl& l) { l.events[0].number = -1; }, "has a negative number"},
        {[](Edl& l) { l.events[0].transition.frames = -1; }, "is not one a list can hold"},
        {[](Edl& l) { l.events[0].recordOut = Timecode(l.events[0].recordIn.Frames() - 1, l.rate); },
         "event 001: its record ends before it starts"},
        {[](Edl& l) { l.events[0].recordOut = Timecode(l.events[0].recordIn.Frames() + 25 * 86400, l.rate); },
         "lasts a day or more"},
        {[](Edl& l) { l.events[0].sourceIn = Timecode(-1, l.rate); }, "its source starts before 00:00:00:00"},
        {[](Edl& l) { l.events[0].recordIn = Timecode(0, Rate("24")); },
         "event 001 is at 24 fps, and the list at 25 fps"},
        {[](Edl& l) {
             // A speed is written as a decimal, and 1/3 has no finite one; rounding it would read
             // back as a different speed.
             l.events[0].speed = EdlSpeed{"TAPE1", {1, 3}, l.events[0].sourceIn};
         },
         "its speed 1/3 frames a second has no decimal form"},
        {[](Edl& l) {
             EdlEvent& event = l.events[0];
             // A day later the label is the same, and a reader would place the source on the first
             // day. The event would come back 24 hours earlier, so it is refused.
             event.sourceIn = Timecode(event.sourceIn.Frames() + 25 * 86400, l.rate);
             event.sourceOut = Timecode(event.sourceOut.Frames() + 25 * 86400, l.rate);
         },
         "is beyond the first day"},
        // Three days on: a reader places a record in at most one day after the one before it.
        {[](Edl& l) {
             EdlEvent& event = l.events[4];
             // Both ends move together so that the length stays valid and only the position is at
             // fault. The message gives the hour unwrapped, 1 + 72 = 73, as the wrapped label
             // would look right.
             event.recordIn = Timecode(event.recordIn.Frames() + 3 * 25 * 86400, l.rate);
             event.recordOut = Timecode(event.recordOut.Frames() + 3 * 25 * 86400, l.rate);
         },
         "event 005: its record in 73:00:17:12 is not where its label places it"},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh copy, so that one row's damage cannot cause the next
        // row's refusal.
        Edl list = base;
        c.change(list);
        const Result<std::string> written = WriteEdl(list);
        ASSERT_FALSE(written) << c.message;
        EXPECT_EQ(written.error().code, ErrorCode::kBadEdl);
        EXPECT_NE(written.error().message.find(c.message), std::string::npos) << written.error().message;
    }
}

} // namespace
