/*
 * Builds the library's error values and turns input text into something a message can print. Text
 * is walked one UTF-8 sequence at a time: printable characters are copied through, while malformed
 * bytes and control characters become escapes. The quoting functions and the stray-character
 * message share one decoder and one test for control characters, so they agree on what may be
 * printed as it stands. Error codes get their names here too, and the stream operators print them
 * ahead of the message.
 */
#include "Timecode/private/Errors.h"

#include <ostream>
#include <utility>

#include "TimeMath/TextWriter.h"

namespace tavro::timecode::detail {

namespace {

// Characters of a text that a message quotes before it is cut.
constexpr std::size_t kQuotedCharacters = 64;

// The length of the well-formed UTF-8 sequence at text[i] and its code point,
// or 0 for a byte that does not begin one (overlong forms, surrogates and
// values above U+10FFFF included).
std::size_t DecodeOne(std::string_view text, std::size_t i, char32_t& c) {
    // Plain char may be signed, and a negative value would pass the ASCII test below, so the byte
    // is made unsigned first.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    // The smallest code point that needs this length; a smaller result means an overlong form, as
    // C0 80 would be for 0.
    char32_t minimum;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up cannot begin a sequence.
        return 0;
    }
    if (text.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 << 6 | 0x29 =
        // 0xE9, "é".
        c = c << 6 | (next & 0x3F);
    }
    // These limits can only be tested on the complete value: F4 90 80 80 has valid bit patterns
    // but gives 0x110000. On a return of 0, c may hold a partial value, so callers use it only
    // when the length is not 0.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// Characters that change what a terminal shows: C0 and C1 controls, DEL, and
// the bidirectional overrides and isolates that reorder the rest of a line.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Writes exactly `digits` hex digits, highest first, so small values keep their leading zeros: 7
// with two digits gives "07". Higher bits of a larger value are dropped.
void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

// Appends the text escaped, at most `characters` of it; true when it was cut.
bool AppendEscaped(std::string& out, std::string_view text, std::size_t characters) {
    // Counts characters of the input, not bytes of the output: a whole escape such as \x1B counts
    // as one.
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++shown) {
        // Tested only while input remains, so a text of exactly `characters` characters is not
        // reported as cut.
        if (shown == characters)
            return true;
        char32_t c = 0;
        const std::size_t length = DecodeOne(text, i, c);
        // Only the one bad byte is consumed, so decoding resumes at the very next one. A truncated
        // E2 82 at the end comes out as \xE2\x82.
        if (length == 0) {
            AppendHex(out, "\\x", static_cast<unsigned char>(text[i]), 2);
            ++i;
            continue;
        }
        if (c < 0x80 && IsControl(c))
            AppendHex(out, "\\x", static_cast<unsigned>(c), 2);
        else if (IsControl(c))
            AppendHex(out, "\\u", static_cast<unsigned>(c), 4);
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return false;
}

} // namespace

// Requires at < text.size(), since the byte there is read without a check. An index inside a
// multi-byte sequence lands on a continuation byte and is reported as a stray byte.
std::string StrayCharacter(std::string_view text, std::size_t at) {
    char32_t c = 0;
    const std::size_t length = DecodeOne(text, at, c);
    std::string name;
    if (length == 0) {
        AppendHex(name, "stray byte 0x", static_cast<unsigned char>(text[at]), 2);
        return name + " (not UTF-8)";
    }
    if (IsControl(c)) {
        AppendHex(name, "stray character U+", static_cast<unsigned>(c), c > 0xFFFF ? 6 : 4);
        return name;
    }
    return "stray character '" + std::string(text.substr(at, length)) + "'";
}

// Only emptiness is tested here; the caller must already know that a text with characters in it is
// blank.
Error EmptyText(std::string_view text, std::string_view what) {
    return MakeError(
        ErrorCode::kEmptyText,
        "no " + std::string(what) + " given (" + Quote(text) + (text.empty() ? " is empty)" : " is blank)"), text);
}

// The string is built from the extent FormatShortest returns, so the buffer needs no terminating
// null.
std::string ShortestText(double value) {
    char chars[32];
    return std::string(chars, timemath::FormatShortest(chars, value));
}

// The text is copied into the Error, which can therefore outlive the view it was made from.
Error MakeError(ErrorCode code, std::string message, std::string_view text) {
    return Error{code, std::move(message), std::string(text)};
}

} // namespace tavro::timecode::detail

namespace tavro::timecode {

std::string Quoted(std::string_view text) {
    std::string out = "'";
    // The limit counts characters but the note counts bytes of the whole input: 100 letters "a"
    // give 64 of them, "...", the closing quote and " (100 bytes)".
    const bool cut = detail::AppendEscaped(out, text, detail::kQuotedCharacters);
    out += cut ? "...'" : "'";
    if (cut)
        out += " (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// With a limit of 0, any text that is not empty becomes just "...", and an empty one stays empty.
std::string Escaped(std::string_view text, std::size_t characters) {
    std::string out;
    if (detail::AppendEscaped(out, text, characters))
        out += "...";
    return out;
}

// The views point at string literals and stay valid for the whole run. There is no default case,
// so a compiler that checks switches can point out an enumerator without a name.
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
    case ErrorCode::kCancelled:
        return "CANCELLED";
    case ErrorCode::kEmptyRange:
        return "EMPTY_RANGE";
    case ErrorCode::kDisjointRanges:
        return "DISJOINT_RANGES";
    case ErrorCode::kBadEdl:
        return "BAD_EDL";
    case ErrorCode::kFile:
        return "FILE";
    }
    // Reached only for a value that matches no case; operator<< takes the empty name as its cue to
    // print the number.
    return {};
}

std::ostream& operator<<(std::ostream& out, ErrorCode code) {
    const std::string_view name = ErrorCodeName(code);
    return name.empty() ? out << static_cast<int>(code) : out << name;
}

// Prints for example "BAD_METER: " and the message; error.text is left out.
std::ostream& operator<<(std::ostream& out, const Error& error) { return out << error.code << ": " << error.message; }

} // namespace tavro::timecode
