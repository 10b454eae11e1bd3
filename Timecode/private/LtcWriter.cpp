// Writing LTC. Frame positions are int64 frame counts, sample positions int64
// sample counts; a range whose last position or its first sample would not
// fit in 64 bits is refused before anything is written. Within a frame, half
// bit j begins at sample j * length / 160 (int: a frame is at most 32032
// samples, 768 kHz at 23.976 fps, so the product stays below 2^23), which places the frame's last transition on the
// first sample of the next frame exactly. libltc lays out the 80 bits of a frame (its LTCFrame and parity); the biphase
// signal is drawn here, each transition a raised-cosine step centred half a sample before the first sample of the new
// level, so that a half bit always begins on its sample.

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Timecode/Ltc.h"
#include "Timecode/private/LtcLabels.h"
#include "Timecode/private/LtcOutputFile.h"

namespace tavro::timecode {

namespace {

// Frames handed to the sink at a time: a fraction of a second of audio.
constexpr std::int64_t kFramesPerBlock = 8;
constexpr std::int64_t kLargestBuffer = std::int64_t{1} << 31;
constexpr double kQuietestLevel = -96.0;
constexpr int kHalfBits = 2 * LTC_FRAME_BIT_COUNT;
// The standard's rise time from 10 % to 90 % of a transition; a raised-cosine step rises from 10 %
// to 90 % in 0.59 of its width.
constexpr double kRiseSeconds = 25e-6;
constexpr double kRiseShareOfStep = 0.5903;
constexpr std::int64_t kProgressStep = 65536;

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

// The biphase signal of consecutive frames at one level.
class BiphaseWriter {
public:
    BiphaseWriter(int sampleRate, double levelDbfs) : mLevel(static_cast<float>(std::pow(10.0, levelDbfs / 20.0))) {
        // An even width, so that the step is centred between two samples; none below two samples.
        const auto halfWidth = std::lround(sampleRate * kRiseSeconds / kRiseShareOfStep / 2);
        for (long m = 0; m < 2 * halfWidth; ++m) {
            mStep.push_back(static_cast<float>(
                -std::cos(std::numbers::pi * (static_cast<double>(m) + 0.5) / static_cast<double>(2 * halfWidth))));
        }
    }

    // Appends a frame of `length` samples; `more` says whether another frame follows, which begins with a
    // transition on the sample after this frame's last.
    void Append(const unsigned char (&bits)[LTC_FRAME_BIT_COUNT / 8], int length, bool more, std::vector<float>& out) {
        const std::size_t origin = out.size();
        out.resize(origin + static_cast<std::size_t>(length));
        float* const frame = out.data() + origin;
        const auto halfBitStart = [length](int j) { return j * length / kHalfBits; };
        for (int j = 0; j < kHalfBits; ++j) {
            const int bit = j / 2;
            // Every bit begins with a transition; a one has another in its middle.
            const bool transition = j % 2 == 0 || ((bits[bit / 8] >> (bit % 8)) & 1);
            if (transition)
                mHigh = !mHigh;
            std::fill(frame + halfBitStart(j), frame + halfBitStart(j + 1), mHigh ? mLevel : -mLevel);
            if (transition)
                DrawStep(frame, length, halfBitStart(j));
        }
        if (more)
            DrawStep(frame, length, length, !mHigh);
    }

private:
    // The step into the current level (or into `high`) whose first sample at the new level is `at`,
    // drawn over the samples of this frame.
    void DrawStep(float* frame, int length, int at) { DrawStep(frame, length, at, mHigh); }
    void DrawStep(float* frame, int length, int at, bool high) {
        const int width = static_cast<int>(mStep.size());
        const float level = high ? mLevel : -mLevel;
        for (int m = 0; m < width; ++m) {
            const int n = at - width / 2 + m;
            if (n >= 0 && n < length)
                frame[n] = level * mStep[static_cast<std::size_t>(m)];
        }
    }

