// The general interface's strict and lenient readers on any text, in every
// display with fuzzed settings. Besides the sanitizers' verdict: errors carry
// the input and a printable message; an accepted text gives a position whose
// own text reads back strictly to a position showing that same text.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzBytes.h"
#include "Timecode/Display.h"
#include "Timecode/Timecode.h"
#include "TimecodeFuzzChecks.h"

using namespace tavro::timecode;

namespace {

// An error keeps the refused input: the whole text, or for an expression
// the term that was refused.
void RequireGoodError(const Error& error, std::string_view text, bool whole = true) {
    RequireGoodMessage(error, text);
    Require(whole ? error.text == text : text.find(error.text) != std::string_view::npos, "an error keeps the input",
            text);
}

// Where Display.h promises the read-back law: sample rates of 8 kHz and more,
// frame rates up to 120, seconds with no more decimals than the sample rate
// resolves, positions within 2^50 of 0.
bool WithinTheLawsBounds(const DisplaySettings& settings, std::int64_t position) {
    std::int64_t resolution = 1;
    for (int i = 0; i < settings.decimals; ++i)
        resolution *= 10;
    constexpr std::int64_t kLargest = std::int64_t{1} << 50;
    return settings.sampleRate >= 8000 && settings.frameRate.Nominal() <= 120 &&
           (settings.display != Display::kSeconds || resolution <= settings.sampleRate) && position <= kLargest &&
           position >= -kLargest;
}

constexpr int kSampleRates[] = {1, 7, 8000, 11025, 44100, 48000, 96000, 384000, 2147483647};
constexpr const char* kFrameRates[] = {"1",       "23.976", "24",       "25",  "29.97",   "29.97df",      "30",
                                       "59.94df", "60",     "119.88df", "120", "1000000", "90000/1001df", "7"};
constexpr int kTicks[] = {-1, 1, 100, 960};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes input(data, size);
    const auto displayIndex = input.Take<std::uint8_t>();
    const auto rates = input.Take<std::uint8_t>();
    const auto flags = input.Take<std::uint8_t>();
    const std::string_view text = input.RestAsText();

    const auto displays = AllDisplays();
    DisplaySettings settings;
    settings.display = displays[displayIndex % displays.size()].display;
    settings.sampleRate = kSampleRates[(rates & 0x0F) % std::size(kSampleRates)];
    settings.frameRate = *FrameRate::Parse(kFrameRates[(rates >> 4) % std::size(kFrameRates)]);
    settings.duration = flags & 1;
    settings.wrap24Hours = flags & 2;
    settings.decimals = (flags >> 2) % 10;
    settings.meter.ticksPerBeat = kTicks[(flags >> 6) % std::size(kTicks)];
    settings.meter.beatsPerBar = 1 + (flags >> 4) % 7;
    const Result<DisplayFormat> format = DisplayFormat::Make(settings);
    if (!format) {
        Require(format.error().code == ErrorCode::kNoDropFrameAtRate || format.error().code == ErrorCode::kBadSettings,
                "only drop-frame and layout rules refuse these settings", text);
        return 0;
    }

    const Result<std::int64_t> lenient = format->Parse(text, Reading::kLenient);
    Require(lenient.ok() || lenient.error().code == ErrorCode::kEmptyText,
            "lenient reading refuses nothing but empty and blank text", text);
    const Result<std::int64_t> read = format->Parse(text);
    if (!read) {
        RequireGoodError(read.error(), text);
    } else {
        const Result<std::string> shown = format->Format(*read);
        if (shown) {
            const Result<std::int64_t> again = format->Parse(*shown);
            Require(again.ok(), "the display's own text reads strictly", *shown);
            if (WithinTheLawsBounds(settings, *read))
                Require(*format->Format(*again) == *shown, "the display's own text reads back to itself", *shown);
        }
    }

    const Result<Timecode> timecode = Timecode::Parse(text, settings.frameRate);
    if (!timecode) {
        RequireGoodError(timecode.error(), text);
    } else {
        const Result<Timecode> back = Timecode::Parse(timecode->ToString(), settings.frameRate);
        Require(back.ok() && back->Identical(*timecode), "a timecode's text reads back to it", text);
    }
    const Result<Timecode> sum = Evaluate(text, settings.frameRate);
    if (!sum)
        RequireGoodError(sum.error(), text, false);
    return 0;
}
