#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace bench {

inline constexpr int kSampleRate = 48000;
inline constexpr int kFrameRate = 30;
inline constexpr double kTempo = 120.0;

// Positions spread over one day at 48 kHz, the same in every case so that
// Tavro, its peer, the naive writer and the floor see identical inputs. The
// comparison script writes the batch file from the same formula.
constexpr std::int64_t Position(std::uint64_t inIndex) {
    return static_cast<std::int64_t>(inIndex * 2654435761u % (std::uint64_t{24} * 3600 * kSampleRate));
}

// Per-call benchmarks cycle through this many positions, few enough to stay
// in the first-level cache; a power of two, so that the cycle is a mask.
inline constexpr std::size_t kPositionCount = 1024;

inline const std::array<std::int64_t, kPositionCount>& Positions() {
    static const auto sPositions = [] {
        std::array<std::int64_t, kPositionCount> positions{};
        for (std::size_t i = 0; i < kPositionCount; ++i)
            positions[i] = Position(i);
        return positions;
    }();
    return sPositions;
}

} // namespace bench
