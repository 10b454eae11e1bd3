#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Core/WideString.h"

// A failed property prints what was wrong, then aborts, so that libFuzzer
// keeps the input that shows it.
inline void Require(bool inHolds, const char* inWhat, const vantrel::utility::WideString& inText = {}) {
    if (inHolds)
        return;
    std::string narrow;
    for (wchar_t c : inText)
        narrow += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    std::fprintf(stderr, "property failed: %s \"%s\"\n", inWhat, narrow.c_str());
    std::abort();
}

inline bool OnlyChars(const vantrel::utility::WideString& inText, std::wstring_view inAllowed) {
    return inText.find_first_not_of(inAllowed.data(), 0, inAllowed.size()) == vantrel::utility::WideString::npos;
}

inline std::size_t Count(const vantrel::utility::WideString& inText, wchar_t inChar) {
    std::size_t n = 0;
    for (wchar_t c : inText)
        n += c == inChar;
    return n;
}
