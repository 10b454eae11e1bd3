// Reading LTC from audio files and streams through libsndfile. Sample counts
// are int64 (sf_count_t); a file's header gives its length in 32 or 64-bit
// fields, read here only to warn of a file that ends before its header says.

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Timecode/Ltc.h"
#include "Timecode/private/LtcLabels.h"
#include "Timecode/private/LtcRuns.h"

namespace tavro::timecode {

namespace {

// Decodes LTC from one channel of an audio file or stream. Both public readers end in
// ReadDescriptor, which peeks at the header, opens the sound through libsndfile, checks the rate
// and channel, and then pushes blocks of samples into an LtcReader until the input ends. Finish
// then yields the recording, to which a warning is added when the audio turns out shorter than its
// header says. A progress callback can cancel the work along the way.
constexpr sf_count_t kBlock = 4096;
// Counted in samples per channel: with full blocks, a report comes every 16 blocks.
constexpr std::int64_t kProgressStep = 65536;
// A stream's header written before its length was known holds a length near 2^32 (or 0): no file
// that long is taken to be cut short.
constexpr std::int64_t kUnknownLengthBytes = 0x7FFF0000;

// The error number stays 0 when libsndfile fails, as its errors are not errno values.
Error FileError(const std::string& name, std::string message, int errorNumber = 0) {
    return Error{ErrorCode::kAudioFile, std::move(message), name, errorNumber};
}

// Starts at the last byte, the most significant: 24 08 00 00 (hex) gives 0x0824 = 2084. A count
// above 8 would push the high bytes out.
std::uint64_t LittleEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

std::uint64_t BigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// The bytes that a WAV, AIFF or W64 header says the whole file has, read at `offset` of a regular file;
// nothing for other formats and for lengths a header holds while a stream is written.
std::optional<std::uint64_t> DeclaredBytes(int fd, off_t offset) {
    static constexpr unsigned char kW64Riff[16] = {0x72, 0x69, 0x66, 0x66, 0x2E, 0x91, 0xCF, 0x11,
                                                   0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
    // 24 bytes reach the end of the furthest length field read below, 8 bytes at offset 16.
    unsigned char header[24];
    // pread leaves the descriptor's offset alone, so libsndfile still starts at the header. Input
    // shorter than 24 bytes declares nothing.
    if (::pread(fd, header, sizeof header, offset) != static_cast<ssize_t>(sizeof header))
        return std::nullopt;
    // Stays 0 when no signature matches. RIFF and FORM lengths leave out the 8 bytes of identifier
    // and length field, hence the + 8; the third form's length is taken as it stands.
    std::uint64_t declared = 0;
    if (std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0)
        declared = LittleEndian(header + 4, 4) + 8;
    else if (std::memcmp(header, "FORM", 4) == 0)
        declared = BigEndian(header + 4, 4) + 8;
    else if (std::memcmp(header, kW64Riff, 16) == 0)
        declared = LittleEndian(header + 16, 8);
    // 8 is what a RIFF or FORM length field of zero comes to, so it counts as unknown too.
    if (declared <= 8 || declared >= static_cast<std::uint64_t>(kUnknownLengthBytes))
        return std::nullopt;
    return declared;
}

// Used just to turn the byte limit on believable lengths into a frame limit; encodings not listed
// count as 4 bytes.
int BytesPerSample(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        return 4;
    }
}

struct SoundCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// One channel of the audio open on `fd`, read to its end.
Result<LtcRecording> ReadDescriptor(int fd, const std::string& name, const LtcReadSettings& settings,
                                    const LtcProgress& progress) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return FileError(name, "cannot read " + name + ": " + std::strerror(errno), errno);
    // Opening a directory for reading succeeds, so it is caught here to give a clear reason.
    if (S_ISDIR(status.st_mode))
        return FileError(name, "cannot read " + name + ": " + std::strerror(EISDIR), EISDIR);
    // A regular file's header is checked against its length; libsndfile reads what is there.
    std::optional<std::uint64_t> declared;
    off_t start = 0;
    if (S_ISREG(status.st_mode)) {
        // The descriptor may already stand partway into the file, so the header and the remaining
        // size are both measured from this offset.
        start = ::lseek(fd, 0, SEEK_CUR);
        declared = start >= 0 ? DeclaredBytes(fd, start) : std::nullopt;
    }

