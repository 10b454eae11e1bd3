#pragma once

// Linear timecode (LTC, SMPTE 12M) as audio: writing the biphase signal for a
// range of timecodes, reading every frame back from a buffer or an audio file,
// and a map of a recording between its samples and its timecodes.
//
// LTC frame rates: 24, 25, 29.97 drop-frame, 29.97, 30, and 23.976, which is
// the 24 fps signal slowed by 1000/1001 as recorders do (24 labels a second).
// Frame labels are hours 0 to 23: a range that passes 24:00:00:00 carries on
// from 00:00:00:00, as a recorder's clock does.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Timecode/Export.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Result.h"
#include "Timecode/Timecode.h"

namespace tavro::timecode {

// Sample rates the LTC functions take: below 8 kHz a bit of 30 fps LTC would
// be shorter than three samples, too short to read back; above 768 kHz no
// recorder runs.
inline constexpr int kLtcLowestSampleRate = 8000;
inline constexpr int kLtcHighestSampleRate = 768000;

// Whether a rate is one of the six LTC rates above.
TAVRO_TIMECODE_API bool IsLtcRate(FrameRate rate);

// How the signal is written.
struct LtcWriteSettings {
    int sampleRate = 48000;
    FrameRate frameRate;        // an LTC rate; its drop-frame numbering sets the drop-frame flag
    double levelDbfs = -6.0;    // peak level, -96 to 0 dBFS
    std::uint32_t userBits = 0; // the eight user-bit groups, group 1 in the lowest four bits
    bool colourFrame = false;   // the colour-frame flag
};

// The samples of `frameCount` frames of LTC from `start` (which must be at settings.frameRate), as
// float samples in [-1, 1]. Frame k begins at sample
//   Timecode(start.Frames() + k, rate).FirstSample(sampleRate) - start.FirstSample(sampleRate),
// so the sample of any timecode in the output is where the timecode says it is.
//   GenerateLtc(Parse("01:00:00;00", 29.97df), 2, {48000, 29.97df}) → 3203 samples (1601 + 1602)
// Errors: kBadFrameRate for a rate that is not an LTC rate or a start at another rate, kBadSampleRate
// outside [kLtcLowestSampleRate, kLtcHighestSampleRate], kBadSettings for a level out of range or a
// negative frame count, kOutOfRange when a position of the range is beyond 64 bits or (for this
// form, which holds the whole signal) the signal would be longer than 2^31 samples.
TAVRO_TIMECODE_API Result<std::vector<float>> GenerateLtc(const Timecode& start, std::int64_t frameCount,
                                                          const LtcWriteSettings& settings);

// The same signal handed over in blocks of whole frames (a few thousand samples each), for files of any
// length; `sink` is called in order, and a sink that fails ends the writing with its Error.
TAVRO_TIMECODE_API Status GenerateLtc(const Timecode& start, std::int64_t frameCount, const LtcWriteSettings& settings,
                                      const std::function<Status(std::span<const float>)>& sink);

// Sample types of audio files.
enum class LtcSampleType { kPcm16, kPcm24, kPcm32, kFloat32, kFloat64 };

// An audio file to write: container from the file name (.wav, .aif/.aiff, .flac, .caf, .w64),
// sample type as asked; FLAC holds 16 and 24-bit samples only. Mono.
struct LtcFileSettings {
    LtcSampleType sampleType = LtcSampleType::kPcm24;
    // Called after each block with the samples written so far and in all, for a progress display.
    std::function<void(std::int64_t samplesWritten, std::int64_t sampleCount)> progress;
};

// Writes GenerateLtc's signal to a file. Errors: those of GenerateLtc; kAudioFile for a name with no
// known container, a sample type the container cannot hold, or a file that cannot be written (the
// message says which and why; a partly written file is removed).
TAVRO_TIMECODE_API Status WriteLtcFile(const std::string& path, const Timecode& start, std::int64_t frameCount,
                                       const LtcWriteSettings& settings, const LtcFileSettings& file = {});

enum class LtcDirection { kForward, kReverse };

// One decoded frame.
struct LtcFrame {
    Timecode timecode;          // its label, at the recording's LTC rate
    std::uint32_t userBits = 0; // as LtcWriteSettings::userBits
    bool dropFrameFlag = false;
    bool colourFrameFlag = false;
    // The samples the frame occupies, firstSample <= lastSample; a reverse frame begins (in its own
    // time) at lastSample. Both are placed on the transitions that bound the frame (or the first sample
    // of the signal), so on a clean signal they are exactly where the frame was written.
    std::int64_t firstSample = 0;
    std::int64_t lastSample = 0;
    LtcDirection direction = LtcDirection::kForward;
};

// A stretch of continuous timecode: each frame one label after the one before (before, in reverse),
// each beginning where the one before ended, at one speed. A jump or a repeat of the label, a gap in
// the signal, a change of direction or a change of speed of more than 2 % ends a run.
struct LtcRun {
    std::int64_t firstSample = 0; // where the first frame begins (forward) or ends (reverse)
    std::int64_t lastSample = 0;  // the last sample of the last frame
    Timecode firstTimecode;       // the label at firstSample
    Timecode lastTimecode;        // the label at lastSample
    std::int64_t frameCount = 0;
    // Measured playing speed: 1 at the rate's own speed, 1.05 five percent fast, negative in reverse.
    // A run whose frames keep within 0.02 % of the rate's own speed is taken to run at exactly +1 or
    // -1, so that its map is exact to the sample.
    double speed = 1.0;
    LtcDirection direction = LtcDirection::kForward;
};

struct LtcReadSettings {
    int sampleRate = 48000; // of the samples read from a buffer; a file's own rate is used for a file
    // The LTC rate; without it the rate is found from the frame numbers (24, 25 or 30 a second), the
    // drop-frame flag and the measured frame length (23.976 from 24, 29.97 from 30).
    std::optional<FrameRate> frameRate;
    int channel = 0; // of a file, counted from 0
};

// Everything read from a recording: its frames in order of their samples, its runs, and the map
// between samples and timecodes that the runs give.
class TAVRO_TIMECODE_API LtcRecording {
public:
    int SampleRate() const { return mSampleRate; }
    FrameRate Rate() const { return mRate; }
    std::int64_t SampleCount() const { return mSampleCount; }
    const std::vector<LtcFrame>& Frames() const { return mFrames; }
    const std::vector<LtcRun>& Runs() const { return mRuns; }

