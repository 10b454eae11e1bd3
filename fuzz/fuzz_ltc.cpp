// Arbitrary audio to the LTC reader and arbitrary settings to the writer. The
// first byte chooses. Besides the sanitizers' verdict it checks that what
// comes back is consistent: frames in order within the samples read, the same
// answers pushed in pieces as in one buffer, runs of two frames or more that
// hold every frame not suspect, a map that answers inside each run, and a
// written signal of the promised length within [-1, 1].
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "FuzzBytes.h"
#include "Timecode/Ltc.h"

using namespace tavro::timecode;

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

const int kSampleRates[] = {8000, 22050, 44100, 48000, 96000};

// Takes two bytes whether or not they make a rate. A nominal of 0 becomes 30, and a combination
// that Whole refuses falls back to the default FrameRate.
FrameRate AnyRate(FuzzBytes& in) {
    const auto nominal = in.Take<std::uint8_t>();
    const auto flags = in.Take<std::uint8_t>();
    Result<FrameRate> rate = FrameRate::Whole(nominal == 0 ? 30 : nominal, flags & 1, flags & 2);
    return rate ? *rate : FrameRate();
}

void Read(FuzzBytes& in) {
    LtcReadSettings settings;
    settings.sampleRate = kSampleRates[in.Take<std::uint8_t>() % 5];
    if (in.Take<std::uint8_t>() & 1)
        settings.frameRate = AnyRate(in);
    const bool floats = in.Take<std::uint8_t>() & 1;
    // Between 1 and 5000 samples; the added 1 keeps the push loop moving. 65535 gives 535 + 1 =
    // 536.
    const std::size_t block = 1 + in.Take<std::uint16_t>() % 5000;
    std::vector<float> samples;
    // Each pass takes two or four bytes, so the loop ends and a single byte left over is dropped.
    // In float mode a tail of two or three bytes still gives one 16-bit sample.
    while (in.Left() >= 2) {
        if (floats && in.Left() >= 4) {
            samples.push_back(in.Take<float>());
        } else {
            samples.push_back(static_cast<float>(in.Take<std::int16_t>()) / 32768.0f);
        }
    }
    Result<LtcReader> reader = LtcReader::Make(settings);
    if (!reader)
        return;
    for (std::size_t i = 0; i < samples.size(); i += block) {
        // The last piece may be shorter: 12 samples in blocks of 5 go in as 5, 5 and 2.
        reader.value().Push(std::span<const float>(samples).subspan(i, std::min(block, samples.size() - i)));
    }
    Result<LtcRecording> recording = reader.value().Finish();
    Result<LtcRecording> whole = ReadLtc(samples, settings);
    Check(recording.ok() == whole.ok());
    if (!recording) {
        // Once Make has accepted the settings, finding no LTC is the one error allowed, and both
        // ways of reading must report it.
        Check(recording.error().code == ErrorCode::kNoLtc && whole.error().code == ErrorCode::kNoLtc);
        return;
    }
    // Equal sizes are required first, because the loops below use one index for both recordings.
    Check(recording->Frames().size() == whole->Frames().size() && recording->Runs().size() == whole->Runs().size());
    const auto count = static_cast<std::int64_t>(samples.size());
    std::int64_t previous = 0;
    std::int64_t trusted = 0;
    for (std::size_t i = 0; i < recording->Frames().size(); ++i) {
        const LtcFrame& frame = recording->Frames()[i];
        const LtcFrame& same = whole->Frames()[i];
        Check(frame.timecode == same.timecode && frame.firstSample == same.firstSample &&
              frame.lastSample == same.lastSample && frame.suspect == same.suspect);
        // previous holds the start of the frame before, not its end, so frames may overlap but
        // their starts may not go backwards.
        Check(frame.firstSample >= previous && frame.firstSample <= frame.lastSample && frame.lastSample < count);
        Check(frame.timecode.Rate() == recording->Rate());
        previous = frame.firstSample;
        if (!frame.suspect) {
            ++trusted;
            Check(recording->TimecodeAt((frame.firstSample + frame.lastSample) / 2).ok());
        }
    }
    std::int64_t labels = 0;
    for (std::size_t i = 0; i < recording->Runs().size(); ++i) {
        const LtcRun& run = recording->Runs()[i];
        Check(run.firstSample == whole->Runs()[i].firstSample && run.speed == whole->Runs()[i].speed);
        labels += run.frameCount;
        // Speed may be negative but not zero.
        Check(run.frameCount >= 2 && run.firstSample <= run.lastSample && std::isfinite(run.speed) && run.speed != 0);
        Check(recording->TimecodeAt(run.firstSample).ok());
        Check(recording->SampleOf(run.firstTimecode).ok());
    }
    // Runs may also count suspect frames, hence no equality: of 10 frames with 2 suspect, the runs
    // must count at least 8.
    Check(labels >= trusted);
}

void Write(FuzzBytes& in) {
    LtcWriteSettings settings;
    settings.sampleRate = in.Take<std::int32_t>();
    settings.frameRate = AnyRate(in);
    settings.levelDbfs = in.Take<double>();
    settings.userBits = in.Take<std::uint32_t>();
    settings.colourFrame = in.Take<std::uint8_t>() & 1;
    const Timecode start(in.Take<std::int64_t>(), in.Take<std::uint8_t>() & 1 ? AnyRate(in) : settings.frameRate);
    // A few frames at most, so that every input runs quickly.
    const std::int64_t frames = in.Take<std::int8_t>() % 8;
    // Only rates above the limit are folded, 96001 to 1 and 192000 to 0; zero and negative rates
    // reach GenerateLtc as they are.
    if (settings.sampleRate > 96000)
        settings.sampleRate %= 96000;
    Result<std::vector<float>> samples = GenerateLtc(start, frames, settings);
    if (!samples)
        return;
    // Measured between two frame starts, since a frame need not be a whole number of samples:
    // 29.97 at 48000 Hz gives 1601.6.
    const std::int64_t length = *Timecode(start.Frames() + frames, start.Rate()).FirstSample(settings.sampleRate) -
                                *start.FirstSample(settings.sampleRate);
    Check(static_cast<std::int64_t>(samples->size()) == length);
    for (float x : *samples)
        Check(std::abs(x) <= 1.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes in(data, size);
    if (in.Take<std::uint8_t>() & 1) {
        Write(in);
    } else {
        Read(in);
    }
    return 0;
}
