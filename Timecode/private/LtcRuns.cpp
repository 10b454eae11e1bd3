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
// Samples by which a frame may begin away from where the one before it ended, and jitter of a frame
// start allowed on top of kSpeedChange.
constexpr std::int64_t kStartJitter = 4;
// A run is at exact speed when its frames begin within this share of a frame of their nominal samples
// (a quarter of a half bit), or within kExactSamples where that is more.
constexpr double kExactShareOfFrame = 1.0 / 640.0;
constexpr double kExactSamples = 2.0;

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

bool SameBits(const LtcFrame& a, const LtcFrame& b) {
    return a.userBits == b.userBits && a.dropFrameFlag == b.dropFrameFlag && a.colourFrameFlag == b.colourFrameFlag;
}

// A frame read, or a frame read with a label that does not exist (frame is null).
struct Reading {
    std::int64_t firstSample;
    std::int64_t lastSample;
    LtcDirection direction;
    LtcFrame* frame;
};

class RunFinder {
public:
    RunFinder(std::vector<LtcFrame>& frames, const std::vector<ltc::MisreadFrame>& misread, std::int64_t sampleCount,
              int sampleRate, FrameRate rate)
            : mSampleCount(sampleCount),
              mSampleRate(sampleRate),
              mRate(rate),
              mDay(ltc::FramesPerDay(rate)),
              mSamplesPerFrame(static_cast<double>(sampleRate) * static_cast<double>(rate.Denominator()) /
                               static_cast<double>(rate.Numerator())) {
        for (LtcFrame& frame : frames)
            mReadings.push_back({frame.firstSample, frame.lastSample, frame.direction, &frame});
        for (const ltc::MisreadFrame& m : misread)
            mReadings.push_back({m.firstSample, m.lastSample, m.direction, nullptr});
        std::stable_sort(mReadings.begin(), mReadings.end(),
                         [](const Reading& a, const Reading& b) { return a.firstSample < b.firstSample; });
    }

    std::vector<LtcRun> Find() {
        MarkSuspects();
        std::vector<LtcRun> runs;
        // The readings of the good frames of the run in the making.
        std::vector<std::size_t> good;
        auto close = [&] {
            if (good.size() >= 2) {
                runs.push_back(MakeRun(good));
            } else {
                for (std::size_t g : good)
                    mReadings[g].frame->suspect = true;
            }
            good.clear();
        };
        for (std::size_t i = 0; i < mReadings.size(); ++i) {
            const Reading& reading = mReadings[i];
            if (!reading.frame || reading.frame->suspect)
                continue;
            if (!good.empty() && !Continues(good, i))
                close();
            good.push_back(i);
        }
        close();
        return runs;
    }

private:
    std::int64_t F(std::int64_t frames) const { return ltc::FirstSampleOf(frames, mRate, mSampleRate); }

    static bool Adjacent(const Reading& a, const Reading& b) {
        return a.direction == b.direction && std::abs(b.firstSample - (a.lastSample + 1)) <= kStartJitter;
    }

    // Whether b is the frame after a: adjacent, with the next label.
    bool Follows(const Reading& a, const Reading& b) const {
        return a.frame && b.frame && Adjacent(a, b) &&
               b.frame->timecode.Frames() == Modulo(a.frame->timecode.Frames() + StepOf(a.direction), mDay);
    }

    void MarkSuspects() {
        const std::size_t n = mReadings.size();
        for (std::size_t i = 0; i < n; ++i) {
            LtcFrame* frame = mReadings[i].frame;
            if (!frame)
                continue;
            const bool afterPrevious = i > 0 && Follows(mReadings[i - 1], mReadings[i]);
            const bool beforeNext = i + 1 < n && Follows(mReadings[i], mReadings[i + 1]);
            if (!afterPrevious && !beforeNext)
                frame->suspect = true;
            if (i > 0 && i + 1 < n && mReadings[i - 1].frame && mReadings[i + 1].frame &&
                Adjacent(mReadings[i - 1], mReadings[i]) && Adjacent(mReadings[i], mReadings[i + 1]) &&
                SameBits(*mReadings[i - 1].frame, *mReadings[i + 1].frame) &&
                !SameBits(*mReadings[i - 1].frame, *frame)) {
                frame->suspect = true;
            }
        }
    }

    // Whether the good frame of reading i carries on the run whose good frames are `good`: every reading
    // from the last of them to i adjacent to the one before, the label as many frames on as the readings
    // between, and the frame beginning where the run's speed puts it.
    bool Continues(const std::vector<std::size_t>& good, std::size_t i) const {
        const std::size_t last = good.back();
        for (std::size_t j = last + 1; j <= i; ++j) {
            if (!Adjacent(mReadings[j - 1], mReadings[j]))
                return false;
        }
        const Reading& previous = mReadings[last];
        const Reading& reading = mReadings[i];
        const auto slots = static_cast<std::int64_t>(i - last);
        const std::int64_t expected =
            Modulo(previous.frame->timecode.Frames() + slots * StepOf(previous.direction), mDay);
        if (reading.frame->timecode.Frames() != expected)
            return false;
        const Reading& first = mReadings[good.front()];
        const double length = good.size() > 1 ? static_cast<double>(previous.firstSample - first.firstSample) /
                                                    static_cast<double>(last - good.front())
                                              : static_cast<double>(previous.lastSample - previous.firstSample + 1);
        const double gap = static_cast<double>(reading.firstSample - previous.firstSample);
        const double wanted = length * static_cast<double>(slots);
        return std::abs(gap - wanted) <= kSpeedChange * wanted + static_cast<double>(kStartJitter);
    }

