// Reading LTC. Sample positions are int64 counts from the first sample pushed;
// levels are floats. libltc decodes 8-bit samples by their transitions, so the
// samples are brought to full scale first by a peak follower: the biphase
// signal carries everything in the times of its transitions, and neither a
// quiet recording nor clipping by the gain changes them.

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <sndfile.h>

#include "Timecode/Ltc.h"
#include "Timecode/private/LtcLabels.h"
#include "Timecode/private/LtcRuns.h"

namespace tavro::timecode {

namespace {

// Samples converted and decoded at a time.
constexpr std::size_t kChunk = 4096;
// Decoded frames waiting to be collected: a chunk holds at most a few.
constexpr int kQueueLength = 32;
// Signals quieter than this are not raised to full scale, so that the noise floor of silence stays low.
constexpr float kQuietestPeak = 3e-4f; // -70 dBFS
// The peak follower falls by 1/e in this time: slower than the longest gap between transitions.
constexpr double kReleaseSeconds = 0.02;

struct DecoderDeleter {
    void operator()(LTCDecoder* decoder) const { ltc_decoder_free(decoder); }
};

// The share of frames with even parity above which a recording is taken to keep it.
constexpr double kParityKept = 0.9;

struct RawFrame {
    LTCFrame bits;
    std::int64_t start;
    std::int64_t end;
    bool reverse;
};

bool HasEvenParity(const LTCFrame& frame) {
    unsigned char bits = 0;
    for (std::size_t i = 0; i < sizeof(LTCFrame) && i < LTC_FRAME_BIT_COUNT / 8; ++i) {
        bits ^= reinterpret_cast<const unsigned char*>(&frame)[i];
    }
    return std::popcount(bits) % 2 == 0;
}

Error ReadError(ErrorCode code, std::string message) { return Error{code, std::move(message), {}}; }

std::int64_t Median(std::vector<std::int64_t> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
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
        std::optional<std::int64_t> label = ltc::LabelPosition(frames[i].bits, rate);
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
        dropFrameVotes += frame.bits.dfbit ? 1 : -1;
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

} // namespace

struct LtcReader::State {
    LtcReadSettings settings;
    std::unique_ptr<LTCDecoder, DecoderDeleter> decoder;
    std::vector<RawFrame> frames;
    // The latest samples as decoded, history[0] being sample historyStart: enough to look back over the
    // longest frame from the end of the chunk being decoded.
    std::vector<ltcsnd_sample_t> history;
    std::int64_t historyStart = 0;
    std::size_t historyKept = 0;
    std::int64_t position = 0;
    std::int64_t sampleCount = 0; // of the samples pushed, once finished
    float peak = 0.0f;
    float release = 0.0f;
    bool finished = false;

    // The first sample after the transition nearest `estimate` within `window` samples, or nothing.
    std::optional<std::int64_t> TransitionNear(std::int64_t estimate, std::int64_t window) const {
        const std::int64_t end = historyStart + static_cast<std::int64_t>(history.size());
        std::optional<std::int64_t> best;
        for (std::int64_t i = std::max(estimate - window, historyStart + 1); i <= estimate + window && i < end; ++i) {
            const bool before = history[static_cast<std::size_t>(i - 1 - historyStart)] >= 128;
            const bool after = history[static_cast<std::size_t>(i - historyStart)] >= 128;
            if (before != after && (!best || std::abs(i - estimate) < std::abs(*best - estimate)))
                best = i;
        }
        return best;
    }

    bool IsTransition(std::int64_t i) const {
        if (i <= historyStart || i >= historyStart + static_cast<std::int64_t>(history.size()))
            return false;
        return (history[static_cast<std::size_t>(i - 1 - historyStart)] >= 128) !=
               (history[static_cast<std::size_t>(i - historyStart)] >= 128);
    }

    bool TransitionWithin(double at, std::int64_t tolerance) const {
        const std::int64_t centre = std::llround(at);
        for (std::int64_t i = centre - tolerance; i <= centre + tolerance; ++i) {
            if (IsTransition(i))
                return true;
        }
        return false;
    }

    // The end of a frame played forward: the first transition from two samples before libltc's estimate
    // that follows the last two bits of the sync word, a 0 and a 1, so that transitions lie one and two
    // half bits before it (the 1's middle and start) and none three half bits before (the 0 has no
    // middle). Where a half bit is two or three samples this tells the frame's end from the 1's middle,
    // which the estimate may fall nearer to.
    std::optional<std::int64_t> ForwardEnd(std::int64_t estimate, std::int64_t window, double halfBit) const {
        const auto tolerance = std::max<std::int64_t>(1, static_cast<std::int64_t>(halfBit / 4));
        for (std::int64_t c = estimate - 2; c <= estimate + window; ++c) {
            if (IsTransition(c) && TransitionWithin(c - halfBit, tolerance) &&
                TransitionWithin(c - 2 * halfBit, tolerance) && !TransitionWithin(c - 3 * halfBit, tolerance)) {
                return c;
            }
        }
        return std::nullopt;
    }

