#include "Timecode/Convert.h"

#include "Timecode/private/Errors.h"

namespace tavro::timecode {

Result<std::string> Convert(std::string_view text, const DisplayFormat& from, const DisplayFormat& to,
                            const ConvertOptions& options) {
    if (options.rounding) {
        if (from.Settings().display != Display::kSmpte)
            return detail::MakeError(ErrorCode::kBadSettings,
                                     "a rounding moves timecodes between frame rates: it reads smpte only",
                                     DisplayName(from.Settings().display));
        const Result<Timecode> read = Timecode::Parse(text, from.Settings().frameRate, options.reading);
        if (!read)
            return read.error();
        const Result<Timecode> moved = read->ConvertTo(to.Settings().frameRate, *options.rounding);
        if (!moved)
            return moved.error();
        return moved->Format(to.Settings());
    }
    const Result<std::int64_t> position = from.Parse(text, options.reading);
    if (!position)
        return position.error();
    // The first sample at the new rate at or after the instant read, so that a frame's first
    // sample stays in its frame.
    const Result<std::int64_t> shown =
        ConvertSampleRate(*position, from.Settings().sampleRate, to.Settings().sampleRate, Rounding::kUp);
    if (!shown)
        return shown.error();
    return to.Format(*shown);
}

} // namespace tavro::timecode
