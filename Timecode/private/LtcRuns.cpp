// Runs of an LTC recording and its map between samples and labels. Sample
// positions and frame positions are int64; a run's labels are counted on from
// its first label without wrapping at midnight (at most a few days of frames,
// far inside 64 bits) and brought back into one day when they are given out.
// Measured lengths and speeds are doubles; they become sample positions only
// through RoundToSample.

#include "Timecode/private/LtcRuns.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Timecode/private/LtcLabels.h"

namespace tavro::timecode {

namespace {

// The largest relative change of frame length that a run keeps.
constexpr double kSpeedChange = 0.02;
// Samples of jitter of a decoded frame start, allowed on top of kSpeedChange.
constexpr double kStartJitter = 4.0;
// A run within this of its rate's own speed (or the jitter of its measured length, for short runs) is
// taken to run at exactly that speed.
constexpr double kSpeedTolerance = 2e-4;

// Nearest integer; NaN becomes 0 and values beyond 64 bits the nearest end.
std::int64_t RoundToSample(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kLimit = 9.2e18;
    return static_cast<std::int64_t>(std::llround(std::clamp(value, -kLimit, kLimit)));
}

std::int64_t Modulo(std::int64_t value, std::int64_t divisor) {
    const std::int64_t remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

int StepOf(LtcDirection direction) { return direction == LtcDirection::kForward ? 1 : -1; }

bool IsExact(const LtcRun& run) { return std::abs(run.speed) == 1.0; }

class RunFinder {
public:
    RunFinder(const std::vector<LtcFrame>& frames, int sampleRate, FrameRate rate)
            : mFrames(frames),
              mSampleRate(sampleRate),
              mRate(rate),
              mDay(ltc::FramesPerDay(rate)),
              mSamplesPerFrame(static_cast<double>(sampleRate) * static_cast<double>(rate.Denominator()) /
                               static_cast<double>(rate.Numerator())) {}

    std::vector<LtcRun> Find() const {
        std::vector<LtcRun> runs;
        std::size_t begin = 0;
        for (std::size_t i = 1; i <= mFrames.size(); ++i) {
            if (i == mFrames.size() || !Continues(begin, i)) {
                runs.push_back(MakeRun(begin, i));
                begin = i;
            }
        }
        return runs;
    }

private:
    std::int64_t F(std::int64_t frames) const { return ltc::FirstSampleOf(frames, mRate, mSampleRate); }

    // Whether frame i carries on the run that begins at frame `begin`.
    bool Continues(std::size_t begin, std::size_t i) const {
        const LtcFrame& previous = mFrames[i - 1];
        const LtcFrame& frame = mFrames[i];
        if (frame.direction != previous.direction)
            return false;
        const std::int64_t expected = Modulo(previous.timecode.Frames() + StepOf(frame.direction), mDay);
        if (frame.timecode.Frames() != expected)
            return false;
        const double length = i - 1 > begin ? static_cast<double>(previous.firstSample - mFrames[begin].firstSample) /
                                                  static_cast<double>(i - 1 - begin)
                                            : static_cast<double>(previous.lastSample - previous.firstSample + 1);
        const double gap = static_cast<double>(frame.firstSample - previous.firstSample);
        return std::abs(gap - length) <= kSpeedChange * length + kStartJitter;
    }

    LtcRun MakeRun(std::size_t begin, std::size_t end) const {
        const LtcFrame& first = mFrames[begin];
        const LtcFrame& last = mFrames[end - 1];
        const std::int64_t count = static_cast<std::int64_t>(end - begin);
        const int step = StepOf(first.direction);
        const std::int64_t label = first.timecode.Frames();
        // Where frame j of the run begins, in samples after the run's first, at the rate's own speed.
        auto nominalOffset = [&](std::int64_t j) {
            return step > 0 ? F(label + j) - F(label) : F(label + 1) - F(label - j + 1);
        };

        // Least squares of the decoded starts over the frame index: intercept and samples per frame.
        double length = static_cast<double>(first.lastSample - first.firstSample + 1);
        double intercept = static_cast<double>(first.firstSample);
        if (count > 1) {
            const double meanIndex = static_cast<double>(count - 1) / 2.0;
            double meanStart = 0;
            for (std::size_t i = begin; i < end; ++i)
                meanStart += static_cast<double>(mFrames[i].firstSample);
            meanStart /= static_cast<double>(count);
            double covariance = 0;
            double variance = 0;
            for (std::size_t i = begin; i < end; ++i) {
                const double di = static_cast<double>(i - begin) - meanIndex;
                covariance += di * (static_cast<double>(mFrames[i].firstSample) - meanStart);
                variance += di * di;
            }
            length = covariance / variance;
            intercept = meanStart - length * meanIndex;
        }
        const double relative = length / mSamplesPerFrame;
        const double tolerance =
            std::max(kSpeedTolerance, 2 * kStartJitter / (static_cast<double>(count) * mSamplesPerFrame));

        LtcRun run;
        run.direction = first.direction;
        run.frameCount = count;
        run.firstTimecode = first.timecode;
        run.lastTimecode = last.timecode;
        if (std::abs(relative - 1.0) <= tolerance) {
            double sum = 0;
            for (std::size_t i = begin; i < end; ++i) {
                sum +=
                    static_cast<double>(mFrames[i].firstSample - nominalOffset(static_cast<std::int64_t>(i - begin)));
            }
            run.speed = step;
            run.firstSample = RoundToSample(sum / static_cast<double>(count));
            run.lastSample = run.firstSample + nominalOffset(count) - 1;
        } else {
            run.speed = step / relative;
            run.firstSample = RoundToSample(intercept);
            run.lastSample = RoundToSample(intercept + static_cast<double>(count) * length) - 1;
        }
        run.firstSample = std::max<std::int64_t>(run.firstSample, 0);
        run.lastSample = std::max(run.lastSample, run.firstSample);
        return run;
    }

    const std::vector<LtcFrame>& mFrames;
    int mSampleRate;
    FrameRate mRate;
    std::int64_t mDay;
    double mSamplesPerFrame;
};

Error NotInRecording(std::string message) { return Error{ErrorCode::kNotInRecording, std::move(message), {}}; }

} // namespace

namespace ltc {

std::vector<LtcRun> FindRuns(const std::vector<LtcFrame>& frames, int sampleRate, FrameRate rate) {
    return RunFinder(frames, sampleRate, rate).Find();
}

} // namespace ltc

Result<Timecode> LtcRecording::TimecodeAt(std::int64_t sample) const {
    auto after = std::upper_bound(mRuns.begin(), mRuns.end(), sample,
                                  [](std::int64_t s, const LtcRun& run) { return s < run.firstSample; });
    if (after == mRuns.begin() || sample > std::prev(after)->lastSample) {
        return NotInRecording("sample " + std::to_string(sample) + " is in no run of LTC");
    }
    const LtcRun& run = *std::prev(after);
    const std::int64_t label = run.firstTimecode.Frames();
    const std::int64_t offset = sample - run.firstSample;
    const std::int64_t played =
        IsExact(run) ? offset : RoundToSample(std::floor(static_cast<double>(offset) * std::abs(run.speed)));
    auto F = [this](std::int64_t frames) { return ltc::FirstSampleOf(frames, mRate, mSampleRate); };
    std::int64_t frames = 0;
    if (run.direction == LtcDirection::kForward) {
        frames = std::clamp(Timecode::FromSamples(F(label) + played, mSampleRate, mRate)->Frames(), label,
                            label + run.frameCount - 1);
    } else {
        frames = std::clamp(Timecode::FromSamples(F(label + 1) - 1 - played, mSampleRate, mRate)->Frames(),
                            label - run.frameCount + 1, label);
    }
    return Timecode(Modulo(frames, ltc::FramesPerDay(mRate)), mRate);
}

Result<std::int64_t> LtcRecording::SampleOf(const Timecode& timecode) const {
    if (timecode.Rate() != mRate) {
        return Error{ErrorCode::kRateMismatch,
                     timecode.ToString() + " is at " + timecode.Rate().ToString() + " fps, the recording's LTC at " +
                         mRate.ToString() + " fps",
                     timecode.ToString()};
    }
    const std::int64_t day = ltc::FramesPerDay(mRate);
    const std::int64_t wanted = Modulo(timecode.Frames(), day);
    auto F = [this](std::int64_t frames) { return ltc::FirstSampleOf(frames, mRate, mSampleRate); };
    for (const LtcRun& run : mRuns) {
        const std::int64_t label = run.firstTimecode.Frames();
        const bool forward = run.direction == LtcDirection::kForward;
        const std::int64_t k = Modulo(forward ? wanted - label : label - wanted, day);
        if (k >= run.frameCount)
            continue;
        const std::int64_t offset = forward ? F(label + k) - F(label) : F(label + 1) - 1 - F(label - k);
        if (IsExact(run))
            return run.firstSample + offset;
        return run.firstSample + RoundToSample(static_cast<double>(offset) / std::abs(run.speed));
    }
    return NotInRecording(timecode.ToString(true) + " is in no run of LTC");
}

} // namespace tavro::timecode
