#pragma once

// What a recording does to an LTC track, done to a buffer: level, polarity,
// noise, speed, dropouts, edits and reverse play.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "Timecode/Ltc.h"

namespace tavro::timecode::testing {

inline FrameRate Rate(const char* text) { return FrameRate::Parse(text).value(); }

inline Timecode At(const char* text, FrameRate rate) { return Timecode::Parse(text, rate).value(); }

inline LtcReadSettings ReadAt(int sampleRate, std::optional<FrameRate> rate = std::nullopt) {
    LtcReadSettings settings;
    settings.sampleRate = sampleRate;
    settings.frameRate = rate;
    return settings;
}

inline LtcWriteSettings WriteAt(int sampleRate, FrameRate rate) {
    LtcWriteSettings settings;
    settings.sampleRate = sampleRate;
    settings.frameRate = rate;
    return settings;
}

inline std::vector<float> Ltc(const Timecode& start, std::int64_t frames, int sampleRate, double levelDbfs = -6.0) {
    LtcWriteSettings settings;
    settings.sampleRate = sampleRate;
    settings.frameRate = start.Rate();
    settings.levelDbfs = levelDbfs;
    return GenerateLtc(start, frames, settings).value();
}

inline std::vector<float> Inverted(std::vector<float> samples) {
    for (float& x : samples)
        x = -x;
    return samples;
}

// White noise at `snrDb` below the signal's power.
inline std::vector<float> WithNoise(std::vector<float> samples, double snrDb, unsigned seed = 1) {
    double power = 0;
    for (float x : samples)
        power += double{x} * x;
    power /= static_cast<double>(samples.size());
    std::mt19937 generator(seed);
    std::normal_distribution<double> noise(0.0, std::sqrt(power / std::pow(10.0, snrDb / 10.0)));
    for (float& x : samples)
        x = static_cast<float>(x + noise(generator));
    return samples;
}

// Played `speed` times as fast: linear interpolation at every `speed`-th position.
inline std::vector<float> AtSpeed(const std::vector<float>& samples, double speed) {
    std::vector<float> out;
    for (double t = 0; t + 1 < static_cast<double>(samples.size()); t += speed) {
        const auto i = static_cast<std::size_t>(t);
        const double f = t - static_cast<double>(i);
        out.push_back(static_cast<float>(samples[i] * (1 - f) + samples[i + 1] * f));
    }
    return out;
}

inline std::vector<float> WithSilence(std::vector<float> samples, std::size_t from, std::size_t count) {
    std::fill(samples.begin() + static_cast<std::ptrdiff_t>(from),
              samples.begin() + static_cast<std::ptrdiff_t>(std::min(from + count, samples.size())), 0.0f);
    return samples;
}

inline std::vector<float> Joined(std::vector<float> first, const std::vector<float>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline std::vector<float> Reversed(std::vector<float> samples) {
    std::reverse(samples.begin(), samples.end());
    return samples;
}

} // namespace tavro::timecode::testing