    LtcRun MakeRun(const std::vector<std::size_t>& good) const {
        const std::size_t begin = good.front();
        const std::size_t end = good.back() + 1;
        const Reading& first = mReadings[begin];
        const auto count = static_cast<std::int64_t>(end - begin);
        const int step = StepOf(first.direction);
        const std::int64_t label = first.frame->timecode.Frames();
        // Where frame j of the run begins, in samples after the run's first, at the rate's own speed.
        auto nominalOffset = [&](std::int64_t j) {
            return step > 0 ? F(label + j) - F(label) : F(label + 1) - F(label - j + 1);
        };
        auto offsetOf = [begin](std::size_t g) { return static_cast<double>(g - begin); };

        // Least squares of the good frames' starts over their places in the run: samples per frame.
        double meanOffset = 0;
        double meanStart = 0;
        for (std::size_t g : good) {
            meanOffset += offsetOf(g);
            meanStart += static_cast<double>(mReadings[g].firstSample);
        }
        meanOffset /= static_cast<double>(good.size());
        meanStart /= static_cast<double>(good.size());
        double covariance = 0;
        double variance = 0;
        for (std::size_t g : good) {
            const double d = offsetOf(g) - meanOffset;
            covariance += d * (static_cast<double>(mReadings[g].firstSample) - meanStart);
            variance += d * d;
        }
        const double length = covariance / variance;
        const double intercept = meanStart - length * meanOffset;

        // Exact speed: the starts of the frames after the first on the nominal samples of their labels, from
        // one origin; the first, which may begin on noise before the signal, within half a half bit of it.
        double origin = 0;
        for (std::size_t k = 1; k < good.size(); ++k) {
            origin += static_cast<double>(mReadings[good[k]].firstSample -
                                          nominalOffset(static_cast<std::int64_t>(good[k] - begin)));
        }
        origin /= static_cast<double>(good.size() - 1);
        const double tolerance = std::max(kExactSamples, mSamplesPerFrame * kExactShareOfFrame);
        bool exact =
            std::abs(static_cast<double>(first.firstSample) - origin) <= 2 * tolerance + mSamplesPerFrame / 320;
        for (std::size_t k = 1; k < good.size() && exact; ++k) {
            const double nominal =
                origin + static_cast<double>(nominalOffset(static_cast<std::int64_t>(good[k] - begin)));
            exact = std::abs(static_cast<double>(mReadings[good[k]].firstSample) - nominal) <= tolerance;
        }

        LtcRun run;
        run.direction = first.direction;
        run.frameCount = count;
        run.firstTimecode = first.frame->timecode;
        run.lastTimecode = Timecode(Modulo(label + step * (count - 1), mDay), mRate);
        if (exact) {
            run.speed = step;
            run.firstSample = RoundToSample(origin);
            run.lastSample = run.firstSample + nominalOffset(count) - 1;
            // On a clean signal these are the samples the frames were written at; elsewhere, the best
            // estimate of them that the whole run gives.
            for (std::size_t r = begin; r < end; ++r) {
                if (LtcFrame* frame = mReadings[r].frame) {
                    const auto j = static_cast<std::int64_t>(r - begin);
                    frame->firstSample = Within(run.firstSample + nominalOffset(j));
                    frame->lastSample =
                        std::max(Within(run.firstSample + nominalOffset(j + 1) - 1), frame->firstSample);
                }
            }
        } else {
            run.speed = step * mSamplesPerFrame / length;
            run.firstSample = RoundToSample(intercept);
            run.lastSample = RoundToSample(intercept + static_cast<double>(count) * length) - 1;
        }
        run.firstSample = Within(run.firstSample);
        run.lastSample = std::max(Within(run.lastSample), run.firstSample);
        return run;
    }

    std::int64_t Within(std::int64_t sample) const { return std::clamp<std::int64_t>(sample, 0, mSampleCount - 1); }

    std::vector<Reading> mReadings;
    std::int64_t mSampleCount;
    int mSampleRate;
    FrameRate mRate;
    std::int64_t mDay;
    double mSamplesPerFrame;
};

Error NotInRecording(std::string message, std::string text) {
    return Error{ErrorCode::kNotInRecording, std::move(message), std::move(text)};
}

} // namespace

namespace ltc {

std::vector<LtcRun> FindRuns(std::vector<LtcFrame>& frames, const std::vector<MisreadFrame>& misread,
                             std::int64_t sampleCount, int sampleRate, FrameRate rate) {
    return RunFinder(frames, misread, sampleCount, sampleRate, rate).Find();
}

} // namespace ltc

Result<Timecode> LtcRecording::TimecodeAt(std::int64_t sample) const {
    auto after = std::upper_bound(mRuns.begin(), mRuns.end(), sample,
                                  [](std::int64_t s, const LtcRun& run) { return s < run.firstSample; });
    if (after == mRuns.begin() || sample > std::prev(after)->lastSample) {
        const std::string text = std::to_string(sample);
        return NotInRecording("no LTC at sample " + text, text);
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
    const std::string text = timecode.ToString(true);
    return NotInRecording("no run of LTC holds " + text, text);
}

} // namespace tavro::timecode
