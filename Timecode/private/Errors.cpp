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
