// Writing LTC. Frame positions are int64 frame counts, sample positions int64
// sample counts; a range whose last position or its first sample would not
// fit in 64 bits is refused before anything is written. libltc encodes each
// frame in 8-bit steps at full scale; the level is applied when the steps
// become float samples, so that a quiet signal keeps its full shape.

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Timecode/Ltc.h"
#include "Timecode/private/LtcLabels.h"

namespace tavro::timecode {

namespace {

// Frames handed to the sink at a time: a fraction of a second of audio.
constexpr std::int64_t kFramesPerBlock = 8;
constexpr std::int64_t kLargestBuffer = std::int64_t{1} << 31;
constexpr double kQuietestLevel = -96.0;

struct EncoderDeleter {
    void operator()(LTCEncoder* encoder) const { ltc_encoder_free(encoder); }
};

Error WriteError(ErrorCode code, std::string message) { return Error{code, std::move(message), {}}; }

// The samples from `start` to the end of the range, checked to fit in 64 bits.
Result<std::int64_t> RangeLength(const Timecode& start, std::int64_t frameCount, const LtcWriteSettings& settings) {
    if (Status status = ltc::CheckSampleRate(settings.sampleRate); !status)
        return status.error();
    if (Status status = ltc::CheckLtcRate(settings.frameRate); !status)
        return status.error();
    if (start.Rate() != settings.frameRate) {
        return WriteError(ErrorCode::kBadFrameRate, "the start " + start.ToString() + " is at " +
                                                        start.Rate().ToString() + " fps, the LTC at " +
                                                        settings.frameRate.ToString() + " fps");
    }
    if (!(settings.levelDbfs >= kQuietestLevel && settings.levelDbfs <= 0.0)) {
        return WriteError(ErrorCode::kBadSettings,
                          "level " + std::to_string(settings.levelDbfs) + " dBFS is outside -96 to 0 dBFS");
    }
    if (frameCount < 0) {
        return WriteError(ErrorCode::kBadSettings, "frame count " + std::to_string(frameCount) + " is negative");
    }
    if (start.Frames() > std::numeric_limits<std::int64_t>::max() - frameCount) {
        return WriteError(ErrorCode::kOutOfRange, "the range from " + start.ToString() + " over " +
                                                      std::to_string(frameCount) + " frames ends beyond 64 bits");
    }
    Result<std::int64_t> first = start.FirstSample(settings.sampleRate);
    if (!first)
        return first.error();
    Result<std::int64_t> end = Timecode(start.Frames() + frameCount, start.Rate()).FirstSample(settings.sampleRate);
    if (!end)
        return end.error();
    return *end - *first;
}

Status Generate(const Timecode& start, std::int64_t frameCount, const LtcWriteSettings& settings,
                const std::function<Status(std::span<const float>)>& sink) {
    const FrameRate rate = settings.frameRate;
    const LTC_TV_STANDARD standard = ltc::StandardOf(rate);
    const double fps = static_cast<double>(rate.Numerator()) / static_cast<double>(rate.Denominator());
    const double samplesPerFrame = settings.sampleRate / fps;
    std::unique_ptr<LTCEncoder, EncoderDeleter> encoder(ltc_encoder_create(settings.sampleRate, fps, standard, 0));
    // A frame is stretched by up to one sample to begin on its first sample; the buffer has room for 10 % more.
    if (!encoder || ltc_encoder_set_buffersize(encoder.get(), settings.sampleRate, fps / 1.1) != 0) {
        throw std::bad_alloc();
    }
    ltc_encoder_set_volume(encoder.get(), 0.0);
    const float gain = static_cast<float>(std::pow(10.0, settings.levelDbfs / 20.0) / 127.0);

    LTCFrame frame;
    ltc_frame_reset(&frame);
    frame.dfbit = rate.IsDropFrame();
    frame.col_frame = settings.colourFrame;
    ltc_encoder_set_frame(encoder.get(), &frame);
    ltc_encoder_set_user_bits(encoder.get(), settings.userBits);
    ltc_encoder_get_frame(encoder.get(), &frame);

    // invariant: RangeLength has checked that every position and first sample below fits in 64 bits.
    const std::int64_t origin = *start.FirstSample(settings.sampleRate);
    std::int64_t frameStart = 0;
    std::vector<float> block;
    block.reserve(static_cast<std::size_t>(samplesPerFrame * 1.1 + 2) * kFramesPerBlock);
    for (std::int64_t k = 0; k < frameCount; ++k) {
        const std::int64_t position = start.Frames() + k;
        const std::int64_t frameEnd = *Timecode(position + 1, rate).FirstSample(settings.sampleRate) - origin;
        const std::int64_t length = frameEnd - frameStart;
        ltc::SetLabel(frame, position, rate);
        ltc_frame_set_parity(&frame, standard);
        ltc_encoder_set_frame(encoder.get(), &frame);
        const double speed = static_cast<double>(length) / samplesPerFrame;
        for (int byte = 0; byte < LTC_FRAME_BIT_COUNT / 8; ++byte)
            ltc_encoder_encode_byte(encoder.get(), byte, speed);
        ltcsnd_sample_t* steps = nullptr;
        const int produced = ltc_encoder_get_bufferptr(encoder.get(), &steps, 1);
        // libltc rounds each half-bit down and carries the rest, so a frame comes out within one sample of
        // its length; the last level is held or cut to make it exact.
        for (std::int64_t i = 0; i < length; ++i) {
            const int step = produced > 0 ? steps[std::min<std::int64_t>(i, produced - 1)] : 128;
            block.push_back(static_cast<float>(step - 128) * gain);
        }
        frameStart = frameEnd;
        if ((k + 1) % kFramesPerBlock == 0 || k + 1 == frameCount) {
            if (Status status = sink(block); !status)
                return status;
            block.clear();
        }
    }
    return {};
}

struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

Result<int> ContainerOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "wav")
        return SF_FORMAT_WAV;
    if (extension == "aif" || extension == "aiff")
        return SF_FORMAT_AIFF;
    if (extension == "flac")
        return SF_FORMAT_FLAC;
    if (extension == "caf")
        return SF_FORMAT_CAF;
    if (extension == "w64")
        return SF_FORMAT_W64;
    return WriteError(ErrorCode::kAudioFile, "'" + path +
                                                 "': the name ends in none of .wav, .aif, .aiff, .flac, "
                                                 ".caf, .w64, which say the file's format");
}

