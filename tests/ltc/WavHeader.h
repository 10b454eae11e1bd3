#pragma once

// A WAV file as bytes, for headers that no writer makes: a sample rate LTC is
// not read at, or a length the file does not have.

#include <cstdint>
#include <string>

namespace tavro::timecode::testing {

// 16-bit mono at `sampleRate`, with `dataBytes` of silence.
inline std::string WavBytes(std::uint32_t sampleRate, std::uint32_t dataBytes = 200) {
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(sampleRate, 4) +
           le(sampleRate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) + std::string(dataBytes, '\0');
}

} // namespace tavro::timecode::testing
