#pragma once

// Linear timecode (LTC, SMPTE 12M) as audio: writing the biphase signal for a
// range of timecodes, reading every frame back from a buffer, an audio file or
// a stream, and a map of a recording between its samples and its timecodes.
//
// LTC frame rates: 24, 25, 29.97 drop-frame, 29.97, 30, and 23.976, which is
// the 24 fps signal slowed by 1000/1001 as recorders do (24 labels a second).
// Frame labels are hours 0 to 23: a range that passes 24:00:00:00 carries on
// from 00:00:00:00, as a recorder's clock does.
//
// What a reading trusts:
// - A frame is read where its sync word and all 80 bits are found, each bit
//   one or two transitions of the length the sync word gives. It begins on the
//   transition that starts it and ends on the one that starts the next frame;
//   where the signal stops (silence, noise, a cut), it ends where its last bit
//   does, not where the next sound begins.
// - Two frames follow each other when they play in the same direction, the
//   second begins where the first ends, and its label is the next (the one
//   before, in reverse).
// - A frame is suspect when it follows neither of its neighbours, when its
//   parity is odd in a recording whose frames nearly all have even parity, or
//   when its flags or user bits differ from those of both its neighbours,
//   which agree with each other.
// - A run is at least two frames that are not suspect, each following the one
//   before, or separated from it by suspect frames only, as many as the labels
//   between them, each beginning where the one before ends (a misread frame
//   does not break a run; a stretch where no frame was read does). A run ends
//   at a jump or a repeat of the label, a gap in the signal, a change of
//   direction or a change of speed of more than 2 %.
// - Only runs answer TimecodeAt and SampleOf: a suspect frame outside every run
//   answers nothing, and inside a run its samples carry the run's label.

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

// Told of a long call's progress about every 65536 samples and once at its end, with the samples
// done so far and in all (-1 while that is unknown, reading a stream). Returning false stops the
// call, which then fails with kCancelled and leaves nothing behind. The library installs no signal
// handler: a program that stops on a signal lets its handler set a flag that this callback reads.
using LtcProgress = std::function<bool(std::int64_t samplesDone, std::int64_t sampleCount)>;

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
// so the sample of any timecode in the output is where the timecode says it is: the signal crosses
// zero between the frame's first sample and the one before it. Each transition rises over 25 µs
// (10 % to 90 %) as the standard asks, or within one sample where a sample is longer than that.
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
    // Whether an existing file is replaced; without it an existing file is refused.
    bool overwrite = false;
    LtcProgress progress;
};

// Writes GenerateLtc's signal to a file without ever losing one: the samples go to a temporary file
// in the target's directory (for a symbolic link, the directory of the file it resolves to), named
// "<name>.tavro-partial-XXXXXX" so that one left by a killed process says what it is. It is flushed
// to disk and only then renamed over the target, with the permissions of the file it replaces; on
// any failure or cancellation the temporary is removed and the target is as it was. A link stays a
// link and its target is replaced; another name hard-linked to the old file keeps the old samples.
// The last progress call comes after the samples are on disk: a cancellation after it finds the
// file complete.
// Errors: those of GenerateLtc; kBadSettings for a name with no known container or a sample type the
// container cannot hold; kAudioFile for an existing file without file.overwrite (errorNumber EEXIST),
// a directory (EISDIR), a device, FIFO or socket (never replaced; errorNumber 0), and a failed system
// call (its errno: ENOENT for a missing directory, ENOSPC, EFBIG, ...); kCancelled.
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
    // time) at lastSample. In a run at speed +1 or -1 they are the samples its label has in the run;
    // elsewhere they are the transitions that bound it, or where its last bit ends when the signal
    // stops after it.
    std::int64_t firstSample = 0;
    std::int64_t lastSample = 0;
    LtcDirection direction = LtcDirection::kForward;
    bool suspect = false; // see "What a reading trusts" above
};

