// Reading LTC. Sample positions are int64 counts from the first sample pushed;
// levels are floats.
//
// The samples are first summed over a window of about half a half bit, which
// takes most of the white noise out and leaves the transitions where they
// are. A slicer turns the sums into transitions: the signal crossing the
// middle of its recent highest and lowest levels by half their distance, so
// that the level of the recording does not matter. Both levels fall back
// within a bit, so that hum or music under the LTC, which moves that middle,
// cannot hold the slicer at one level. A transition is placed after the last
// sample on the old side of halfway between the extremes of the level it
// leaves and of the one before that: on a clean signal the first sample of the
// new level, where the writer puts the first sample of a half bit. A signal that starts, 12 dB above what
// came before it (after silence or faint noise), is a transition too, whatever
// its sign, because the first bit of a frame begins there.
//
// Frames are found from their sync word, by the lengths of the intervals
// between transitions and nothing else: its 16 bits are 28 intervals whose
// lengths, relative to each other, are known, so the sync word gives the
// length of a half bit whatever came before. No estimate carries over from
// the signal before it, so no lead-in of noise, hum or music can keep the
// reader from locking. Played forward, a frame's 64 data bits are read back
// from its sync word over the transitions kept; played in reverse, the sync
// word comes first and the bits are read as they arrive. Every interval is
// compared with the half bit of its own frame. Positions are counts of
// samples pushed, far below 2^57, so the sync word's test, which scales
// intervals by 62, stays inside 64 bits.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Timecode/Ltc.h"
#include "Timecode/private/LtcLabels.h"
#include "Timecode/private/LtcRuns.h"

