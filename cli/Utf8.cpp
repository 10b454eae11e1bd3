/*
 * Converts text between the library's 16-bit code units and UTF-8, one code point at a time in
 * both directions. AppendUtf8 joins surrogate pairs and hands each code point to AppendCodePoint,
 * while AssignUtf16 lets DecodeOne move through the bytes and splits what lies above U+FFFF into a
 * pair again. Neither direction reports failure: what cannot be decoded becomes U+FFFD and the
 * loop goes on behind it.
 */
#include "Utf8.h"

namespace tavro::cli {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Checks nothing itself, so the caller must have replaced surrogates first. U+266F takes the
// three-byte branch and gives E2 99 AF.
void AppendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Decodes one UTF-8 sequence at in[i], advancing i; rejects overlong forms,
// surrogates and values above U+10FFFF.
char32_t DecodeOne(std::string_view in, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(in[i++]);
    if (lead < 0x80)
        return lead;
    int length;
    char32_t c;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < length; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call reads it as a lead: E2
        // 41 gives U+FFFD and then "A".
        if (i >= in.size() || (static_cast<unsigned char>(in[i]) & 0xC0) != 0x80)
            return kReplacement;
        c = c << 6 | (static_cast<unsigned char>(in[i++]) & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kReplacement;
    return c;
}

} // namespace

void AppendUtf8(std::string& ioOut, const vantrel::utility::WideString& inText, bool inAsciiSharp) {
    for (std::size_t i = 0; i < inText.size(); ++i) {
        char32_t c = static_cast<char32_t>(inText[i]) & 0xFFFF;
        if (IsHighSurrogate(c) && i + 1 < inText.size() && IsLowSurrogate(inText[i + 1] & 0xFFFF)) {
            // The ++i takes the low half along, or the loop would meet it again as unpaired. D83D
            // DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + ((inText[++i] & 0xFFFF) - 0xDC00);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = kReplacement;
        } else if (c == 0x266F && inAsciiSharp) {
            c = '#';
        }
        AppendCodePoint(ioOut, c);
    }
}

void AssignUtf16(vantrel::utility::WideString& outText, std::string_view inUtf8) {
    outText.clear();
    for (std::size_t i = 0; i < inUtf8.size();) {
        const char32_t c = DecodeOne(inUtf8, i);
        if (c >= 0x10000) {
            outText += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            outText += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            outText += static_cast<wchar_t>(c);
        }
    }
}

} // namespace tavro::cli
