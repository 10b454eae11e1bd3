#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Timecode/Result.h"

// A failed property prints what was wrong and the input, then aborts, so
// that libFuzzer keeps the input that shows it.
inline void Require(bool holds, const char* what, std::string_view text) {
    if (holds)
        return;
    std::string shown;
    for (const char c : text)
        shown += c >= 0x20 && c < 0x7F ? c : '?';
    std::fprintf(stderr, "property failed: %s \"%s\"\n", what, shown.c_str());
    std::abort();
}

// Whether text is well-formed UTF-8: no stray continuation bytes, no
// truncated, overlong or surrogate sequences, nothing above U+10FFFF.
inline bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || text.size() - i < length)
            return false;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = c << 6 | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// An error's message is there, safe to print and valid UTF-8, whatever the
// input held.
inline void RequireGoodMessage(const tavro::timecode::Error& error, std::string_view text) {
    Require(!error.message.empty(), "an error has a message", text);
    for (const char c : error.message)
        Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "messages hold no control characters", text);
    Require(IsUtf8(error.message), "messages are valid UTF-8", text);
}