    // The label that plays at a sample: the frame that holds it in the run that covers it. Exact to the
    // sample in a run at speed +1 on a clean signal; elsewhere the frame nearest the measured speed.
    // Error kNotInRecording for a sample outside every run.
    Result<Timecode> TimecodeAt(std::int64_t sample) const;

    // The sample where a label begins (forward) in the first run that holds it; the inverse of
    // TimecodeAt in a run at speed +1. Errors: kRateMismatch for a timecode at another rate,
    // kNotInRecording for a label in no run.
    Result<std::int64_t> SampleOf(const Timecode& timecode) const;

private:
    friend class LtcReader;
    int mSampleRate = 48000;
    FrameRate mRate;
    std::int64_t mSampleCount = 0;
    std::vector<LtcFrame> mFrames;
    std::vector<LtcRun> mRuns;
};

// Reads LTC from consecutive blocks of one channel's samples, as they arrive.
class TAVRO_TIMECODE_API LtcReader {
public:
    // Errors: kBadSampleRate outside [kLtcLowestSampleRate, kLtcHighestSampleRate], kBadFrameRate for a
    // frame rate that is not an LTC rate.
    static Result<LtcReader> Make(const LtcReadSettings& settings);

    LtcReader(LtcReader&&) noexcept;
    LtcReader& operator=(LtcReader&&) noexcept;
    ~LtcReader();

    // The next samples, following those pushed before. Any float values: NaN and infinities count as
    // silence, values beyond [-1, 1] as clipped.
    void Push(std::span<const float> samples);

    // Ends the reading and gives the recording. Samples pushed afterwards are not read. Error kNoLtc
    // when no frame was found.
    Result<LtcRecording> Finish();

private:
    struct State;
    explicit LtcReader(std::unique_ptr<State> state);
    std::unique_ptr<State> mState;
};

// One-call forms: a buffer of one channel, and one channel of an audio file (any format libsndfile
// reads: WAV, AIFF, FLAC, ...). Errors as LtcReader's; kAudioFile for a file that cannot be opened or
// read, kBadSettings for a channel the file does not have.
TAVRO_TIMECODE_API Result<LtcRecording> ReadLtc(std::span<const float> samples, const LtcReadSettings& settings);
TAVRO_TIMECODE_API Result<LtcRecording> ReadLtcFile(const std::string& path, const LtcReadSettings& settings = {});

} // namespace tavro::timecode