namespace tavro::timecode {

namespace {

// Samples sliced at a time.
constexpr std::size_t kBlock = 4096;
// The slicer changes sign past this share of the peak level.
constexpr float kSliceShare = 0.5f;
// A sample this many times the level before it begins a signal.
constexpr float kOnsetRise = 4.0f;
// The highest and lowest levels fall back by 1/e in this time, a little less than a bit.
constexpr double kReleaseSeconds = 0.0003;
// The samples are summed over a window of this length (an odd number of samples): three fifths of a half
// bit of 30 fps LTC, short enough not to smear the transitions of the shortest half bits together.
constexpr double kSmoothingSeconds = 1.0 / 8000;
// Transitions kept: a frame has at most 157 (80 bits, 77 of them ones), and the reader looks at most
// three transitions before it.
constexpr std::size_t kKept = 256;
constexpr int kBytes = LTC_FRAME_BIT_COUNT / 8;
// The share of frames with even parity above which a recording is taken to keep it.
constexpr double kParityKept = 0.9;

// The sync word as intervals in half bits, the latest first: forward, ending in the middle of its last
// bit (0011 1111 1111 1101, then the first half of that 1); in reverse, ending where it does, after the
// second half of its first bit. Both span 31 half bits.
constexpr int kSyncIntervals = 28;
constexpr int kSyncHalfBits = 31;
constexpr std::array<int, kSyncIntervals> kForwardSync = {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2};
constexpr std::array<int, kSyncIntervals> kReverseSync = {2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1};
// Bits 64 to 79 of every frame.
constexpr unsigned char kSyncByte8 = 0xFC;
constexpr unsigned char kSyncByte9 = 0xBF;

enum class Interval { kShort, kLong, kOther };

// An interval against a half bit: half a bit is short, a whole bit long, with half a half bit to spare.
Interval Classify(double interval, double halfBit) {
    const double r = interval / halfBit;
    if (r >= 0.5 && r < 1.5)
        return Interval::kShort;
    if (r >= 1.5 && r < 2.5)
        return Interval::kLong;
    return Interval::kOther;
}

struct RawFrame {
    unsigned char bits[kBytes];
    std::int64_t start;
    std::int64_t end;
    bool reverse;
};

void SetBit(unsigned char (&bits)[kBytes], int bit, bool one) {
    if (one)
        bits[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
}

LTCFrame FrameOf(const RawFrame& raw) {
    LTCFrame frame;
    std::memset(&frame, 0, sizeof frame);
    std::memcpy(&frame, raw.bits, kBytes);
    return frame;
}

bool HasEvenParity(const RawFrame& frame) {
    unsigned char bits = 0;
    for (unsigned char byte : frame.bits)
        bits ^= byte;
    return std::popcount(bits) % 2 == 0;
}

Error ReadError(ErrorCode code, std::string message) { return Error{code, std::move(message), {}}; }

std::int64_t Median(std::vector<std::int64_t> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Mean samples per frame over the gaps between consecutive frames that keep near the median gap.
double MeasuredFrameLength(const std::vector<RawFrame>& frames) {
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < frames.size(); ++i)
        gaps.push_back(frames[i].start - frames[i - 1].start);
    if (gaps.empty())
        return static_cast<double>(frames.front().end - frames.front().start + 1);
    const double median = static_cast<double>(Median(gaps));
    double sum = 0;
    int count = 0;
    for (std::int64_t gap : gaps) {
        if (std::abs(static_cast<double>(gap) - median) <= 0.05 * median) {
            sum += static_cast<double>(gap);
            ++count;
        }
    }
    return sum / count;
}

// Pairs of neighbouring frames whose labels follow one another (forward or in reverse) at `rate`.
int FollowingPairs(const std::vector<RawFrame>& frames, FrameRate rate) {
    const std::int64_t day = ltc::FramesPerDay(rate);
    int pairs = 0;
    std::optional<std::int64_t> previous;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::optional<std::int64_t> label = ltc::LabelPosition(FrameOf(frames[i]), rate);
        if (label && previous && i > 0 && frames[i].reverse == frames[i - 1].reverse) {
            const std::int64_t step = ((*label - *previous) % day + day) % day;
            pairs += step == (frames[i].reverse ? day - 1 : 1);
        }
        previous = label;
    }
    return pairs;
}

// The LTC rate of frames read without one given: the frame numbering that the most neighbouring frames
// follow (24, 25 or 30 a second; a misread frame does not outvote the rest), the drop-frame flag, and the
// measured frame length, which also tells 23.976 from 24 and 29.97 from 30 and decides between
// numberings that fit equally well (less than a second of signal).
FrameRate FindRate(const std::vector<RawFrame>& frames, int sampleRate) {
    int dropFrameVotes = 0;
    for (const RawFrame& frame : frames)
        dropFrameVotes += FrameOf(frame).dfbit ? 1 : -1;
    const double fps = sampleRate / MeasuredFrameLength(frames);
    const FrameRate candidates[] = {
        dropFrameVotes > 0 ? *FrameRate::Whole(30, true, true) : *FrameRate::Whole(30),
        *FrameRate::Whole(25),
        *FrameRate::Whole(24),
    };
    std::optional<FrameRate> best;
    int bestPairs = -1;
    for (const FrameRate& candidate : candidates) {
        const int pairs = FollowingPairs(frames, candidate);
        const bool nearer = best && std::abs(fps - candidate.Nominal()) < std::abs(fps - best->Nominal());
        if (pairs > bestPairs || (pairs == bestPairs && nearer)) {
            best = candidate;
            bestPairs = pairs;
        }
    }
    if (best->Nominal() == 25 || best->IsDropFrame())
        return *best;
    const double fractional = best->Nominal() * 1000.0 / 1001.0;
    return *FrameRate::Whole(best->Nominal(), std::abs(fps - fractional) < std::abs(fps - best->Nominal()));
}

double FramesPerSecond(FrameRate rate) {
    return static_cast<double>(rate.Numerator()) / static_cast<double>(rate.Denominator());
}

// The mean speed of the runs, each counted by its frames.
double MeanSpeed(const std::vector<LtcRun>& runs) {
    double sum = 0;
    double frames = 0;
    for (const LtcRun& run : runs) {
        sum += std::abs(run.speed) * static_cast<double>(run.frameCount);
        frames += static_cast<double>(run.frameCount);
    }
    return frames > 0 ? sum / frames : 1.0;
}

// The frames of one channel as its transitions arrive.
class FrameFinder {
public:
    void OnTransition(std::int64_t at) {
        if (mPending)
            EndPending(at);
        if (mReverse)
            ReadReverse(at);
        mTransitions[mCount % kKept] = at;
        ++mCount;
        if (mCount > kSyncIntervals) {
            FindForward();
            FindReverse();
        }
    }

    // The last frame, where the signal stops after it.
    void Close() {
        if (mPending)
            EndPending(std::nullopt);
        if (mReverse && mReverse->nextBit == 0)
            EndReverseWithoutTransition();
        mReverse.reset();
    }

