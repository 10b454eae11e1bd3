#pragma once

// The one digit writer of every display. Text is built from ASCII characters
// into any character type (char for UTF-8, wchar_t for the host's UTF-16
// strings), either in a stack buffer (TextBuffer) that is then assigned once
// to the caller's string, or in two passes, counting (TextLength) and then
// writing straight into the string resized once (TextCursor). Either way the
// string's capacity is reused and nothing is allocated when it has room.
// Integers are written exactly up to 128 bits; doubles with six significant
// digits, or for messages in their shortest form. The character and digit
// writers are declared inline: at -O2, the packages' level, GCC inlines a
// template of more than a few instructions only when it is, and each field of
// a display is one of these calls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// GCC's always_inline in the one form that GCC and clang both accept on a
// lambda, for writers passed to WriteInPlace.
#define TAVRO_ALWAYS_INLINE __attribute__((always_inline))

namespace tavro::timemath {

// The longest display text is a timecode whose hours come from a 104-bit frame
// count (at most 31 digits once folded into minutes) with its separators, a
// frames field and hundredths, or a bar, beat, tick and thousandths of 64-bit
// values: both stay below 64 characters.
inline constexpr std::size_t kTextCapacity = 96;

// Display text under construction. It lives on the caller's stack, so a
// formatter allocates nothing until the one assignment into its output.
template <class CharT>
struct TextBuffer {
    std::size_t length = 0;
    CharT chars[kTextCapacity];
};

// Display text written straight into storage already sized for it.
template <class CharT>
struct TextCursor {
    CharT* next;
};

// Counts the characters that a text takes, so that its storage can be sized
// once, before the same writer fills it through a TextCursor.
struct TextLength {
    std::size_t length = 0;
};

// inChar is ASCII, the same code in every character type.
template <class CharT>
inline void WriteChar(TextBuffer<CharT>& ioText, char inChar) {
    ioText.chars[ioText.length++] = static_cast<CharT>(inChar);
}
template <class CharT>
inline void WriteChar(TextCursor<CharT>& ioText, char inChar) {
    *ioText.next++ = static_cast<CharT>(inChar);
}
inline void WriteChar(TextLength& ioText, char) { ++ioText.length; }

// Right-aligns the ASCII inText in a field of inWidth characters filled with
// spaces, as a stream's string inserter does with a pending width.
template <class Text>
void WriteSpacePadded(Text& ioText, std::string_view inText, std::size_t inWidth) {
    for (std::size_t pad = inText.size(); pad < inWidth; ++pad)
        WriteChar(ioText, ' ');
    for (char c : inText)
        WriteChar(ioText, c);
}

// "00" to "99", indexed by their value.
template <class CharT>
inline constexpr auto kDigitPairs = [] {
    std::array<std::array<CharT, 2>, 100> pairs{};
    for (int i = 0; i < 100; ++i)
        pairs[i] = {static_cast<CharT>('0' + i / 10), static_cast<CharT>('0' + i % 10)};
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
template <class CharT>
inline CharT* PutZeroPadded(CharT* outChars, std::uint64_t inValue, int inWidth) {
    // Most timecode fields are two digits: one lookup, no division.
    if (inWidth == 2 && inValue < 100) {
        std::memcpy(outChars, kDigitPairs<CharT>[inValue].data(), sizeof kDigitPairs<CharT>[inValue]);
        return outChars + 2;
    }
    CharT* const end = outChars + ZeroPaddedLength(inValue, inWidth);
    CharT* digit = end;
    do {
        *--digit = static_cast<CharT>('0' + inValue % 10);
        inValue /= 10;
    } while (inValue != 0);
    while (digit != outChars)
        *--digit = static_cast<CharT>('0');
    return end;
}

template <class CharT>
inline void WriteZeroPadded(TextBuffer<CharT>& ioText, std::uint64_t inValue, int inWidth = 0) {
    ioText.length =
        static_cast<std::size_t>(PutZeroPadded(ioText.chars + ioText.length, inValue, inWidth) - ioText.chars);
}

template <class CharT>
inline void WriteZeroPadded(TextCursor<CharT>& ioText, std::uint64_t inValue, int inWidth = 0) {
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
        WriteChar(ioText, '-');
        magnitude = 0 - magnitude;
    }
    WriteZeroPadded(ioText, magnitude);
}

// The characters of a double in general notation with six significant
// digits, the stream's default for a double (printf "%.6g"), exponent form
// included. Returns their count (at most 13 for a finite value). This is the
// only place that turns a double into text.
std::size_t FormatGeneral6(char (&outChars)[32], double inValue);

// The characters of the shortest text that reads back as inValue, in fixed or
// exponent form, whichever is shorter ("-5", "466.16", "1e+20", "inf"), as
// std::to_chars writes a double without a precision. Returns their count (at
// most 24). For messages, which show a number as its writer most likely typed it.
std::size_t FormatShortest(char (&outChars)[32], double inValue);

// FormatGeneral6's text. Callers pass finite values.
template <class Text>
void WriteGeneral6(Text& ioText, double inValue) {
    char digits[32];
    const std::size_t length = FormatGeneral6(digits, inValue);
    for (std::size_t i = 0; i < length; ++i)
        WriteChar(ioText, digits[i]);
}

// Digits of a frames or ticks field that counts up to inCount.
constexpr int CountFieldWidth(std::int64_t inCount) {
    return inCount <= 10 ? 1 : inCount <= 100 ? 2 : inCount <= 1000 ? 3 : 4;
}

// Sizes outText to the length of inWrite's text, then has inWrite write it
// there: the text is written once, in place, and the output's capacity is
// reused. inWrite is called with a TextLength and then with a TextCursor.
// Always inlined, so that both passes see the writer's constant layout.
template <class String, class Write>
[[gnu::always_inline]] inline void WriteInPlace(String& outText, const Write& inWrite) {
    TextLength length;
    inWrite(length);
    outText.resize(length.length);
    TextCursor<typename String::value_type> cursor{outText.data()};
    inWrite(cursor);
}

// One assignment, so that the output's existing capacity is reused.
template <class String>
void AssignTo(String& outText, const TextBuffer<typename String::value_type>& inText) {
    outText.assign(inText.chars, inText.length);
}

// outText becomes the single ASCII character inChar.
template <class String>
void AssignChar(String& outText, char inChar) {
    outText.assign(1, static_cast<typename String::value_type>(inChar));
}

} // namespace tavro::timemath
