#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Display text written straight into storage already sized for it.
struct TextCursor {
    wchar_t* next;
};

// Counts the characters that a text takes, so that its storage can be sized
// once, before the same writer fills it through a TextCursor.
struct TextLength {
    std::size_t length = 0;
};

inline void WriteChar(TextBuffer& ioText, wchar_t inChar) { ioText.chars[ioText.length++] = inChar; }
inline void WriteChar(TextCursor& ioText, wchar_t inChar) { *ioText.next++ = inChar; }
inline void WriteChar(TextLength& ioText, wchar_t) { ++ioText.length; }

// Right-aligns inText in a field of inWidth characters filled with spaces, as
// the stream's string inserter does with a pending width.
inline void WriteSpacePadded(TextBuffer& ioText, std::wstring_view inText, std::size_t inWidth) {
    for (std::size_t pad = inText.size(); pad < inWidth; ++pad)
        WriteChar(ioText, L' ');
    for (wchar_t c : inText)
        WriteChar(ioText, c);
}

// "00" to "99", indexed by their value.
inline constexpr auto kDigitPairs = [] {
    std::array<std::array<wchar_t, 2>, 100> pairs{};
    for (int i = 0; i < 100; ++i)
        pairs[i] = {static_cast<wchar_t>(L'0' + i / 10), static_cast<wchar_t>(L'0' + i % 10)};
    return pairs;
}();

// Characters of inValue right-aligned in at least inWidth characters.
inline std::size_t ZeroPaddedLength(std::uint64_t inValue, int inWidth) {
    int digits = 1;
    for (std::uint64_t rest = inValue; rest >= 10; rest /= 10)
        ++digits;
    return static_cast<std::size_t>(digits < inWidth ? inWidth : digits);
}

// Decimal digits from outChars on, right-aligned in at least inWidth
// characters filled with "0"; a wider value is written in full. Returns the
// end of the digits.
inline wchar_t* PutZeroPadded(wchar_t* outChars, std::uint64_t inValue, int inWidth) {
    // Most timecode fields are two digits: one lookup, no division.
    if (inWidth == 2 && inValue < 100) {
        std::memcpy(outChars, kDigitPairs[inValue].data(), sizeof kDigitPairs[inValue]);
        return outChars + 2;
    }
    wchar_t* const end = outChars + ZeroPaddedLength(inValue, inWidth);
    wchar_t* digit = end;
    do {
        *--digit = static_cast<wchar_t>(L'0' + inValue % 10);
        inValue /= 10;
    } while (inValue != 0);
    while (digit != outChars)
        *--digit = L'0';
    return end;
}

inline void WriteZeroPadded(TextBuffer& ioText, std::uint64_t inValue, int inWidth = 0) {
    ioText.length = static_cast<std::size_t>(PutZeroPadded(ioText.chars + ioText.length, inValue, inWidth) - ioText.chars);
}

inline void WriteZeroPadded(TextCursor& ioText, std::uint64_t inValue, int inWidth = 0) {
    ioText.next = PutZeroPadded(ioText.next, inValue, inWidth);
}

inline void WriteZeroPadded(TextLength& ioText, std::uint64_t inValue, int inWidth = 0) {
    // The common two-digit field needs no digit count.
    ioText.length += inWidth == 2 && inValue < 100 ? 2 : ZeroPaddedLength(inValue, inWidth);
}

// Values above 64 bits, written as 19-digit groups.
template <class Text>
void WriteBeyond64Bits(Text& ioText, unsigned __int128 inValue, int inWidth) {
    constexpr std::uint64_t kTenPow19 = 10'000'000'000'000'000'000u;
    const unsigned __int128 high = inValue / kTenPow19;
    if (high > UINT64_MAX)
        WriteBeyond64Bits(ioText, high, inWidth - 19);
    else
        WriteZeroPadded(ioText, static_cast<std::uint64_t>(high), inWidth - 19);
    WriteZeroPadded(ioText, static_cast<std::uint64_t>(inValue % kTenPow19), 19);
}

// As WriteZeroPadded, for fields that only overflow 64 bits at absurd rates;
// inlined, so that the common field costs one test more than a 64-bit one.
template <class Text>
[[gnu::always_inline]] inline void WriteWideZeroPadded(Text& ioText, unsigned __int128 inValue, int inWidth = 0) {
    if (inValue <= UINT64_MAX)
        WriteZeroPadded(ioText, static_cast<std::uint64_t>(inValue), inWidth);
    else
        WriteBeyond64Bits(ioText, inValue, inWidth);
}

// A leading "-" and the magnitude, taken in unsigned arithmetic so that
// INT64_MIN needs no negation.
template <class Text>
void WriteSigned(Text& ioText, std::int64_t inValue) {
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

// Sizes outText to the length of inWrite's text, then has inWrite write it
// there: the text is written once, in place, and the output's capacity is
// reused. inWrite is called with a TextLength and then with a TextCursor.
template <class Write>
void WriteInPlace(vantrel::utility::WideString& outText, const Write& inWrite) {
    TextLength length;
    inWrite(length);
    outText.resize(length.length);
    TextCursor cursor{outText.data()};
    inWrite(cursor);
}

// One assignment, so that the output's existing capacity is reused.
inline void AssignTo(vantrel::utility::WideString& outText, const TextBuffer& inText) {
    outText.assign(inText.chars, inText.length);
}

} // namespace tavro::utility::detail