    // libltc places a frame's end within a few samples and its start less closely; both ends are moved
    // to the transitions that bound the frame, which are its exact edges on a clean signal.
    void Collect() {
        LTCFrameExt decoded;
        while (ltc_decoder_read(decoder.get(), &decoded) > 0) {
            double length = 0;
            for (float tic : decoded.biphase_tics)
                length += tic;
            const std::int64_t window = std::clamp<std::int64_t>(static_cast<std::int64_t>(length / 320), 1, 8);
            std::optional<std::int64_t> edge =
                decoded.reverse ? std::nullopt : ForwardEnd(decoded.off_end + 1, window, length / 160);
            const std::int64_t end =
                edge ? *edge : TransitionNear(decoded.off_end + 1, window).value_or(decoded.off_end + 1);
            const std::int64_t estimate = end - static_cast<std::int64_t>(std::lround(length));
            std::int64_t start = 0;
            if (!frames.empty() && std::abs(frames.back().end + 1 - estimate) <= 4 * window) {
                start = frames.back().end + 1;
            } else {
                // Without a transition, a frame that would begin within reach of the first sample begins there.
                start = TransitionNear(estimate, window).value_or(estimate <= window ? 0 : estimate);
            }
            frames.push_back(RawFrame{decoded.ltc, start, std::max(end - 1, start), decoded.reverse != 0});
        }
    }

    // A frame is decoded at the transition that begins the next one, and a frame played in reverse once the
    // sync word of the next has passed. A recording that stops at the end of a frame gets both here: the
    // sync word as it sounds in reverse, at the bit length of the last frame, from the opposite level.
    std::vector<ltcsnd_sample_t> ClosingSignal() const {
        constexpr bool kReversedSyncWord[] = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
        const double bit = frames.empty() ? settings.sampleRate / 2000.0
                                          : static_cast<double>(frames.back().end - frames.back().start + 1) / 80.0;
        const auto half = std::max<std::size_t>(1, static_cast<std::size_t>(bit / 2));
        bool high = history.back() < 128;
        std::vector<ltcsnd_sample_t> tail;
        auto hold = [&](std::size_t count) { tail.insert(tail.end(), count, high ? 255 : 0); };
        for (bool one : kReversedSyncWord) {
            hold(half);
            if (one)
                high = !high;
            hold(half);
            high = !high;
        }
        hold(half);
        return tail;
    }

    void Decode(std::span<const ltcsnd_sample_t> steps) {
        history.insert(history.end(), steps.begin(), steps.end());
        ltc_decoder_write(decoder.get(), history.data() + (history.size() - steps.size()), steps.size(), position);
        position += static_cast<std::int64_t>(steps.size());
        Collect();
        if (history.size() > historyKept) {
            const std::size_t drop = history.size() - historyKept;
            history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(drop));
            historyStart += static_cast<std::int64_t>(drop);
        }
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
    const double fps = settings.frameRate ? static_cast<double>(settings.frameRate->Numerator()) /
                                                static_cast<double>(settings.frameRate->Denominator())
                                          : 27.0;
    state->decoder.reset(ltc_decoder_create(static_cast<int>(settings.sampleRate / fps), kQueueLength));
    if (!state->decoder)
        throw std::bad_alloc();
    // The chunk being decoded and three of the longest frames (23.976 fps, 10 % slow) before it.
    state->historyKept = kChunk + 3 * static_cast<std::size_t>(settings.sampleRate / 21);
    state->release = static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * settings.sampleRate)));
    return LtcReader(std::move(state));
}

void LtcReader::Push(std::span<const float> samples) {
    State& s = *mState;
    if (s.finished)
        return;
    ltcsnd_sample_t steps[kChunk];
    while (!samples.empty()) {
        const std::size_t count = std::min(samples.size(), kChunk);
        for (std::size_t i = 0; i < count; ++i) {
            float x = samples[i];
            if (!std::isfinite(x))
                x = 0.0f;
            x = std::clamp(x, -1.0f, 1.0f);
            s.peak = std::max(std::abs(x), s.peak * s.release);
            const float level = std::clamp(x / std::max(s.peak, kQuietestPeak), -1.0f, 1.0f);
            steps[i] = static_cast<ltcsnd_sample_t>(128.5f + 127.0f * level);
        }
        s.Decode(std::span<const ltcsnd_sample_t>(steps, count));
        samples = samples.subspan(count);
    }
}