    std::vector<RawFrame>& Frames() { return mFrames; }

private:
    // A frame played forward, read up to the middle of its last bit.
    struct Pending {
        RawFrame frame;
        std::int64_t middle; // of the last bit
        double halfBit;
    };
    // A frame played in reverse, its sync word read and its data bits arriving.
    struct Reverse {
        RawFrame frame;
        int nextBit;           // 63 to 0, in the order they play
        bool halfRead;         // the first half of a one is read
        std::int64_t lastSeen; // the transition that began the bit, or its middle
        double halfBit;
    };

    // The transition `back` transitions before the latest; back < min(mCount, kKept).
    std::int64_t At(std::size_t back) const { return mTransitions[(mCount - 1 - back) % kKept]; }
    std::size_t Kept() const { return std::min(mCount, kKept); }

    // Whether the latest intervals are the sync word, and the span of its 28 intervals.
    std::optional<std::int64_t> SyncSpan(const std::array<int, kSyncIntervals>& halfBits) const {
        // invariant: positions are counts of samples pushed, far below 2^57, so 62 * interval cannot overflow.
        const std::int64_t span = At(0) - At(kSyncIntervals);
        for (std::size_t i = 0; i < kSyncIntervals; ++i) {
            const std::int64_t scaled = 2 * kSyncHalfBits * (At(i) - At(i + 1));
            const int units = halfBits[i];
            if (scaled < (2 * units - 1) * span || scaled >= (2 * units + 1) * span)
                return std::nullopt;
        }
        return span;
    }

    void FindForward() {
        const std::optional<std::int64_t> span = SyncSpan(kForwardSync);
        if (!span)
            return;
        const double halfBit = static_cast<double>(*span) / kSyncHalfBits;
        RawFrame frame{};
        frame.bits[8] = kSyncByte8;
        frame.bits[9] = kSyncByte9;
        frame.reverse = false;
        // Back from the transition that begins bit 64, a bit at a time.
        std::size_t back = kSyncIntervals;
        for (int bit = 63; bit >= 1; --bit) {
            if (back + 1 >= Kept())
                return;
            const Interval last = Classify(static_cast<double>(At(back) - At(back + 1)), halfBit);
            if (last == Interval::kLong) {
                back += 1;
            } else if (last == Interval::kShort && back + 2 < Kept() &&
                       Classify(static_cast<double>(At(back + 1) - At(back + 2)), halfBit) == Interval::kShort) {
                SetBit(frame.bits, bit, true);
                back += 2;
            } else {
                return;
            }
        }
        // Bit 0 may have no transition before it, where the signal begins: a one is told by its middle.
        const std::int64_t bitOneStart = At(back);
        const auto halfBitSamples = static_cast<std::int64_t>(std::lround(halfBit));
        const Interval last =
            back + 1 < Kept() ? Classify(static_cast<double>(bitOneStart - At(back + 1)), halfBit) : Interval::kOther;
        if (last == Interval::kLong) {
            frame.start = At(back + 1);
        } else if (last == Interval::kShort) {
            SetBit(frame.bits, 0, true);
            const bool begun = back + 2 < Kept() &&
                               Classify(static_cast<double>(At(back + 1) - At(back + 2)), halfBit) == Interval::kShort;
            frame.start = begun ? At(back + 2) : At(back + 1) - halfBitSamples;
        } else if (back + 1 >= Kept() || bitOneStart - At(back + 1) >= 2 * halfBitSamples) {
            frame.start = bitOneStart - 2 * halfBitSamples;
        } else {
            return; // a transition too close before the frame to tell its first bit
        }
        mPending = Pending{frame, At(0), halfBit};
    }

    void FindReverse() {
        const std::optional<std::int64_t> span = SyncSpan(kReverseSync);
        if (!span)
            return;
        const double halfBit = static_cast<double>(*span) / kSyncHalfBits;
        RawFrame frame{};
        frame.bits[8] = kSyncByte8;
        frame.bits[9] = kSyncByte9;
        frame.reverse = true;
        // The first half of bit 79, as it plays, may have no transition before it.
        const std::int64_t middle = At(kSyncIntervals);
        const bool begun = kSyncIntervals + 1 < Kept() &&
                           Classify(static_cast<double>(middle - At(kSyncIntervals + 1)), halfBit) == Interval::kShort;
        frame.start = begun ? At(kSyncIntervals + 1) : middle - static_cast<std::int64_t>(std::lround(halfBit));
        mReverse = Reverse{frame, 63, false, At(0), halfBit};
    }