// A stretch of continuous timecode, as the trust rules above define it.
struct LtcRun {
    std::int64_t firstSample = 0; // where the first frame begins (forward) or ends (reverse)
    std::int64_t lastSample = 0;  // the last sample of the last frame
    Timecode firstTimecode;       // the label at firstSample
    Timecode lastTimecode;        // the label at lastSample
    std::int64_t frameCount = 0;  // labels from firstTimecode to lastTimecode, at least 2
    // Measured playing speed: 1 at the rate's own speed, 1.05 five percent fast, negative in reverse.
    // A run whose frames all begin within a quarter of a half bit (at least two samples) of the
    // samples their labels have at the rate's own speed is taken to run at exactly +1 or -1, so that
    // its map is exact to the sample; a recording that drifts from the rate's speed gets its measured
    // speed once its frames have drifted that far.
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

namespace ltc {
struct RecordingAccess;
}

// What a reading found amiss without failing.
enum class LtcWarningCode {
    kTruncatedFile,    // the file ends before its header says it does
    kRateUnlikeSignal, // the rate given makes the runs play far from speed 1, where another LTC rate does not
};

struct LtcWarning {
    LtcWarningCode code;
    // "the runs play at 0.8333 times the speed of 30 fps LTC; the signal looks like 25 fps LTC"
    std::string message;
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
    const std::vector<LtcWarning>& Warnings() const { return mWarnings; }

    // The label that plays at a sample: the frame that holds it in the run that covers it. Exact to the
    // sample in a run at speed +1 or -1; elsewhere the frame nearest the measured speed.
    // Error kNotInRecording for a sample outside every run ("no LTC at sample 84492").
    Result<Timecode> TimecodeAt(std::int64_t sample) const;

    // The sample where a label begins (forward) or ends (reverse) in the first run that holds it; the
    // inverse of TimecodeAt in a run at speed +1. Errors: kRateMismatch for a timecode at another rate,
    // kNotInRecording for a label in no run.
    Result<std::int64_t> SampleOf(const Timecode& timecode) const;

private:
    friend struct ltc::RecordingAccess;
    int mSampleRate = 48000;
    FrameRate mRate;
    std::int64_t mSampleCount = 0;
    std::vector<LtcFrame> mFrames;
    std::vector<LtcRun> mRuns;
    std::vector<LtcWarning> mWarnings;
};

// Reads LTC from consecutive blocks of one channel's samples, as they arrive. The answers do not
// depend on how the samples are split into blocks.
class TAVRO_TIMECODE_API LtcReader {
public:
    // Errors: kBadSampleRate outside [kLtcLowestSampleRate, kLtcHighestSampleRate], kBadFrameRate for a
    // frame rate that is not an LTC rate.
    static Result<LtcReader> Make(const LtcReadSettings& settings);

    LtcReader(LtcReader&&) noexcept;
    LtcReader& operator=(LtcReader&&) noexcept;
    ~LtcReader();

    // The next samples, following those pushed before. Any float values: NaN counts as silence,
    // infinities and values beyond [-1, 1] as clipped. The level does not matter, and noise, hum or
    // room tone before or between the LTC costs no frame that it does not cover.
    void Push(std::span<const float> samples);

    // Ends the reading and gives the recording. Samples pushed afterwards are not read. Error kNoLtc
    // when no frame was found.
    Result<LtcRecording> Finish();

private:
    struct State;
    explicit LtcReader(std::unique_ptr<State> state);
    std::unique_ptr<State> mState;
};

// One-call forms: a buffer of one channel, one channel of an audio file (any format libsndfile
// reads: WAV, AIFF, FLAC, ...), and one channel of audio read from an open descriptor (a pipe or
// standard input; WAV and the other formats that need no seeking back), which is left open; `name`
// is what messages call it ("standard input"). Errors as LtcReader's; kAudioFile for a file that
// cannot be opened or read, or whose sample rate LTC is not read at (with the errno of a failed
// system call: ENOENT, EACCES, EISDIR); kBadSettings for a channel the file does not have;
// kCancelled.
TAVRO_TIMECODE_API Result<LtcRecording> ReadLtc(std::span<const float> samples, const LtcReadSettings& settings);
TAVRO_TIMECODE_API Result<LtcRecording> ReadLtcFile(const std::string& path, const LtcReadSettings& settings = {},
                                                    const LtcProgress& progress = {});
TAVRO_TIMECODE_API Result<LtcRecording> ReadLtcStream(int fd, const std::string& name,
                                                      const LtcReadSettings& settings = {},
                                                      const LtcProgress& progress = {});

} // namespace tavro::timecode