    SF_INFO info{};
    // SF_FALSE keeps sf_close from closing the descriptor, which stays with the caller on every
    // return path.
    std::unique_ptr<SNDFILE, SoundCloser> in(sf_open_fd(fd, SFM_READ, &info, SF_FALSE));
    if (!in)
        return FileError(name, "cannot read " + name + ": " + sf_strerror(nullptr));
    if (Status rate = ltc::CheckSampleRate(info.samplerate); !rate) {
        return FileError(name, name + " is at " + std::to_string(info.samplerate) + " Hz; LTC is read at " +
                                   std::to_string(kLtcLowestSampleRate) + " to " +
                                   std::to_string(kLtcHighestSampleRate) + " Hz");
    }
    // Channels count from 0. Passing this test also proves there is at least one channel, which
    // the division by bytesPerFrame below relies on.
    if (settings.channel < 0 || settings.channel >= info.channels) {
        return Error{ErrorCode::kBadSettings,
                     name + " has " + std::to_string(info.channels) + (info.channels == 1 ? " channel" : " channels") +
                         ", no channel " + std::to_string(settings.channel),
                     name};
    }
    LtcReadSettings fileSettings = settings;
    // The file's own rate overrides whatever the caller set.
    fileSettings.sampleRate = info.samplerate;
    Result<LtcReader> reader = LtcReader::Make(fileSettings);
    if (!reader)
        return Error{reader.error().code, name + ": " + reader.error().message, name};

    const std::int64_t bytesPerFrame = std::int64_t{BytesPerSample(info.format)} * info.channels;
    // For 16-bit stereo a frame is 4 bytes, so lengths from 2147418112 / 4 = 536854528 frames up
    // count as unknown, and progress is then given a total of -1.
    const bool lengthKnown = info.frames > 0 && info.frames < kUnknownLengthBytes / bytesPerFrame;
    const std::int64_t total = lengthKnown ? info.frames : -1;
    const auto channels = static_cast<std::size_t>(info.channels);
    const auto channel = static_cast<std::size_t>(settings.channel);
    std::vector<float> interleaved(static_cast<std::size_t>(kBlock) * channels);
    // Mono audio is pushed straight from the read buffer and needs no second one.
    std::vector<float> samples(channels > 1 ? static_cast<std::size_t>(kBlock) : 0);
    const Error cancelled{ErrorCode::kCancelled, "the reading of " + name + " was cancelled", name};
    std::int64_t done = 0;
    std::int64_t nextReport = kProgressStep;
    for (;;) {
        const sf_count_t got = sf_readf_float(in.get(), interleaved.data(), kBlock);
        // Both the end of the audio and a read error land here; sf_error tells them apart after
        // the loop.
        if (got <= 0)
            break;
        const float* one = interleaved.data();
        if (channels > 1) {
            // Picks every channels-th value: for channel 1 of stereo, sample 2 comes from index 2
            // * 2 + 1 = 5.
            for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i)
                samples[i] = interleaved[i * channels + channel];
            one = samples.data();
        }
        reader.value().Push(std::span<const float>(one, static_cast<std::size_t>(got)));
        done += got;
        if (progress && done >= nextReport) {
            nextReport = done + kProgressStep;
            if (!progress(done, total))
                return cancelled;
        }
    }
    if (sf_error(in.get()) != SF_ERR_NO_ERROR)
        return FileError(name, "cannot read " + name + ": " + sf_strerror(in.get()));
    // The last report gives the true count as the total, even if it was unknown before, and can
    // still cancel.
    if (progress && !progress(done, done))
        return cancelled;

    Result<LtcRecording> recording = reader.value().Finish();
    if (!recording)
        return Error{recording.error().code, name + ": " + recording.error().message, name};
    const auto bytes = static_cast<std::uint64_t>(status.st_size - start);
    // One missing byte is tolerated: with 1000 declared, 999 bytes pass and 998 warn. The frame
    // count is compared only if this test finds nothing, so a recording gets at most one of these
    // warnings.
    if (declared && bytes + 1 < *declared) {
        ltc::RecordingAccess::Warn(recording.value(), LtcWarningCode::kTruncatedFile,
                                   name + " is " + std::to_string(bytes) + " bytes, shorter than the " +
                                       std::to_string(*declared) + " its header gives: the recording is cut short");
    } else if (lengthKnown && done < info.frames) {
        ltc::RecordingAccess::Warn(recording.value(), LtcWarningCode::kTruncatedFile,
                                   name + " ends after " + std::to_string(done) + " of the " +
                                       std::to_string(info.frames) +
                                       " samples its header gives: the recording is cut short");
    }
    return recording;
}

} // namespace

Result<LtcRecording> ReadLtcFile(const std::string& path, const LtcReadSettings& settings,
                                 const LtcProgress& progress) {
    const std::string name = "'" + path + "'";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FileError(path, "cannot read " + name + ": " + std::strerror(errno), errno);
    // The descriptor is closed below whether or not the reading succeeded.
    Result<LtcRecording> recording = ReadDescriptor(fd, name, settings, progress);
    ::close(fd);
    if (!recording) {
        Error error = recording.error();
        // ReadDescriptor put the quoted name in the error's text; callers of this function get the
        // bare path.
        error.text = path;
        return error;
    }
    return recording;
}

// Reads from the descriptor's current offset and leaves it open; errors carry the name exactly as
// given.
Result<LtcRecording> ReadLtcStream(int fd, const std::string& name, const LtcReadSettings& settings,
                                   const LtcProgress& progress) {
    return ReadDescriptor(fd, name, settings, progress);
}

} // namespace tavro::timecode
