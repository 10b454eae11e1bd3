// Frame-rate texts and ratios. Besides the sanitizers' verdict: every rate
// keeps its invariants, its text reads back to it, and errors carry the
// input and a printable message.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Timecode/FrameRate.h"
#include "TimecodeFuzzChecks.h"

using namespace tavro::timecode;

namespace {

void RequireGoodRate(const FrameRate& rate, std::string_view text) {
    Require(rate.Nominal() >= 1 && rate.Nominal() <= FrameRate::kLargestNominal, "the nominal rate is in range", text);
    Require(!rate.IsDropFrame() || (rate.IsFractional() && rate.Nominal() % 30 == 0),
            "drop-frame only at multiples of 29.97", text);
    const Result<FrameRate> back = FrameRate::Parse(rate.ToString());
    Require(back.ok() && *back == rate, "a rate's text reads back to it", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 17 && data[0] == 0xFF) {
        std::int64_t numerator, denominator;
        std::memcpy(&numerator, data + 1, 8);
        std::memcpy(&denominator, data + 9, 8);
        const bool dropFrame = size > 17 && (data[17] & 1);
        const std::string what = std::to_string(numerator) + "/" + std::to_string(denominator);
        const Result<FrameRate> rate = FrameRate::FromRatio(numerator, denominator, dropFrame);
        if (!rate) {
            RequireGoodMessage(rate.error(), what);
            return 0;
        }
        RequireGoodRate(*rate, what);
        // The same rate as the ratio: n × D == N × d in 128 bits.
        Require(static_cast<__int128>(numerator) * rate->Denominator() ==
                    static_cast<__int128>(rate->Numerator()) * denominator,
                "a ratio keeps its value", what);
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Result<FrameRate> rate = FrameRate::Parse(text);
    if (!rate) {
        RequireGoodMessage(rate.error(), text);
        Require(rate.error().text == text, "an error keeps the input", text);
        return 0;
    }
    RequireGoodRate(*rate, text);
    return 0;
}