int SubtypeOf(LtcSampleType type) {
    switch (type) {
    case LtcSampleType::kPcm16:
        return SF_FORMAT_PCM_16;
    case LtcSampleType::kPcm24:
        return SF_FORMAT_PCM_24;
    case LtcSampleType::kPcm32:
        return SF_FORMAT_PCM_32;
    case LtcSampleType::kFloat32:
        return SF_FORMAT_FLOAT;
    case LtcSampleType::kFloat64:
        return SF_FORMAT_DOUBLE;
    }
    return 0;
}

} // namespace

Status GenerateLtc(const Timecode& start, std::int64_t frameCount, const LtcWriteSettings& settings,
                   const std::function<Status(std::span<const float>)>& sink) {
    if (Result<std::int64_t> length = RangeLength(start, frameCount, settings); !length)
        return length.error();
    return Generate(start, frameCount, settings, sink);
}

Result<std::vector<float>> GenerateLtc(const Timecode& start, std::int64_t frameCount,
                                       const LtcWriteSettings& settings) {
    Result<std::int64_t> length = RangeLength(start, frameCount, settings);
    if (!length)
        return length.error();
    if (*length > kLargestBuffer) {
        return WriteError(ErrorCode::kOutOfRange, std::to_string(frameCount) + " frames are " +
                                                      std::to_string(*length) +
                                                      " samples, more than a buffer holds; write them in blocks");
    }
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(*length));
    Status status = Generate(start, frameCount, settings, [&samples](std::span<const float> block) {
        samples.insert(samples.end(), block.begin(), block.end());
        return Status{};
    });
    if (!status)
        return status.error();
    return samples;
}

Status WriteLtcFile(const std::string& path, const Timecode& start, std::int64_t frameCount,
                    const LtcWriteSettings& settings, const LtcFileSettings& file) {
    Result<std::int64_t> length = RangeLength(start, frameCount, settings);
    if (!length)
        return length.error();
    Result<int> container = ContainerOf(path);
    if (!container)
        return container.error();
    SF_INFO info{};
    info.samplerate = settings.sampleRate;
    info.channels = 1;
    info.format = *container | SubtypeOf(file.sampleType);
    if (!sf_format_check(&info)) {
        return WriteError(ErrorCode::kAudioFile, "'" + path +
                                                     "': this format cannot hold the sample type asked "
                                                     "(FLAC holds 16 and 24-bit samples only)");
    }
    std::unique_ptr<SNDFILE, FileCloser> out(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!out)
        return WriteError(ErrorCode::kAudioFile, "cannot write '" + path + "': " + sf_strerror(nullptr));
    sf_command(out.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

    std::int64_t written = 0;
    Status status = Generate(start, frameCount, settings, [&](std::span<const float> block) -> Status {
        const auto count = static_cast<sf_count_t>(block.size());
        if (sf_writef_float(out.get(), block.data(), count) != count) {
            return WriteError(ErrorCode::kAudioFile, "cannot write '" + path + "': " + sf_strerror(out.get()));
        }
        written += count;
        if (file.progress)
            file.progress(written, *length);
        return {};
    });
    if (status && sf_close(out.release()) != 0) {
        status = WriteError(ErrorCode::kAudioFile, "cannot finish '" + path + "'");
    }
    if (!status) {
        out.reset();
        std::remove(path.c_str());
    }
    return status;
}

} // namespace tavro::timecode
