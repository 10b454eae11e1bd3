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

// An error's message is there and safe to print.
inline void RequireGoodMessage(const tavro::timecode::Error& error, std::string_view text) {
    Require(!error.message.empty(), "an error has a message", text);
    for (const char c : error.message)
        Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "messages hold no control characters", text);
}