    void ReadReverse(std::int64_t at) {
        Reverse& r = *mReverse;
        const Interval interval = Classify(static_cast<double>(at - r.lastSeen), r.halfBit);
        if (interval == Interval::kShort && !r.halfRead) {
            r.halfRead = true;
            r.lastSeen = at;
            return;
        }
        if (interval == Interval::kOther || (interval == Interval::kLong && r.halfRead)) {
            // Beyond the frame's last bit the signal stopped: that bit ends without its transition.
            if (r.nextBit == 0 && at - r.lastSeen > r.halfBit)
                EndReverseWithoutTransition();
            mReverse.reset();
            return;
        }
        SetBit(r.frame.bits, r.nextBit, r.halfRead);
        r.halfRead = false;
        r.lastSeen = at;
        if (r.nextBit-- == 0) {
            r.frame.end = at - 1;
            mFrames.push_back(r.frame);
            mReverse.reset();
        }
    }

    // The last bit of a reverse frame, where no transition ends it: a one if its middle was read.
    void EndReverseWithoutTransition() {
        Reverse& r = *mReverse;
        SetBit(r.frame.bits, 0, r.halfRead);
        const double rest = r.halfRead ? r.halfBit : 2 * r.halfBit;
        r.frame.end = r.lastSeen + static_cast<std::int64_t>(std::lround(rest)) - 1;
        mFrames.push_back(r.frame);
    }

    // The end of the frame waiting for its last transition: `next`, if it comes half a bit after the
    // middle of the last bit; else the signal stopped, and the frame ends half a bit after that middle.
    void EndPending(std::optional<std::int64_t> next) {
        Pending& p = *mPending;
        if (next && Classify(static_cast<double>(*next - p.middle), p.halfBit) == Interval::kShort)
            p.frame.end = *next - 1;
        else
            p.frame.end = p.middle + static_cast<std::int64_t>(std::lround(p.halfBit)) - 1;
        mFrames.push_back(p.frame);
        mPending.reset();
    }

    std::array<std::int64_t, kKept> mTransitions{};
    std::size_t mCount = 0;
    std::optional<Pending> mPending;
    std::optional<Reverse> mReverse;
    std::vector<RawFrame> mFrames;
};

// NaN is silence; infinities and values beyond [-1, 1] are clipped.
inline void Clip(float& x) {
    if (!(std::fabs(x) <= 1.0f)) [[unlikely]]
        x = x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f;
}

// The slicer's state between blocks of samples.
struct Slicer {
    float release = 0;
    bool high = false;
    // The highest and lowest levels lately, each falling back towards zero: a transition is told by
    // the signal crossing their middle by a share of their distance.
    float top = 0;
    float bottom = 0;
    // The extreme of the current level (its highest sample when high) and of the one before it: a
    // transition is placed where the signal crosses halfway between them.
    float extreme = 0;
    float held = 0;
    std::int64_t position = 0; // of the next sample sliced
    std::int64_t lastTransition = -1;
    // The last sample on the old side of that halfway level, watching for the next transition.
    std::int64_t oldSide = -1;
};

} // namespace

struct LtcReader::State {
    LtcReadSettings settings;
    FrameFinder finder;
    Slicer slicer;
    // The samples are smoothed by summing them over a window centred on the one sliced: `clean` holds the
    // last `width` samples of the block before and then the block, each made NaN as silence and the rest
    // clipped as it is sliced.
    std::size_t width = 1;
    std::vector<float> clean;
    float sum = 0;
    std::int64_t pushed = 0;
    bool finished = false;

    void Push(std::span<const float> samples) {
        while (!samples.empty()) {
            const std::size_t count = std::min(samples.size(), kBlock);
            float* const block = clean.data() + width;
            std::copy(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count), block);
            Slice(block, count);
            pushed += static_cast<std::int64_t>(count);
            samples = samples.subspan(count);
        }
    }

    // The samples whose windows reach past the last sample pushed, as if silence followed.
    void Flush() {
        float* const block = clean.data() + width;
        std::fill(block, block + width / 2, 0.0f);
        Slice(block, width / 2);
    }

