#pragma once

// What a recording does to an LTC track, done to a buffer: level, polarity,
// noise, speed, dropouts, edits and reverse play; and the sounds a recorder
// takes before, between and under it: noise, hum and music, each seeded.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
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

// The signal with one bit of a frame misread: from the middle of the bit on, the signal's sign is turned,
// which adds a transition there (a 0 read as 1) or takes one away (a 1 read as 0) and leaves the rest.
// The frame begins at `frameStart` and is `frameLength` samples long, half bit j at j * length / 160.
inline std::vector<float> WithBitToggled(std::vector<float> samples, std::size_t frameStart, std::size_t frameLength,
                                         int bit) {
    const std::size_t middle = frameStart + (2 * static_cast<std::size_t>(bit) + 1) * frameLength / 160;
    for (std::size_t i = middle; i < samples.size(); ++i)
        samples[i] = -samples[i];
    return samples;
}

// The samples scaled to an RMS level.
inline std::vector<float> AtRms(std::vector<float> samples, double rmsDbfs) {
    double power = 0;
    for (float x : samples)
        power += double{x} * x;
    const double rms = std::sqrt(power / static_cast<double>(std::max<std::size_t>(samples.size(), 1)));
    const double gain = rms > 0 ? std::pow(10.0, rmsDbfs / 20.0) / rms : 0.0;
    for (float& x : samples)
        x = static_cast<float>(x * gain);
    return samples;
}

inline std::vector<float> WhiteNoise(std::size_t count, double rmsDbfs, unsigned seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::vector<float> samples(count);
    for (float& x : samples)
        x = noise(generator);
    return AtRms(std::move(samples), rmsDbfs);
}

// Noise falling 3 dB an octave, as room tone and tape hiss do: white noise through Paul Kellet's filter.
inline std::vector<float> PinkNoise(std::size_t count, double rmsDbfs, unsigned seed) {
    std::vector<float> samples = WhiteNoise(count, 0.0, seed);
    double b0 = 0, b1 = 0, b2 = 0;
    for (float& x : samples) {
        b0 = 0.99765 * b0 + x * 0.0990460;
        b1 = 0.96300 * b1 + x * 0.2965164;
        b2 = 0.57000 * b2 + x * 1.0526913;
        x = static_cast<float>(b0 + b1 + b2 + x * 0.1848);
    }
    return AtRms(std::move(samples), rmsDbfs);
}

// Mains hum: 50 or 60 Hz and its odd harmonics, at a seeded phase.
inline std::vector<float> Hum(std::size_t count, int sampleRate, double rmsDbfs, unsigned seed) {
    std::mt19937 generator(seed);
    const double mains = seed % 2 ? 50.0 : 60.0;
    const double phase = std::uniform_real_distribution<double>(0, 2 * std::numbers::pi)(generator);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double x = 0;
        for (int harmonic = 1; harmonic <= 7; harmonic += 2)
            x += std::sin(2 * std::numbers::pi * mains * harmonic * t + phase * harmonic) / harmonic;
        samples[i] = static_cast<float>(x);
    }
    return AtRms(std::move(samples), rmsDbfs);
}

// A stand-in for music: chords of a few partials, a new one every quarter to half second, each
// struck and decaying, with seeded pitches between 80 Hz and 2.5 kHz.
inline std::vector<float> Music(std::size_t count, int sampleRate, double rmsDbfs, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> pitch(std::log(80.0), std::log(2500.0));
    std::uniform_int_distribution<int> length(sampleRate / 4, sampleRate / 2);
    std::vector<float> samples(count, 0.0f);
    for (std::size_t start = 0; start < count;) {
        const auto notes = static_cast<std::size_t>(length(generator));
        double frequencies[4];
        for (double& f : frequencies)
            f = std::exp(pitch(generator));
        for (std::size_t i = 0; i < notes && start + i < count; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double envelope = std::min(1.0, t / 0.005) * std::exp(-3.0 * t);
            double x = 0;
            for (double f : frequencies)
                x += std::sin(2 * std::numbers::pi * f * t) + 0.3 * std::sin(4 * std::numbers::pi * f * t);
            samples[start + i] = static_cast<float>(envelope * x);
        }
        start += notes;
    }
    return AtRms(std::move(samples), rmsDbfs);
}

} // namespace tavro::timecode::testing
