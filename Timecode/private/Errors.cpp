#include "Timecode/private/Errors.h"

#include <utility>

#include "TimeMath/TextWriter.h"

namespace tavro::timecode::detail {

std::string Quote(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const bool cut = text.size() > kQuotedLength;
    if (cut)
        text = text.substr(0, kQuotedLength);
    std::string quoted;
    quoted.reserve(text.size() + 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    if (cut)
        quoted += "...";
    return quoted;
}

std::string ShortestText(double value) {
    char chars[32];
    return std::string(chars, timemath::FormatShortest(chars, value));
}

Error MakeError(ErrorCode code, std::string message, std::string_view text) {
    return Error{code, std::move(message), std::string(text)};
}

} // namespace tavro::timecode::detail

namespace tavro::timecode {

std::string_view ErrorCodeName(ErrorCode code) {
    switch (code) {
    case ErrorCode::kEmptyText:
        return "EMPTY_TEXT";
    case ErrorCode::kStrayCharacter:
        return "STRAY_CHARACTER";
    case ErrorCode::kWrongFieldCount:
        return "WRONG_FIELD_COUNT";
    case ErrorCode::kWrongSeparator:
        return "WRONG_SEPARATOR";
    case ErrorCode::kFieldOutOfRange:
        return "FIELD_OUT_OF_RANGE";
    case ErrorCode::kNoSuchDropFrameLabel:
        return "NO_SUCH_DROP_FRAME_LABEL";
    case ErrorCode::kNotWholeNumber:
        return "NOT_WHOLE_NUMBER";
    case ErrorCode::kOutOfRange:
        return "OUT_OF_RANGE";
    case ErrorCode::kBadFrameRate:
        return "BAD_FRAME_RATE";
    case ErrorCode::kNoDropFrameAtRate:
        return "NO_DROP_FRAME_AT_RATE";
    case ErrorCode::kBadSampleRate:
        return "BAD_SAMPLE_RATE";
    case ErrorCode::kBadMeter:
        return "BAD_METER";
    case ErrorCode::kBadSettings:
        return "BAD_SETTINGS";
    case ErrorCode::kRateMismatch:
        return "RATE_MISMATCH";
    case ErrorCode::kNegativeResult:
        return "NEGATIVE_RESULT";
    case ErrorCode::kBadExpression:
        return "BAD_EXPRESSION";
    case ErrorCode::kNoSuchNote:
        return "NO_SUCH_NOTE";
    case ErrorCode::kNoSuchHandler:
        return "NO_SUCH_HANDLER";
    case ErrorCode::kAudioFile:
        return "AUDIO_FILE";
    case ErrorCode::kNoLtc:
        return "NO_LTC";
    case ErrorCode::kNotInRecording:
        return "NOT_IN_RECORDING";
    case ErrorCode::kEmptyRange:
        return "EMPTY_RANGE";
    case ErrorCode::kDisjointRanges:
        return "DISJOINT_RANGES";
    case ErrorCode::kBadEdl:
        return "BAD_EDL";
    }
    return {};
}

} // namespace tavro::timecode
