// LTC through audio files and streams: every sample type and container, any
// channel, the errors of files that cannot be written or read, and a write
// that never loses the file it replaces.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Signals.h"
#include "Timecode/Ltc.h"
#include "WavHeader.h"

namespace tavro::timecode {
namespace {

using testing::At;
using testing::Rate;

// Gives each test an empty folder of its own and the means to look into it: Names shows which
// files a write leaves, ReadText whether an old file kept its content.
class LtcFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time in separate
        // processes out of each other's folders.
        mFolder =
            std::filesystem::temp_directory_path() / ("tavro-ltc-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    std::string Path(const std::string& name) const { return (mFolder / name).string(); }
    // The names in the folder (or a folder in it), sorted.
    std::vector<std::string> Names(const std::string& folder = {}) const {
        // An empty folder argument lists the test's folder itself. Directory order is unspecified,
        // so the names are sorted to let tests compare whole lists and rely on positions.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder / folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A file that cannot be opened reads as an empty string, so comparing with the expected text
    // also catches a file that has gone.
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path mFolder;
};

const char* const kRates[] = {"24", "25", "29.97df", "29.97", "30", "23.976"};

// Writes and reads 11 formats × 6 frame rates × 3 sample rates, 198 files in all. Neither the
// frame rate nor the sample rate is given to the reader, which has to find both.
TEST_F(LtcFiles, EveryRateSampleRateAndSampleTypeRoundTripsThroughAFile) {
    const struct {
        const char* extension;
        LtcSampleType type;
    } formats[] = {
        {"wav", LtcSampleType::kPcm16},   {"wav", LtcSampleType::kPcm24},   {"wav", LtcSampleType::kPcm32},
        {"wav", LtcSampleType::kFloat32}, {"wav", LtcSampleType::kFloat64}, {"aiff", LtcSampleType::kPcm16},
        {"aif", LtcSampleType::kFloat32}, {"flac", LtcSampleType::kPcm16},  {"flac", LtcSampleType::kPcm24},
        {"caf", LtcSampleType::kPcm24},   {"w64", LtcSampleType::kFloat64},
    };
    // More than a second at every rate here, the highest of which counts 30 frames to the second.
    constexpr std::int64_t kFrames = 40;
    int file = 0;
    for (const auto& format : formats) {
        for (const char* rateText : kRates) {
            for (int sampleRate : {44100, 48000, 96000}) {
                // A number for each file keeps the paths distinct; with overwrite left off, a
                // repeated name would be refused.
                std::string name = std::to_string(++file);
                name += '.';
                name += format.extension;
                const std::string path = Path(name);
                SCOPED_TRACE(path + " " + rateText + " fps at " + std::to_string(sampleRate));
                const FrameRate rate = Rate(rateText);
                const Timecode start(rate.Nominal() * 3599, rate); // 00:59:59:00 at every rate
                LtcFileSettings fileSettings;
                fileSettings.sampleType = format.type;
                ASSERT_TRUE(WriteLtcFile(path, start, kFrames, testing::WriteAt(sampleRate, rate), fileSettings));
                Result<LtcRecording> recording = ReadLtcFile(path);
                ASSERT_TRUE(recording) << recording.error().message;
                EXPECT_EQ(recording->SampleRate(), sampleRate);
                EXPECT_EQ(recording->Rate(), rate);
                ASSERT_EQ(recording->Frames().size(), static_cast<std::size_t>(kFrames));
                ASSERT_EQ(recording->Runs().size(), 1u);
                EXPECT_EQ(recording->Runs()[0].firstSample, 0);
                // Exact equality on purpose: a file written at its own rate must give 1.0 and not
                // merely a value close to it.
                EXPECT_EQ(recording->Runs()[0].speed, 1.0);
                const Timecode last(start.Frames() + kFrames - 1, rate);
                EXPECT_EQ(recording->Runs()[0].lastTimecode, last);
                // Expects the distance between two positions on the day's sample grid, not frames
                // times a rounded length. At 44100 Hz and 24 fps a frame is 1837.5 samples, so a
                // rounded length would drift by half a sample with each frame.
                EXPECT_EQ(recording->SampleOf(last).value(),
                          last.FirstSample(sampleRate).value() - start.FirstSample(sampleRate).value());
            }
        }
    }
}

// The LTC on channel 1 stops after a second while the tone on channel 2 goes on: its last frame ends where
// it was written, not where the file does.
TEST_F(LtcFiles, AnyChannelOfAFileIsRead) {
    const FrameRate rate = Rate("25");
    // 25 frames of 1920 samples, then as many samples of silence: 96000 in all, with LTC in the
    // first 48000.
    const std::vector<float> ltc =
        testing::Joined(testing::Ltc(At("10:00:00:00", rate), 25, 48000), std::vector<float>(48000, 0.0f));
    const std::string path = Path("stereo.wav");
    SF_INFO info{};
    info.samplerate = 48000;
    // Channels count from 0: 0 is silent, 1 has the LTC and 2 the tone.
    info.channels = 3;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    // Starts as zeros, and nothing writes channel 0 afterwards, which is what makes it silent.
    std::vector<float> interleaved(ltc.size() * 3, 0.0f);
    for (std::size_t i = 0; i < ltc.size(); ++i) {
        // Sample i of channel c is at i * 3 + c.
        interleaved[i * 3 + 1] = ltc[i];
        interleaved[i * 3 + 2] = 0.3f * std::sin(static_cast<float>(i) * 0.05f); // a tone, not LTC
    }
    // sf_writef_float counts frames of one sample per channel, so the count is 96000 and not the
    // 288000 floats in the buffer.
    ASSERT_EQ(sf_writef_float(out, interleaved.data(), static_cast<sf_count_t>(ltc.size())),
              static_cast<sf_count_t>(ltc.size()));
    // Has to come before the read: closing completes the header and flushes the data.
    sf_close(out);

    LtcReadSettings settings;
    settings.channel = 1;
    Result<LtcRecording> recording = ReadLtcFile(path, settings);
    ASSERT_TRUE(recording) << recording.error().message;
    ASSERT_EQ(recording->Frames().size(), 25u);
    EXPECT_EQ(recording->Frames().front().timecode, At("10:00:00:00", rate));
    EXPECT_EQ(recording->Frames().back().lastSample, 25 * 1920 - 1);
    // Sample 48000 is inside the file but just past the last LTC frame, which ends at 47999, so it
    // has no timecode.
    EXPECT_EQ(recording->TimecodeAt(25 * 1920).error().code, ErrorCode::kNotInRecording);
    // Silence and a tone are valid channels without LTC, an error of another kind than the channel
    // numbers tried next.
    for (int channel : {0, 2}) {
        settings.channel = channel;
        EXPECT_EQ(ReadLtcFile(path, settings).error().code, ErrorCode::kNoLtc) << channel;
    }
    // The first number past the last channel. The message gives the count and the number asked
    // for, so both can be checked.
    settings.channel = 3;
    Result<LtcRecording> missing = ReadLtcFile(path, settings);
    EXPECT_EQ(missing.error().code, ErrorCode::kBadSettings);
    EXPECT_NE(missing.error().message.find("has 3 channels, no channel 3"), std::string::npos)
        << missing.error().message;
    settings.channel = -1;
    EXPECT_EQ(ReadLtcFile(path, settings).error().code, ErrorCode::kBadSettings);
}

TEST_F(LtcFiles, FilesThatCannotBeReadAreErrors) {
    const std::string text = Path("notes.wav");
    std::ofstream(text) << "not audio\n";
    std::filesystem::create_directory(Path("folder.wav"));
    std::ofstream(Path("4000.wav"), std::ios::binary) << testing::WavBytes(4000);
    std::ofstream(Path("1.wav"), std::ios::binary) << testing::WavBytes(1);
    // errorNumber holds the system's errno where opening failed, and 0 where the file opened but
    // its content was refused. The empty path is treated as a file that does not exist.
    const struct {
        std::string path;
        int errorNumber;
        const char* says;
    } cases[] = {
        {Path("absent.wav"), ENOENT, "No such file"},
        {"", ENOENT, "No such file"},
        {text, 0, "notes.wav"},
        {Path("folder.wav"), EISDIR, "Is a directory"},
        {Path("4000.wav"), 0, "is at 4000 Hz"},
        {Path("1.wav"), 0, "is at 1 Hz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Result<LtcRecording> recording = ReadLtcFile(c.path);
        ASSERT_FALSE(recording);
        EXPECT_EQ(recording.error().code, ErrorCode::kAudioFile);
        EXPECT_EQ(recording.error().errorNumber, c.errorNumber);
        // The error carries the path just as the caller gave it, the empty one included.
        EXPECT_EQ(recording.error().text, c.path);
        EXPECT_NE(recording.error().message.find(c.says), std::string::npos) << recording.error().message;
    }
}

TEST_F(LtcFiles, ATruncatedFileIsReadWithAWarning) {
    const FrameRate rate = Rate("25");
    const std::string path = Path("cut.wav");
    LtcFileSettings file;
    // Fixed at 16 bits because the cut below counts 2 bytes to a sample.
    file.sampleType = LtcSampleType::kPcm16;
    ASSERT_TRUE(WriteLtcFile(path, Timecode(0, rate), 50, testing::WriteAt(48000, rate), file));
    // The whole file gives no warning, so the one found later comes from the cut.
    EXPECT_TRUE(ReadLtcFile(path).value().Warnings().empty());
    // Cut in the middle of frame 30, as a recorder that lost its power leaves a file.
    std::filesystem::resize_file(path, 44 + 2 * (30 * 1920 + 700));
    const LtcRecording cut = ReadLtcFile(path).value();
    EXPECT_EQ(cut.Frames().size(), 30u);
    ASSERT_EQ(cut.Warnings().size(), 1u);
    EXPECT_EQ(cut.Warnings()[0].code, LtcWarningCode::kTruncatedFile);
    EXPECT_NE(cut.Warnings()[0].message.find("cut short"), std::string::npos) << cut.Warnings()[0].message;
}

// Through a pipe, as from standard input: what the file gives, and the same warning when it is cut.
TEST_F(LtcFiles, AStreamIsReadAsTheFileIs) {
    const FrameRate rate = Rate("29.97df");
    const std::string path = Path("take.wav");
    ASSERT_TRUE(WriteLtcFile(path, At("01:00:00;00", rate), 90, testing::WriteAt(48000, rate)));
    const LtcRecording fromFile = ReadLtcFile(path).value();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The full length must match the file; half of it ends within the audio data, short of what
    // the header promises.
    for (std::size_t length : {bytes.size(), bytes.size() / 2}) {
        SCOPED_TRACE(length);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        // Needs a thread of its own: a pipe holds only a limited amount, and 90 frames are some
        // 144000 samples, so writing them all before reading would block for good. Closing the
        // write end afterwards is what gives the reader its end of input.
        std::thread writer([&] {
            for (std::size_t done = 0; done < length;) {
                // A write to a pipe may take fewer bytes than offered, so the loop goes on from
                // what was taken.
                const ssize_t put = ::write(pipeEnds[1], bytes.data() + done, length - done);
                if (put <= 0)
                    break;
                done += static_cast<std::size_t>(put);
            }
            ::close(pipeEnds[1]);
        });
        Result<LtcRecording> stream = ReadLtcStream(pipeEnds[0], "standard input");
        // Joined before the assertions, since a failed ASSERT returns at once and destroying a
        // thread not yet joined ends the whole program.
        writer.join();
        ::close(pipeEnds[0]);
        ASSERT_TRUE(stream) << stream.error().message;
        if (length == bytes.size()) {
            EXPECT_TRUE(stream->Warnings().empty());
            ASSERT_EQ(stream->Frames().size(), fromFile.Frames().size());
            EXPECT_EQ(stream->Frames().back().lastSample, fromFile.Frames().back().lastSample);
            EXPECT_EQ(stream->Runs()[0].lastTimecode, fromFile.Runs()[0].lastTimecode);
        } else {
            ASSERT_EQ(stream->Warnings().size(), 1u);
            // A stream has no path, so the warning uses the name passed in by the caller.
            EXPECT_NE(stream->Warnings()[0].message.find("standard input ends after"), std::string::npos)
                << stream->Warnings()[0].message;
        }
    }
}

// A write never loses a file: nothing is replaced that is not to be, a refused write leaves nothing, and a
// name that no container or sample type fits is a setting that cannot be used.
TEST_F(LtcFiles, FilesThatCannotBeWrittenAreRefusedAndLeaveNothing) {
    const FrameRate rate = Rate("30");
    const LtcWriteSettings settings = testing::WriteAt(48000, rate);
    std::ofstream(Path("old.wav")) << "the take of yesterday";
    std::filesystem::create_directory(Path("folder.wav"));
    // A FIFO exists under a .wav name but is no regular file.
    ASSERT_EQ(::mkfifo(Path("fifo.wav").c_str(), 0600), 0);
    LtcFileSettings floatSamples;
    floatSamples.sampleType = LtcSampleType::kFloat32;
    LtcFileSettings overwrite;
    overwrite.overwrite = true;
    // The first three fail on name or sample type alone and carry no errno. Overwrite is off for
    // old.wav, which gives EEXIST, and on for the folder and the FIFO, to show that it does not
    // extend to them.
    const struct {
        std::string path;
        LtcFileSettings file;
        ErrorCode code;
        int errorNumber;
    } cases[] = {
        {Path("out.mp3"), {}, ErrorCode::kBadSettings, 0},
        {Path("no-extension"), {}, ErrorCode::kBadSettings, 0},
        {Path("out.flac"), floatSamples, ErrorCode::kBadSettings, 0},
        {Path("missing-folder/out.wav"), {}, ErrorCode::kAudioFile, ENOENT},
        {Path("old.wav"), {}, ErrorCode::kAudioFile, EEXIST},
        {Path("folder.wav"), overwrite, ErrorCode::kAudioFile, EISDIR},
        {Path("fifo.wav"), overwrite, ErrorCode::kAudioFile, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Status status = WriteLtcFile(c.path, Timecode(0, rate), 30, settings, c.file);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().code, c.code);
        EXPECT_EQ(status.error().errorNumber, c.errorNumber) << status.error().message;
        EXPECT_NE(status.error().message.find(c.path), std::string::npos) << status.error().message;
    }
    // The complete list, so it also shows that no temporary file is left and that missing-folder
    // was not created.
    EXPECT_EQ(Names(), (std::vector<std::string>{"fifo.wav", "folder.wav", "old.wav"}));
    EXPECT_EQ(ReadText(Path("old.wav")), "the take of yesterday");
    // The FIFO must still be one: moving a finished file over its name would have turned it into a
    // regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(Path("fifo.wav")));
}

TEST_F(LtcFiles, AFileIsReplacedOnlyOnceTheNewOneIsComplete) {
    const FrameRate rate = Rate("25");
    const std::string path = Path("take.wav");
    std::ofstream(path) << "the take of yesterday";
    // Mode 0640, given so that the check at the end can tell whether the new file takes over the
    // old one's permissions.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    LtcFileSettings file;
    file.overwrite = true;
    std::vector<std::string> seen;
    // Runs during the write, and seen keeps what the latest call found. The old file must
    // therefore still be in place at the last progress report.
    file.progress = [&](std::int64_t, std::int64_t) {
        // While it is written the new file is beside the old one, which is as it was.
        seen = Names();
        EXPECT_EQ(ReadText(path), "the take of yesterday");
        return true;
    };
    ASSERT_TRUE(WriteLtcFile(path, Timecode(0, rate), 100, testing::WriteAt(48000, rate), file));
    // The target and one temporary. The target's name is a prefix of the other and sorts first, so
    // the temporary is seen[1].
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(std::regex_match(seen[1], std::regex(R"(take\.wav\.tavro-partial-[a-z0-9]{6})"))) << seen[1];
    EXPECT_EQ(Names(), std::vector<std::string>{"take.wav"});
    EXPECT_EQ(ReadLtcFile(path).value().Frames().size(), 100u);
    // The content comes from a newly created file, whose own mode need not be 0640, so the old
    // mode has to be carried over.
    EXPECT_EQ(
        std::filesystem::status(path).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
}

// Stopped by its progress callback, or by a limit on the file's size: the old file is untouched and the
// temporary gone.
TEST_F(LtcFiles, AWriteThatStopsLeavesTheOldFile) {
    const FrameRate rate = Rate("25");
    const std::string path = Path("take.wav");
    std::ofstream(path) << "the take of yesterday";
    LtcFileSettings cancelled;
    cancelled.overwrite = true;
    // Returning false asks for a stop, and the very first report already does so.
    cancelled.progress = [](std::int64_t, std::int64_t) { return false; };
    Status status = WriteLtcFile(path, Timecode(0, rate), 100, testing::WriteAt(48000, rate), cancelled);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, ErrorCode::kCancelled);
    EXPECT_EQ(Names(), std::vector<std::string>{"take.wav"});
    EXPECT_EQ(ReadText(path), "the take of yesterday");

    // A file size limit: the write fails with EFBIG (SIGXFSZ ignored, as the command does).
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard one stays as it was, so an unprivileged process can
    // raise the soft limit again afterwards.
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;
    // Ignored before the limit is set; otherwise the signal's default action would end the test
    // program instead of letting the write fail with an errno.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LtcFileSettings overwrite;
    overwrite.overwrite = true;
    // 250 frames are 480000 samples, far more than 64 KiB can hold.
    status = WriteLtcFile(path, Timecode(0, rate), 250, testing::WriteAt(48000, rate), overwrite);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Put back after the limit is lifted, and both before the assertions, so that a failure here
    // does not leave later tests with a small limit or an ignored signal.
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, ErrorCode::kAudioFile);
    EXPECT_EQ(status.error().errorNumber, EFBIG) << status.error().message;
    EXPECT_EQ(Names(), std::vector<std::string>{"take.wav"});
    EXPECT_EQ(ReadText(path), "the take of yesterday");
}

// Through a symbolic link the link stays and the file it names is replaced, its temporary beside it; a
// link to a file not yet there makes that file.
TEST_F(LtcFiles, ThroughASymbolicLinkItsTargetIsWritten) {
    const FrameRate rate = Rate("25");
    std::filesystem::create_directory(Path("takes"));
    std::ofstream(Path("takes/real.wav")) << "the take of yesterday";
    // A relative target is resolved from the folder of the link, so this leads to takes/real.wav
    // in the test's folder wherever the test is started.
    std::filesystem::create_symlink("takes/real.wav", Path("link.wav"));
    std::filesystem::create_symlink("takes/new.wav", Path("dangling.wav"));
    LtcFileSettings file;
    file.overwrite = true;
    std::vector<std::string> beside;
    // Looks in takes and not beside the link: the old file and the temporary make the two names
    // expected below.
    file.progress = [&](std::int64_t, std::int64_t) {
        beside = Names("takes");
        return true;
    };
    ASSERT_TRUE(WriteLtcFile(Path("link.wav"), Timecode(0, rate), 30, testing::WriteAt(48000, rate), file));
    EXPECT_EQ(beside.size(), 2u) << "the temporary file is in the link's target's folder";
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.wav")));
    // The link's own text is compared as well, so a link made anew with another path would be
    // noticed.
    EXPECT_EQ(std::filesystem::read_symlink(Path("link.wav")), "takes/real.wav");
    EXPECT_EQ(ReadLtcFile(Path("takes/real.wav")).value().Frames().size(), 30u);

    // Written with default settings, without overwrite: the link exists but its target does not,
    // so nothing would be replaced.
    ASSERT_TRUE(WriteLtcFile(Path("dangling.wav"), Timecode(0, rate), 30, testing::WriteAt(48000, rate)));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling.wav")));
    EXPECT_EQ(ReadLtcFile(Path("takes/new.wav")).value().Frames().size(), 30u);
    // Both folders are listed in full, since a temporary could have been left beside the link or
    // beside its target.
    EXPECT_EQ(Names(), (std::vector<std::string>{"dangling.wav", "link.wav", "takes"}));
    EXPECT_EQ(Names("takes"), (std::vector<std::string>{"new.wav", "real.wav"}));
}

TEST_F(LtcFiles, ProgressReachesTheWholeLength) {
    const FrameRate rate = Rate("25");
    LtcFileSettings file;
    // Below any count, so a first report of 0 passes the check that each report exceeds the one
    // before.
    std::int64_t last = -1;
    std::int64_t total = -1;
    int calls = 0;
    file.progress = [&](std::int64_t written, std::int64_t count) {
        EXPECT_GT(written, last);
        last = written;
        total = count;
        ++calls;
        return true;
    };
    ASSERT_TRUE(WriteLtcFile(Path("p.wav"), Timecode(0, rate), 100, testing::WriteAt(48000, rate), file));
    // Progress counts samples and not frames: 100 × 1920 = 192000.
    EXPECT_EQ(total, 100 * 1920);
    EXPECT_EQ(last, total);
    // A single report at the end would satisfy the checks above, so more than one is asked for.
    EXPECT_GT(calls, 1);

    // Reading is told of its progress too, and stops when told to.
    last = -1;
    Result<LtcRecording> read = ReadLtcFile(Path("p.wav"), {}, [&](std::int64_t done, std::int64_t count) {
        EXPECT_GT(done, last);
        last = done;
        total = count;
        return true;
    });
    ASSERT_TRUE(read);
    EXPECT_EQ(last, 100 * 1920);
    EXPECT_EQ(total, last);
    Result<LtcRecording> stopped = ReadLtcFile(Path("p.wav"), {}, [](std::int64_t, std::int64_t) { return false; });
    // A stopped read returns an error and not the part decoded so far.
    EXPECT_EQ(stopped.error().code, ErrorCode::kCancelled);
}

} // namespace
} // namespace tavro::timecode