    // Slices `count` samples from `block`, whose `width` samples before are the ones before them.
    void Slice(float* block, std::size_t count) {
        // Locals, so that the state stays in registers.
        const float release = slicer.release;
        float top = slicer.top;
        float bottom = slicer.bottom;
        float extreme = slicer.extreme;
        float held = slicer.held;
        bool high = slicer.high;
        std::int64_t last = slicer.lastTransition;
        float total = sum;
        const auto behind = static_cast<std::ptrdiff_t>(width);
        // Before the window is centred on the first sample pushed, there is nothing to slice.
        const auto centre = static_cast<std::int64_t>(width / 2);
        const auto first = static_cast<std::ptrdiff_t>(
            pushed >= centre ? 0 : std::min<std::int64_t>(static_cast<std::int64_t>(count), centre - pushed));
        for (std::ptrdiff_t i = 0; i < first; ++i) {
            Clip(block[i]);
            total += block[i] - block[i - behind];
        }
        // Block index i is sample origin + i.
        const std::int64_t origin = slicer.position - first;
        std::ptrdiff_t oldSide = static_cast<std::ptrdiff_t>(slicer.oldSide - origin);
        const auto end = static_cast<std::ptrdiff_t>(count);
        // The samples of one level, up to its end: while high the signal is watched for a fall, while low
        // for a rise; the sign turns the one into the other.
        auto level = [&](std::ptrdiff_t i, auto sign) {
            constexpr float s = decltype(sign)::value ? 1.0f : -1.0f;
            for (; i < end; ++i) {
                Clip(block[i]);
                total += block[i] - block[i - behind];
                const float y = total;
                // Twice the middle and the swing: the halves cancel in every comparison.
                const float swingBefore = top - bottom;
                const float middleBefore = top + bottom;
                top = std::max(top * release, y);
                bottom = std::min(bottom * release, y);
                const float twice = y + y;
                extreme = s > 0 ? std::max(extreme, y) : std::min(extreme, y);
                oldSide = s * (twice - (extreme + held)) >= 0 ? i : oldSide;
                const bool crossed = s * (twice - (top + bottom)) < -(top - bottom) * kSliceShare;
                if (crossed || std::fabs(twice - middleBefore) > kOnsetRise * swingBefore) [[unlikely]] {
                    high = twice > top + bottom;
                    // A signal that starts at the level it was at begins where it is first heard.
                    const std::ptrdiff_t at = high == (s > 0) ? i : oldSide + 1;
                    last = std::max(origin + at, last + 1);
                    held = crossed ? extreme : -y;
                    extreme = y;
                    oldSide = i;
                    finder.OnTransition(last);
                    return i + 1;
                }
            }
            return i;
        };
        for (std::ptrdiff_t i = first; i < end;)
            i = high ? level(i, std::true_type{}) : level(i, std::false_type{});
        // The window's samples for the next block.
        std::copy(block + end - behind, block + end, clean.data());
        slicer.top = top;
        slicer.bottom = bottom;
        slicer.high = high;
        slicer.extreme = extreme;
        slicer.held = held;
        slicer.position = origin + end;
        slicer.lastTransition = last;
        slicer.oldSide = origin + oldSide;
        sum = total;
    }
};

LtcReader::LtcReader(std::unique_ptr<State> state) : mState(std::move(state)) {}
LtcReader::LtcReader(LtcReader&&) noexcept = default;
LtcReader& LtcReader::operator=(LtcReader&&) noexcept = default;
LtcReader::~LtcReader() = default;

Result<LtcReader> LtcReader::Make(const LtcReadSettings& settings) {
    if (Status status = ltc::CheckSampleRate(settings.sampleRate); !status)
        return status.error();
    if (settings.frameRate) {
        if (Status status = ltc::CheckLtcRate(*settings.frameRate); !status)
            return status.error();
    }
    auto state = std::make_unique<State>();
    state->settings = settings;
    state->slicer.release = static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * settings.sampleRate)));
    // An odd number of samples, so that the window is centred on one.
    const auto window = static_cast<std::size_t>(settings.sampleRate * kSmoothingSeconds);
    state->width = window % 2 == 1 ? window : std::max<std::size_t>(window, 2) - 1;
    state->clean.assign(2 * state->width + kBlock, 0.0f);
    return LtcReader(std::move(state));
}

