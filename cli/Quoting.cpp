#include "Quoting.h"

#include <cstdio>

namespace tavro::cli {

namespace {

// Characters of a whole message before it is cut.
constexpr std::size_t kMessageCharacters = 400;

// The length of the well-formed UTF-8 sequence at text[i] and its code point,
// or 0 for a byte that does not begin one (overlong forms, surrogates and
// values above U+10FFFF included).
std::size_t DecodeOne(std::string_view text, std::size_t i, char32_t& c) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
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
        return 0;
    }
    if (text.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// Characters that change what a terminal shows: C0 and C1 controls, DEL, and
// the bidirectional overrides and isolates that reorder the rest of a line.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendEscape(std::string& out, const char* form, unsigned value) {
    char escape[12];
    out.append(escape, static_cast<std::size_t>(std::snprintf(escape, sizeof escape, form, value)));
}

// Appends the text escaped, at most `characters` of it; true when it was cut.
bool AppendEscaped(std::string& out, std::string_view text, std::size_t characters) {
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++shown) {
        if (shown == characters)
            return true;
        char32_t c = 0;
        const std::size_t length = DecodeOne(text, i, c);
        if (length == 0) {
            AppendEscape(out, "\\x%02X", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (c < 0x80 && IsControl(c))
            AppendEscape(out, "\\x%02X", static_cast<unsigned>(c));
        else if (IsControl(c))
            AppendEscape(out, "\\u%04X", static_cast<unsigned>(c));
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return false;
}

} // namespace

std::string Quoted(std::string_view text) {
    std::string out = "'";
    const bool cut = AppendEscaped(out, text, kShownCharacters);
    out += cut ? "...'" : "'";
    if (cut)
        out += " (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string QuotedStart(std::string_view start) {
    std::string out = "'";
    AppendEscaped(out, start, kShownCharacters);
    out += "...'";
    return out;
}

std::string Printable(std::string_view message) {
    std::string out;
    if (AppendEscaped(out, message, kMessageCharacters))
        out += "...";
    return out;
}

} // namespace tavro::cli
