#pragma once

// libltc's own decoder, the independent reader that the tests hold Tavro's
// writer and reader to: the frames it finds in float samples, as a program
// using libltc alone would read them.

#include <ltc.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tavro::timecode::testing {

inline std::vector<LTCFrameExt> LibltcFrames(const std::vector<float>& samples, int sampleRate, double fps) {
    LTCDecoder* decoder = ltc_decoder_create(static_cast<int>(sampleRate / fps), 32);
    std::vector<LTCFrameExt> frames;
    std::vector<float> block;
    for (std::size_t i = 0; i < samples.size(); i += 1024) {
        // libltc's float interface takes a pointer to mutable samples.
        block.assign(samples.begin() + static_cast<std::ptrdiff_t>(i),
                     samples.begin() + static_cast<std::ptrdiff_t>(std::min(i + 1024, samples.size())));
        ltc_decoder_write_float(decoder, block.data(), block.size(), static_cast<ltc_off_t>(i));
        LTCFrameExt frame;
        while (ltc_decoder_read(decoder, &frame) > 0)
            frames.push_back(frame);
    }
    ltc_decoder_free(decoder);
    return frames;
}

} // namespace tavro::timecode::testing