void LtcReader::Push(std::span<const float> samples) {
    if (!mState->finished)
        mState->Push(samples);
}

Result<LtcRecording> LtcReader::Finish() {
    State& s = *mState;
    if (!s.finished) {
        s.Flush();
        s.finder.Close();
    }
    const std::int64_t sampleCount = s.slicer.position;
    s.finished = true;
    std::vector<RawFrame>& raws = s.finder.Frames();
    // A frame that began before the first sample or was cut by the last is kept within the samples read.
    for (RawFrame& raw : raws) {
        raw.start = std::clamp<std::int64_t>(raw.start, 0, sampleCount - 1);
        raw.end = std::clamp(raw.end, raw.start, sampleCount - 1);
    }
    std::sort(raws.begin(), raws.end(), [](const RawFrame& a, const RawFrame& b) { return a.start < b.start; });
    if (raws.empty())
        return ReadError(ErrorCode::kNoLtc, "no LTC found in " + std::to_string(sampleCount) + " samples");

    const FrameRate signalRate = FindRate(raws, s.settings.sampleRate);
    const FrameRate rate = s.settings.frameRate.value_or(signalRate);
    // Generators that keep the polarity-correction bit give every frame an even number of ones; where
    // nearly all frames have one, a frame with an odd number was misread.
    const auto even = std::count_if(raws.begin(), raws.end(), HasEvenParity);
    const bool parityKept = static_cast<double>(even) >= kParityKept * static_cast<double>(raws.size());
    std::vector<LtcFrame> frames;
    std::vector<ltc::MisreadFrame> misread;
    for (const RawFrame& raw : raws) {
        LTCFrame bits = FrameOf(raw);
        const LtcDirection direction = raw.reverse ? LtcDirection::kReverse : LtcDirection::kForward;
        std::optional<std::int64_t> label = ltc::LabelPosition(bits, rate);
        if (!label) {
            misread.push_back({raw.start, raw.end, direction});
            continue;
        }
        LtcFrame frame;
        frame.timecode = Timecode(*label, rate);
        frame.userBits = static_cast<std::uint32_t>(ltc_frame_get_user_bits(&bits));
        frame.dropFrameFlag = bits.dfbit;
        frame.colourFrameFlag = bits.col_frame;
        frame.firstSample = raw.start;
        frame.lastSample = raw.end;
        frame.direction = direction;
        frame.suspect = parityKept && !HasEvenParity(raw);
        frames.push_back(frame);
    }
    if (frames.empty()) {
        return ReadError(ErrorCode::kNoLtc, "no LTC found in " + std::to_string(sampleCount) +
                                                " samples (only frames with labels that do not exist at " +
                                                rate.ToString() + " fps)");
    }
    std::vector<LtcRun> runs = ltc::FindRuns(frames, misread, sampleCount, s.settings.sampleRate, rate);
    // Frames placed on their runs' samples keep the order of their samples.
    std::stable_sort(frames.begin(), frames.end(),
                     [](const LtcFrame& a, const LtcFrame& b) { return a.firstSample < b.firstSample; });
    const double speed = MeanSpeed(runs);
    LtcRecording recording =
        ltc::RecordingAccess::Make(s.settings.sampleRate, rate, sampleCount, std::move(frames), std::move(runs));
    // A rate given that the signal does not have: its runs play as far from speed 1 as the two rates are apart.
    const double atSignalRate = speed * FramesPerSecond(rate) / FramesPerSecond(signalRate);
    if (signalRate != rate && std::abs(atSignalRate - 1.0) < std::abs(speed - 1.0)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "the runs play at %.4f times the speed of %s fps LTC; the signal looks like %s fps LTC", speed,
                      rate.ToString().c_str(), signalRate.ToString().c_str());
        ltc::RecordingAccess::Warn(recording, LtcWarningCode::kRateUnlikeSignal, text);
    }
    return recording;
}

Result<LtcRecording> ReadLtc(std::span<const float> samples, const LtcReadSettings& settings) {
    Result<LtcReader> reader = LtcReader::Make(settings);
    if (!reader)
        return reader.error();
    reader.value().Push(samples);
    return reader.value().Finish();
}

} // namespace tavro::timecode
