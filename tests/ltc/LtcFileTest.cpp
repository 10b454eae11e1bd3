// LTC through audio files: every sample type and container, any channel, and
// the errors of files that cannot be written or read.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Signals.h"
#include "Timecode/Ltc.h"

namespace tavro::timecode {
namespace {

using testing::At;
using testing::Rate;

class LtcFiles : public ::testing::Test {
protected:
    void SetUp() override {
        mFolder =
            std::filesystem::temp_directory_path() / ("tavro-ltc-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    std::string Path(const std::string& name) const { return (mFolder / name).string(); }

private:
    std::filesystem::path mFolder;
};

const char* const kRates[] = {"24", "25", "29.97df", "29.97", "30", "23.976"};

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
    constexpr std::int64_t kFrames = 40;
    int file = 0;
    for (const auto& format : formats) {
        for (const char* rateText : kRates) {
            for (int sampleRate : {44100, 48000, 96000}) {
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
                EXPECT_EQ(recording->Runs()[0].speed, 1.0);
                const Timecode last(start.Frames() + kFrames - 1, rate);
                EXPECT_EQ(recording->Runs()[0].lastTimecode, last);
                EXPECT_EQ(recording->SampleOf(last).value(),
                          last.FirstSample(sampleRate).value() - start.FirstSample(sampleRate).value());
            }
        }
    }
}

TEST_F(LtcFiles, AnyChannelOfAFileIsRead) {
    const FrameRate rate = Rate("25");
    const std::vector<float> ltc = testing::Ltc(At("10:00:00:00", rate), 25, 48000);
    const std::string path = Path("stereo.wav");
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 3;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    std::vector<float> interleaved(ltc.size() * 3, 0.0f);
    for (std::size_t i = 0; i < ltc.size(); ++i) {
        interleaved[i * 3 + 1] = ltc[i];
        interleaved[i * 3 + 2] = 0.3f * std::sin(static_cast<float>(i) * 0.05f); // a tone, not LTC
    }
    ASSERT_EQ(sf_writef_float(out, interleaved.data(), static_cast<sf_count_t>(ltc.size())),
              static_cast<sf_count_t>(ltc.size()));
    sf_close(out);

    LtcReadSettings settings;
    settings.channel = 1;
    Result<LtcRecording> recording = ReadLtcFile(path, settings);
    ASSERT_TRUE(recording) << recording.error().message;
    EXPECT_EQ(recording->Frames().size(), 25u);
    EXPECT_EQ(recording->Frames().front().timecode, At("10:00:00:00", rate));
    for (int channel : {0, 2}) {
        settings.channel = channel;
        EXPECT_EQ(ReadLtcFile(path, settings).error().code, ErrorCode::kNoLtc) << channel;
    }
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
    for (const std::string& path : {Path("absent.wav"), text, Path("")}) {
        Result<LtcRecording> recording = ReadLtcFile(path);
        ASSERT_FALSE(recording) << path;
        EXPECT_EQ(recording.error().code, ErrorCode::kAudioFile);
        EXPECT_NE(recording.error().message.find(path), std::string::npos) << recording.error().message;
    }
}

TEST_F(LtcFiles, FilesThatCannotBeWrittenAreErrorsAndLeaveNothing) {
    const FrameRate rate = Rate("30");
    const LtcWriteSettings settings = testing::WriteAt(48000, rate);
    LtcFileSettings floatSamples;
    floatSamples.sampleType = LtcSampleType::kFloat32;
    const struct {
        std::string path;
        LtcFileSettings file;
    } cases[] = {
        {Path("out.mp3"), {}},
        {Path("no-extension"), {}},
        {Path("out.flac"), floatSamples},
        {Path("missing-folder/out.wav"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Status status = WriteLtcFile(c.path, Timecode(0, rate), 30, settings, c.file);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().code, ErrorCode::kAudioFile);
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

TEST_F(LtcFiles, ProgressReachesTheWholeLength) {
    const FrameRate rate = Rate("25");
    LtcFileSettings file;
    std::int64_t last = -1;
    std::int64_t total = -1;
    int calls = 0;
    file.progress = [&](std::int64_t written, std::int64_t count) {
        EXPECT_GT(written, last);
        last = written;
        total = count;
        ++calls;
    };
    ASSERT_TRUE(WriteLtcFile(Path("p.wav"), Timecode(0, rate), 100, testing::WriteAt(48000, rate), file));
    EXPECT_EQ(total, 100 * 1920);
    EXPECT_EQ(last, total);
    EXPECT_GT(calls, 1);
}

} // namespace
} // namespace tavro::timecode