Result<LtcRecording> LtcReader::Finish() {
    State& s = *mState;
    if (!s.finished)
        s.sampleCount = s.position;
    const std::int64_t sampleCount = s.sampleCount;
    if (!s.finished && !s.history.empty()) {
        s.Decode(s.ClosingSignal());
        std::erase_if(s.frames, [sampleCount](const RawFrame& frame) { return frame.start >= sampleCount; });
        for (RawFrame& frame : s.frames)
            frame.end = std::min(frame.end, sampleCount - 1);
    }
    s.finished = true;
    if (s.frames.empty()) {
        return ReadError(ErrorCode::kNoLtc, "no LTC found in " + std::to_string(sampleCount) + " samples");
    }
    LtcRecording recording;
    recording.mSampleRate = s.settings.sampleRate;
    recording.mSampleCount = sampleCount;
    recording.mRate = s.settings.frameRate ? *s.settings.frameRate : FindRate(s.frames, s.settings.sampleRate);
    // Generators that keep the polarity-correction bit give every frame an even number of ones; where
    // nearly all frames have one, a frame with an odd number was misread and is left out.
    const auto even = std::count_if(s.frames.begin(), s.frames.end(),
                                    [](const RawFrame& frame) { return HasEvenParity(frame.bits); });
    const bool parityKept = static_cast<double>(even) >= kParityKept * static_cast<double>(s.frames.size());
    for (const RawFrame& raw : s.frames) {
        if (parityKept && !HasEvenParity(raw.bits))
            continue;
        std::optional<std::int64_t> label = ltc::LabelPosition(raw.bits, recording.mRate);
        if (!label)
            continue;
        LtcFrame frame;
        frame.timecode = Timecode(*label, recording.mRate);
        LTCFrame bits = raw.bits;
        frame.userBits = static_cast<std::uint32_t>(ltc_frame_get_user_bits(&bits));
        frame.dropFrameFlag = raw.bits.dfbit;
        frame.colourFrameFlag = raw.bits.col_frame;
        frame.firstSample = std::max<std::int64_t>(raw.start, 0);
        frame.lastSample = std::max(raw.end, frame.firstSample);
        frame.direction = raw.reverse ? LtcDirection::kReverse : LtcDirection::kForward;
        recording.mFrames.push_back(frame);
    }
    if (recording.mFrames.empty()) {
        return ReadError(ErrorCode::kNoLtc, "no LTC found in " + std::to_string(sampleCount) +
                                                " samples (only frames with labels that do not exist at " +
                                                recording.mRate.ToString() + " fps)");
    }
    std::sort(recording.mFrames.begin(), recording.mFrames.end(),
              [](const LtcFrame& a, const LtcFrame& b) { return a.firstSample < b.firstSample; });
    recording.mRuns = ltc::FindRuns(recording.mFrames, recording.mSampleRate, recording.mRate);
    return recording;
}

Result<LtcRecording> ReadLtc(std::span<const float> samples, const LtcReadSettings& settings) {
    Result<LtcReader> reader = LtcReader::Make(settings);
    if (!reader)
        return reader.error();
    reader.value().Push(samples);
    return reader.value().Finish();
}

namespace {

struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

Result<LtcRecording> ReadLtcFile(const std::string& path, const LtcReadSettings& settings) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, FileCloser> in(sf_open(path.c_str(), SFM_READ, &info));
    if (!in)
        return ReadError(ErrorCode::kAudioFile, "cannot read '" + path + "': " + sf_strerror(nullptr));
    if (settings.channel < 0 || settings.channel >= info.channels) {
        return ReadError(ErrorCode::kBadSettings, "'" + path + "' has " + std::to_string(info.channels) +
                                                      (info.channels == 1 ? " channel" : " channels") +
                                                      ", no channel " + std::to_string(settings.channel));
    }
    LtcReadSettings fileSettings = settings;
    fileSettings.sampleRate = info.samplerate;
    Result<LtcReader> reader = LtcReader::Make(fileSettings);
    if (!reader)
        return Error{reader.error().code, "'" + path + "': " + reader.error().message, path};
    const std::size_t channels = static_cast<std::size_t>(info.channels);
    std::vector<float> interleaved(kChunk * channels);
    std::vector<float> channel(kChunk);
    for (;;) {
        const sf_count_t got = sf_readf_float(in.get(), interleaved.data(), static_cast<sf_count_t>(kChunk));
        if (got <= 0)
            break;
        for (sf_count_t i = 0; i < got; ++i) {
            channel[static_cast<std::size_t>(i)] =
                interleaved[static_cast<std::size_t>(i) * channels + static_cast<std::size_t>(settings.channel)];
        }
        reader.value().Push(std::span<const float>(channel.data(), static_cast<std::size_t>(got)));
    }
    if (sf_error(in.get()) != SF_ERR_NO_ERROR) {
        return ReadError(ErrorCode::kAudioFile, "cannot read '" + path + "': " + sf_strerror(in.get()));
    }
    Result<LtcRecording> recording = reader.value().Finish();
    if (!recording)
        return Error{recording.error().code, "'" + path + "': " + recording.error().message, path};
    return recording;
}

} // namespace tavro::timecode