    float mLevel;
    std::vector<float> mStep; // from -1 to 1
    bool mHigh = false;       // the level of the half bit written last
};

Status Generate(const Timecode& start, std::int64_t frameCount, const LtcWriteSettings& settings,
                const std::function<Status(std::span<const float>)>& sink) {
    const FrameRate rate = settings.frameRate;
    const LTC_TV_STANDARD standard = ltc::StandardOf(rate);
    LTCFrame frame;
    ltc_frame_reset(&frame);
    frame.dfbit = rate.IsDropFrame();
    frame.col_frame = settings.colourFrame;
    const std::uint32_t user = settings.userBits;
    frame.user1 = user & 0xF;
    frame.user2 = (user >> 4) & 0xF;
    frame.user3 = (user >> 8) & 0xF;
    frame.user4 = (user >> 12) & 0xF;
    frame.user5 = (user >> 16) & 0xF;
    frame.user6 = (user >> 20) & 0xF;
    frame.user7 = (user >> 24) & 0xF;
    frame.user8 = (user >> 28) & 0xF;

    BiphaseWriter writer(settings.sampleRate, settings.levelDbfs);
    // invariant: RangeLength has checked that every position and first sample below fits in 64 bits.
    const std::int64_t origin = *start.FirstSample(settings.sampleRate);
    std::int64_t frameStart = 0;
    std::vector<float> block;
    block.reserve(static_cast<std::size_t>(settings.sampleRate / 20) * kFramesPerBlock);
    for (std::int64_t k = 0; k < frameCount; ++k) {
        const std::int64_t position = start.Frames() + k;
        const std::int64_t frameEnd = *Timecode(position + 1, rate).FirstSample(settings.sampleRate) - origin;
        ltc::SetLabel(frame, position, rate);
        // The parity covers the label, so it is set last.
        ltc_frame_set_parity(&frame, standard);
        unsigned char bits[LTC_FRAME_BIT_COUNT / 8];
        std::memcpy(bits, &frame, sizeof bits);
        writer.Append(bits, static_cast<int>(frameEnd - frameStart), k + 1 < frameCount, block);
        frameStart = frameEnd;
        if ((k + 1) % kFramesPerBlock == 0 || k + 1 == frameCount) {
            if (Status status = sink(block); !status)
                return status;
            block.clear();
        }
    }
    return {};
}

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
    return Error{
        ErrorCode::kBadSettings,
        "'" + path + "': the name ends in none of .wav, .aif, .aiff, .flac, .caf, .w64, which say the file's format",
        path};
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

// libsndfile writes through these, so that the errno of a failed write is kept rather than only its text.
struct Descriptor {
    int fd;
    int error = 0;
};

sf_count_t DescriptorLength(void* user) {
    struct stat status {};
    return ::fstat(static_cast<Descriptor*>(user)->fd, &status) == 0 ? status.st_size : -1;
}

sf_count_t DescriptorSeek(sf_count_t offset, int whence, void* user) {
    return ::lseek(static_cast<Descriptor*>(user)->fd, offset, whence);
}

sf_count_t DescriptorTell(void* user) { return ::lseek(static_cast<Descriptor*>(user)->fd, 0, SEEK_CUR); }

sf_count_t DescriptorRead(void* data, sf_count_t count, void* user) {
    auto& descriptor = *static_cast<Descriptor*>(user);
    sf_count_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::read(descriptor.fd, static_cast<char*>(data) + done, static_cast<std::size_t>(count - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                descriptor.error = errno;
            break;
        }
        done += got;
    }
    return done;
}

sf_count_t DescriptorWrite(const void* data, sf_count_t count, void* user) {
    auto& descriptor = *static_cast<Descriptor*>(user);
    sf_count_t done = 0;
    while (done < count && descriptor.error == 0) {
        const ssize_t put =
            ::write(descriptor.fd, static_cast<const char*>(data) + done, static_cast<std::size_t>(count - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            descriptor.error = errno;
        else
            done += put;
    }
    return done;
}

struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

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
        return Error{
            ErrorCode::kBadSettings,
            "'" + path + "': this format cannot hold the sample type asked (FLAC holds 16 and 24-bit samples only)",
            path};
    }
    Result<ltc::ReplacingFile> out = ltc::ReplacingFile::Create(path, file.overwrite);
    if (!out)
        return out.error();
    const Error cancelled{ErrorCode::kCancelled, "the writing of '" + path + "' was cancelled", path};

    Descriptor descriptor{out->Descriptor()};
    SF_VIRTUAL_IO io{DescriptorLength, DescriptorSeek, DescriptorRead, DescriptorWrite, DescriptorTell};
    std::unique_ptr<SNDFILE, FileCloser> sound(sf_open_virtual(&io, SFM_WRITE, &info, &descriptor));
    auto failure = [&](SNDFILE* handle) {
        return descriptor.error != 0
                   ? out->SystemError("write", descriptor.error)
                   : Error{ErrorCode::kAudioFile, "cannot write '" + path + "': " + sf_strerror(handle), path};
    };
    if (!sound)
        return failure(nullptr);
    sf_command(sound.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

    std::int64_t written = 0;
    std::int64_t nextReport = kProgressStep;
    Status status = Generate(start, frameCount, settings, [&](std::span<const float> block) -> Status {
        const auto count = static_cast<sf_count_t>(block.size());
        if (sf_writef_float(sound.get(), block.data(), count) != count)
            return failure(sound.get());
        written += count;
        if (file.progress && written >= nextReport) {
            nextReport = written + kProgressStep;
            if (!file.progress(written, *length))
                return cancelled;
        }
        return {};
    });
    if (!status)
        return status;
    if (sf_close(sound.release()) != 0 || descriptor.error != 0)
        return failure(nullptr);
    if (Status flushed = out.value().Flush(); !flushed)
        return flushed;
    if (file.progress && !file.progress(*length, *length))
        return cancelled;
    return out.value().Commit();
}

} // namespace tavro::timecode
