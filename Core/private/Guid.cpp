/*
 * Converts GUIDs to and from their 36-character text and orders them. Narrow and wide input share
 * the same templates, and parsing starts with the same shape check that IsGUIDText exposes, so the
 * two agree on what is readable. Both directions go through a 16-byte array in text order, most
 * significant byte first, which keeps the text independent of the machine's byte order. Ordering
 * instead reads the bytes as they lie in memory.
 */
#include "Core/Guid.h"

#include <stdexcept>
#include <type_traits>

namespace vantrel::utility {

namespace {

constexpr std::size_t kGuidTextLength = 36;

int HexValue(unsigned c) noexcept {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 8+1+4 = 13, 18 and 23, which leaves 32
// digits.
bool IsHyphenPosition(std::size_t i) noexcept { return i == 8 || i == 13 || i == 18 || i == 23; }

template <class Char>
bool HasGuidShape(const Char* text, std::size_t length) noexcept {
    if (text == nullptr || length != kGuidTextLength)
        return false;
    for (std::size_t i = 0; i < kGuidTextLength; ++i) {
        // The wide unit keeps its full value here; cut to a byte, U+0141 would pass for 'A'
        // (0x41).
        const auto c = static_cast<std::make_unsigned_t<Char>>(text[i]);
        if (IsHyphenPosition(i) ? c != '-' : HexValue(c) < 0)
            return false;
    }
    return true;
}

// Reads the canonical text into its 32 nibbles, in text order.
template <class Char>
Guid ParseGuid(const Char* text, std::size_t length) {
    if (!HasGuidShape(text, length))
        throw std::invalid_argument("GUID text must be 36 hexadecimal digits in groups of 8-4-4-4-12 joined by '-'");
    std::uint8_t bytes[16] = {};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < kGuidTextLength; ++i) {
        if (IsHyphenPosition(i))
            continue;
        const int value = HexValue(static_cast<std::make_unsigned_t<Char>>(text[i]));
        // The first digit of a pair moves up when the second arrives: "1A" gives 0x1, then 0x1 <<
        // 4 | 0xA = 0x1A.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] << 4 | value);
        ++nibble;
    }
    Guid guid;
    // Widened before the shift because a uint8_t promotes to int, where a first byte of 0x80 or
    // more would reach the sign bit.
    guid.mData1 = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                  static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    guid.mData2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.mData3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i)
        guid.mData4[i] = bytes[8 + i];
    return guid;
}

// Bytes start..start+7 of the value's memory layout as a little-endian signed
// integer.
std::int64_t LittleEndianHalf(const Guid& guid, int start) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&guid);
    std::uint64_t value = 0;
    // Starts at the highest byte, so that byte start ends up lowest: 01 00 00 00 00 00 00 00 gives
    // 1. A last byte of 0x80 or more makes the result negative.
    for (int i = 7; i >= 0; --i)
        value = value << 8 | bytes[start + i];
    return static_cast<std::int64_t>(value);
}

} // namespace

Guid Guid::StringToGUID(const char* inText, std::size_t inLength) { return ParseGuid(inText, inLength); }

Guid Guid::StringToGUID(const WideString& inText) { return ParseGuid(inText.data(), inText.size()); }

bool Guid::IsGUIDText(const WideString& inText) noexcept { return HasGuidShape(inText.data(), inText.size()); }

WideString Guid::AsString() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::uint8_t bytes[16] = {static_cast<std::uint8_t>(mData1 >> 24), static_cast<std::uint8_t>(mData1 >> 16),
                              static_cast<std::uint8_t>(mData1 >> 8),  static_cast<std::uint8_t>(mData1),
                              static_cast<std::uint8_t>(mData2 >> 8),  static_cast<std::uint8_t>(mData2),
                              static_cast<std::uint8_t>(mData3 >> 8),  static_cast<std::uint8_t>(mData3)};
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = mData4[i];
    // Filled with hyphens up front, so the loop writes only the digits and skips the four
    // separator positions.
    WideString text(kGuidTextLength, L'-');
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < kGuidTextLength; ++i) {
        if (IsHyphenPosition(i))
            continue;
        const std::uint8_t byte = bytes[nibble / 2];
        text[i] = static_cast<wchar_t>(kDigits[nibble % 2 == 0 ? byte >> 4 : byte & 0xF]);
        ++nibble;
    }
    return text;
}

bool Guid::IsNull() const noexcept { return *this == Guid(); }

// The signed comparison puts values whose byte 7 is 0x80 or more before the null Guid. The second
// half decides only when the first halves are equal.
bool operator<(const Guid& inLeft, const Guid& inRight) noexcept {
    const std::int64_t leftLow = LittleEndianHalf(inLeft, 0);
    const std::int64_t rightLow = LittleEndianHalf(inRight, 0);
    if (leftLow != rightLow)
        return leftLow < rightLow;
    return LittleEndianHalf(inLeft, 8) < LittleEndianHalf(inRight, 8);
}

} // namespace vantrel::utility
