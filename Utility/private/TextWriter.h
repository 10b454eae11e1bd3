#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Core/WideString.h"

namespace tavro::utility::detail {

// The longest display text is a timecode whose hours come from a 104-bit frame
// count (at most 31 digits once folded into minutes) with its separators, a
// frames field and hundredths, or a bar, beat, tick and thousandths of 64-bit
// values: both stay below 64 characters.
inline constexpr std::size_t kTextCapacity = 96;

// Display text under construction. It lives on the caller's stack, so a
// formatter allocates nothing until the one assignment into its output.
struct TextBuffer {
    std::size_t length = 0;
    wchar_t chars[kTextCapacity];
};

inline void WriteChar(TextBuffer& ioText, wchar_t inChar) { ioText.chars[ioText.length++] = inChar; }

// Right-aligns inText in a field of inWidth characters filled with spaces, as
// the stream's string inserter does with a pending width.
inline void WriteSpacePadded(TextBuffer& ioText, std::wstring_view inText, std::size_t inWidth) {
    for (std::size_t pad = inText.size(); pad < inWidth; ++pad)
        WriteChar(ioText, L' ');
    for (wchar_t c : inText)
        WriteChar(ioText, c);
}

// Decimal digits, right-aligned in at least inWidth characters filled with
// "0"; a wider value is written in full.
inline void WriteZeroPadded(TextBuffer& ioText, std::uint64_t inValue, int inWidth = 0) {
    // Most timecode fields are two digits.
    if (inWidth == 2 && inValue < 100) {
        WriteChar(ioText, static_cast<wchar_t>(L'0' + inValue / 10));
        WriteChar(ioText, static_cast<wchar_t>(L'0' + inValue % 10));
        return;
    }
    int digits = 1;
    for (std::uint64_t rest = inValue; rest >= 10; rest /= 10)
        ++digits;
    for (int pad = digits; pad < inWidth; ++pad)
        WriteChar(ioText, L'0');
    ioText.length += static_cast<std::size_t>(digits);
    wchar_t* digit = ioText.chars + ioText.length;
    do {
        *--digit = static_cast<wchar_t>(L'0' + inValue % 10);
        inValue /= 10;
    } while (inValue != 0);
}

// Values above 64 bits, written as 19-digit groups.
inline void WriteBeyond64Bits(TextBuffer& ioText, unsigned __int128 inValue, int inWidth) {
    constexpr std::uint64_t kTenPow19 = 10'000'000'000'000'000'000u;
    const unsigned __int128 high = inValue / kTenPow19;
    if (high > UINT64_MAX)
        WriteBeyond64Bits(ioText, high, inWidth - 19);
    else
        WriteZeroPadded(ioText, static_cast<std::uint64_t>(high), inWidth - 19);
    WriteZeroPadded(ioText, static_cast<std::uint64_t>(inValue % kTenPow19), 19);
}

// As WriteZeroPadded, for fields that only overflow 64 bits at absurd rates.
inline void WriteWideZeroPadded(TextBuffer& ioText, unsigned __int128 inValue, int inWidth = 0) {
    if (inValue <= UINT64_MAX)
        WriteZeroPadded(ioText, static_cast<std::uint64_t>(inValue), inWidth);
    else
        WriteBeyond64Bits(ioText, inValue, inWidth);
}

// A leading "-" and the magnitude, taken in unsigned arithmetic so that
// INT64_MIN needs no negation.
inline void WriteSigned(TextBuffer& ioText, std::int64_t inValue) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(inValue);
    if (inValue < 0) {
        WriteChar(ioText, L'-');
        magnitude = 0 - magnitude;
    }
    WriteZeroPadded(ioText, magnitude);
}

// General notation with six significant digits, the stream's default for a
// double (printf "%.6g"), exponent form included. Callers pass finite values.
inline void WriteGeneral6(TextBuffer& ioText, double inValue) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, inValue, std::chars_format::general, 6).ptr;
    for (const char* c = digits; c != end; ++c)
        WriteChar(ioText, static_cast<wchar_t>(*c));
}

// Digits of a frames or ticks field that counts up to inCount.
constexpr int CountFieldWidth(std::int64_t inCount) {
    return inCount <= 10 ? 1 : inCount <= 100 ? 2 : inCount <= 1000 ? 3 : 4;
}

// One assignment, so that the output's existing capacity is reused.
inline void AssignTo(vantrel::utility::WideString& outText, const TextBuffer& inText) {
    outText.assign(inText.chars, inText.length);
}

} // namespace tavro::utility::detail
